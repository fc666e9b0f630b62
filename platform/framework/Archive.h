#pragma once
// The framework's persistent data format: little-endian values, counted strings,
// counts, and tagged objects (class tags with schema and name, class and object
// back-references in one index space). Failures throw `CArchiveException*`, or
// `CFileException*` from the file beneath.
#include <bit>
#include <cstring>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/framework/ArchiveException.h"
#include "platform/framework/File.h"

static_assert(std::endian::native == std::endian::little, "the archive copies values as they lie in memory");

class CArchive {
public:
    enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2 };

    // The archive reads or writes `file` through a buffer of `bufSize` bytes
    // (at least 128). The file stays the caller's.
    CArchive(CFile* file, UINT mode, int bufSize = 4096);
    // Closes (a storing archive writes what it holds) unless an exception is
    // unwinding past it or bNoFlushOnDelete was given; errors are dropped here,
    // so call Close to see them.
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return (m_nMode & load) != 0; }
    bool IsStoring() const { return !IsLoading(); }
    CFile* GetFile() const { return m_pFile; }

    // Writes what is buffered (storing) or gives unread buffered bytes back to
    // the file's position (loading).
    void Flush();
    // Flushes and lets go of the file.
    void Close();
    // Lets go of the file without writing anything more; never throws.
    void Abort();

    // Raw blocks. Read delivers all `count` bytes or throws endOfFile.
    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);

    // Counted strings: a length byte below 0xFF, else 0xFF and a WORD below
    // 0xFFFE, else 0xFF, 0xFFFF and a DWORD; then the bytes.
    void WriteString(const CString& str);
    void ReadString(CString& str);
    // Counts: a WORD below 0xFFFF, else 0xFFFF and a DWORD.
    void WriteCount(DWORD count);
    DWORD ReadCount();

    // Tagged objects. A second write of the same object writes a reference to it.
    void WriteObject(const CObject* object);
    // The object read (null for a null tag); it must be of `expected` or derived
    // from it (null: any class). A new object is the caller's.
    CObject* ReadObject(const CRuntimeClass* expected);
    void WriteClass(const CRuntimeClass* cls);
    // Reads a class tag; the class's schema as read goes to `schema` or, when
    // null, to GetObjectSchema.
    const CRuntimeClass* ReadClass(const CRuntimeClass* expected = nullptr, UINT* schema = nullptr);
    // While an object read by ReadObject serializes itself: the schema its class
    // was stored with (what a versionable class needs); UINT(-1) otherwise.
    UINT GetObjectSchema() const { return m_nObjectSchema; }

    // Throws endOfFile unless `count` elements of `elementSize` bytes can still
    // be read: for callers that allocate by a count they read.
    void CheckAvailable(ULONGLONG count, ULONGLONG elementSize = 1);

    CArchive& operator<<(BYTE v) { return Put(v); }
    CArchive& operator<<(char v) { return Put(v); }
    CArchive& operator<<(bool v) { return Put(BYTE(v ? 1 : 0)); }
    CArchive& operator<<(WORD v) { return Put(v); }
    CArchive& operator<<(LONG v) { return Put(v); }
    CArchive& operator<<(DWORD v) { return Put(v); }
    CArchive& operator<<(int64_t v) { return Put(v); }
    CArchive& operator<<(uint64_t v) { return Put(v); }
    CArchive& operator<<(float v) { return Put(v); }
    CArchive& operator<<(double v) { return Put(v); }
    CArchive& operator<<(const CString& s) { WriteString(s); return *this; }
    CArchive& operator<<(const char* s) { WriteString(s ? CString(s) : CString()); return *this; }
    CArchive& operator<<(const CObject* object) { WriteObject(object); return *this; }
    // A pointer to anything else would silently become a bool, a short an int.
    template <class T>
        requires(!std::is_base_of_v<CObject, T>)
    CArchive& operator<<(const T*) = delete;
    CArchive& operator<<(short) = delete;

    CArchive& operator>>(BYTE& v) { return Get(v); }
    CArchive& operator>>(char& v) { return Get(v); }
    CArchive& operator>>(bool& v)
    {
        BYTE b;
        Get(b);
        v = b != 0;
        return *this;
    }
    CArchive& operator>>(WORD& v) { return Get(v); }
    CArchive& operator>>(LONG& v) { return Get(v); }
    CArchive& operator>>(DWORD& v) { return Get(v); }
    CArchive& operator>>(int64_t& v) { return Get(v); }
    CArchive& operator>>(uint64_t& v) { return Get(v); }
    CArchive& operator>>(float& v) { return Get(v); }
    CArchive& operator>>(double& v) { return Get(v); }
    CArchive& operator>>(CString& s) { ReadString(s); return *this; }
    CArchive& operator>>(CObject*& object) { object = ReadObject(nullptr); return *this; }
    CArchive& operator>>(short&) = delete;

    // What the objects being read may look at (the document they belong to).
    CObject* m_pDocument = nullptr;

private:
    enum class EntryKind : BYTE { Object, Class, Dead };
    struct LoadEntry {
        EntryKind kind;
        const CRuntimeClass* cls;
        CObject* object;
        UINT schema;
    };
    class NestingGuard;

    template <class T>
    CArchive& Put(T v)
    {
        CheckStoring();
        if (m_buffer.size() - m_nCur < sizeof v) WriteBuffer();
        std::memcpy(m_buffer.data() + m_nCur, &v, sizeof v);
        m_nCur += sizeof v;
        return *this;
    }
    template <class T>
    CArchive& Get(T& v)
    {
        CheckLoading();
        if (m_nMax - m_nCur < sizeof v) FillBuffer(sizeof v);
        std::memcpy(&v, m_buffer.data() + m_nCur, sizeof v);
        m_nCur += sizeof v;
        return *this;
    }

    void CheckStoring();
    void CheckLoading();
    void WriteBuffer();
    void FillBuffer(size_t needed);
    ULONGLONG BytesLeft() const;
    void CheckMapCount() const;
    void WriteIndex(DWORD index, bool isClass);
    const CRuntimeClass* ReadClassTag(const CRuntimeClass* expected, UINT* schema, DWORD* objectTag);
    [[noreturn]] void Throw(int cause) const;
    // badClass naming the class read.
    [[noreturn]] void ThrowBadClass(const char* className) const;

    CFile* m_pFile;
    UINT m_nMode;
    CString m_strFileName;
    std::vector<BYTE> m_buffer;
    size_t m_nCur = 0;  // storing: bytes pending; loading: next unread byte
    size_t m_nMax = 0;  // loading: end of the bytes read into the buffer
    int m_nUncaught;    // exceptions in flight when the archive was made

    DWORD m_nMapCount = 1;  // next index; 0 is the null tag
    std::unordered_map<const CObject*, DWORD> m_storedObjects;
    std::unordered_map<const CRuntimeClass*, DWORD> m_storedClasses;
    std::vector<LoadEntry> m_loaded;  // by index
    UINT m_nObjectSchema = UINT(-1);
    int m_nNesting = 0;
};
