/*
 * Builds a desktop entry and a MIME description in memory and writes each to its place under the
 * data folder, rewriting a file only when its text differs. Both texts take the type name from
 * kMimeType, which ties the *.frp pattern to the program.
 */
#include "app/ShellRegistration.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/win/AtomicWrite.h"

namespace {
constexpr char kMimeType[] = "application/x-frel-project";

bool WriteIfChanged(const CString& path, const CString& text)
{
    std::error_code ec;
    // An error here is not reported by itself; a folder that could not be made shows up as a
    // failed write below.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ifstream in(path, std::ios::binary);
    if (in && CString(std::istreambuf_iterator<char>(in), {}) == text) return true;
    return WriteFileAtomically(path, text.data(), text.size());
}

// Desktop entry values: a path with blanks or quotes is quoted.
CString QuotedExec(const CString& path)
{
    // The path /opt/a$b, for instance, becomes "/opt/a\$b", quotes included.
    CString out = "\"";
    for (char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}
}

BOOL RegisterProjectFileType(const CString& programPath, const CString& dataHome)
{
    const CString entry = CString("[Desktop Entry]\nType=Application\nName=Frel30\nComment=FR Document\n") +
                          "Exec=" + QuotedExec(programPath) + " %f\nMimeType=" + kMimeType +
                          ";\nTerminal=false\nCategories=AudioVideo;Video;\n";
    const CString mime = CString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                                 "  <mime-type type=\"") +
                         kMimeType +
                         "\">\n    <comment>FR Document</comment>\n    <glob pattern=\"*.frp\"/>\n"
                         "  </mime-type>\n</mime-info>\n";
    // Both results are taken before they are combined, so the second file is still tried when the
    // first fails.
    const bool a = WriteIfChanged(dataHome + "applications/frel30.desktop", entry);
    const bool b = WriteIfChanged(dataHome + "mime/packages/frel30.xml", mime);
    return a && b ? TRUE : FALSE;
}
