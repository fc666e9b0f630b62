/*
 * Gives tests a uniquely named folder that lives as long as its object, with helpers to write and
 * read whole files byte for byte.
 */
#pragma once
// A fresh folder under the test's data folder, removed with everything in it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

class TempFolder {
public:
    TempFolder()
    {
        const char* base = std::getenv("XDG_DATA_HOME");
        std::string root = base && *base ? base : "/tmp";
        std::filesystem::create_directories(root);
        std::string tmpl = root + "/tmpXXXXXX";
        // mkdtemp replaces the X characters in place, so it needs the string's own writable
        // buffer.
        if (mkdtemp(tmpl.data())) m_path = tmpl;
    }
    ~TempFolder()
    {
        std::error_code ec;
        // A test may leave a folder read-only; give it back before removing.
        chmod(m_path.c_str(), 0700);
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(m_path, ec);
    }
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }
    // Counts direct entries only; the content of subfolders is not included.
    size_t Entries() const
    {
        return size_t(std::distance(std::filesystem::directory_iterator(m_path), std::filesystem::directory_iterator()));
    }

private:
    std::string m_path;
};

inline void WriteText(const std::string& path, const std::string& text)
{
    // The temporary stream closes at the end of the statement, so the text is in the file on
    // return.
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
