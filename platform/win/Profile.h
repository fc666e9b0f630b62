#pragma once
// A settings (INI) file: "[section]" lines, each followed by "key=value" lines.
// Sections and keys match without regard to ASCII case. There is one instance per
// file for the whole process, so every reader sees every writer's changes; each
// write goes to disk at once, atomically, unless a write batch is open: then the
// writes collect in memory and the batch's end rewrites the file once. A damaged
// file reads what can be read.
#include <mutex>
#include <utility>
#include <vector>

#include "platform/framework/String.h"
#include "platform/win/WinTypes.h"

class CProfile {
public:
    // The instance for the file at `path` (made on first use, kept until exit).
    static CProfile& ForFile(const CString& path);

    const CString& GetPath() const { return m_path; }

    // The stored integer: leading blanks skipped, an optional sign, decimal digits
    // or "0x" and hex digits, up to the first other character; text without digits
    // gives 0. A missing key or an empty value gives `defaultValue`.
    int GetProfileInt(const CString& section, const CString& key, int defaultValue);
    // The stored text without surrounding blanks and one pair of surrounding quotes;
    // `defaultValue` when the key is missing.
    CString GetProfileString(const CString& section, const CString& key, const CString& defaultValue = CString());
    // The same into a caller's buffer of `size` bytes: at most size - 1 characters and
    // a NUL; returns the characters copied.
    DWORD GetProfileString(const CString& section, const CString& key, const CString& defaultValue, char* buffer,
                           DWORD size);
    // The keys and values of a section in file order; empty when it is missing.
    std::vector<std::pair<CString, CString>> GetProfileSection(const CString& section);

    // Writes the value as signed decimal text.
    BOOL WriteProfileInt(const CString& section, const CString& key, int value);
    // Stores `value` under section and key. A null `value` removes the key, a null
    // `key` the whole section. Fails, changing nothing, on a line break in any name or
    // value, on a name the file could not give back ('=' in a key, ']' in a section)
    // or when the file cannot be written.
    BOOL WriteProfileString(const char* section, const char* key, const char* value);
    // The same for texts that are always given; a NUL inside one is refused.
    BOOL WriteProfileString(const CString& section, const CString& key, const CString& value);

    // Write batches nest; the outermost end writes what changed, in one atomic
    // replace. FALSE when that write failed: the file then stays as it was and the
    // collected changes are dropped.
    void BeginBatch();
    BOOL EndBatch();

    CProfile(const CProfile&) = delete;
    CProfile& operator=(const CProfile&) = delete;

private:
    // What identifies one version of the file on disk (each atomic write makes a new inode).
    struct FileStamp {
        bool exists = false;
        long long size = 0, mtimeNs = 0, inode = 0, device = 0;
        bool operator==(const FileStamp&) const = default;
    };

    explicit CProfile(CString path) : m_path(std::move(path)) {}
    // Rereads the file when it changed on disk since it was last read or written.
    void Refresh();
    void Load();
    bool Find(const CString& section, const CString& key, CString& value) const;
    // Replaces the file with `lines`; in a batch only remembers them.
    bool Store(std::vector<CString>& lines);

    CString m_path;
    std::mutex m_mutex;
    // The file's lines as they stand, each with its own ending; unknown lines are kept.
    std::vector<CString> m_lines;
    // What stands before the first line (a byte-order mark), written back as it was.
    CString m_prefix;
    // False while the file exists but could not be read: writes then fail rather
    // than replace it with only what was written.
    bool m_readable = true;
    bool m_loaded = false;
    FileStamp m_stamp;
    int m_nBatchDepth = 0;
    // Lines changed in the open batch and not yet written.
    bool m_bBatchDirty = false;
};

// A write batch for its lifetime.
class CProfileWriteBatch {
public:
    explicit CProfileWriteBatch(CProfile& profile) : m_profile(profile) { m_profile.BeginBatch(); }
    ~CProfileWriteBatch() { m_profile.EndBatch(); }
    CProfileWriteBatch(const CProfileWriteBatch&) = delete;
    CProfileWriteBatch& operator=(const CProfileWriteBatch&) = delete;

private:
    CProfile& m_profile;
};
