/*
 * Moves values, strings and object graphs between memory and a CFile through one buffer. Storing
 * appends to the buffer and WriteBuffer empties it; loading consumes it and FillBuffer tops it up.
 * Classes and objects draw their numbers from one sequence, starting at 1. The writer maps
 * pointers to numbers and the reader keeps a vector indexed by them, so a back-reference resolves
 * only while both sides number entries in the same order.
 */
#include "platform/framework/Archive.h"

#include <algorithm>
#include <exception>

namespace {
constexpr WORD kNullTag = 0x0000;
constexpr WORD kNewClassTag = 0xFFFF;
// The top bit of a 16-bit tag marks a class: class 5 is 0x8005, object 5 is 0x0005.
constexpr WORD kClassTag = 0x8000;
constexpr WORD kBigObjectTag = 0x7FFF;
constexpr DWORD kBigClassTag = 0x80000000u;
constexpr DWORD kMaxMapCount = 0x3FFFFFFEu;
// Class names are short; the framework refuses longer ones when reading.
constexpr WORD kMaxClassName = 64;
// Each nested object costs stack while it loads; a hostile file must not be
// able to nest deeper than this. Storing refuses it too, so what is written
// can always be read back.
constexpr int kMaxNesting = 1000;
constexpr size_t kMinBuffer = 128;
}

// Bounds the recursion of ReadObject and WriteObject. The constructor throws before it increments,
// and a constructor that throws gets no destructor call, so the count stays balanced.
class CArchive::NestingGuard {
public:
    explicit NestingGuard(CArchive& ar) : m_ar(ar)
    {
        if (m_ar.m_nNesting >= kMaxNesting) m_ar.Throw(CArchiveException::generic);
        ++m_ar.m_nNesting;
    }
    ~NestingGuard() { --m_ar.m_nNesting; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

private:
    CArchive& m_ar;
};

// A zero or negative bufSize yields the 128-byte minimum, which keeps every single value Put or
// Get handles smaller than the buffer.
CArchive::CArchive(CFile* file, UINT mode, int bufSize)
    : m_pFile(file), m_nMode(mode), m_buffer(std::max<size_t>(kMinBuffer, bufSize > 0 ? size_t(bufSize) : 0)),
      m_nUncaught(std::uncaught_exceptions())
{
    if (m_pFile) m_strFileName = m_pFile->GetFilePath();
    // Entry 0 stands for null, so tag 0 resolves like any other reference and m_loaded.size()
    // stays equal to m_nMapCount.
    if (IsLoading()) m_loaded.push_back({EntryKind::Object, nullptr, nullptr, 0});
}

CArchive::~CArchive()
{
    // Comparing with the count taken at construction lets an archive created during another
    // exception's unwinding still close normally.
    if (m_pFile && !(m_nMode & bNoFlushOnDelete) && std::uncaught_exceptions() <= m_nUncaught) {
        try {
            Close();
        } catch (CException* e) {
            e->Delete();
        }
    }
    Abort();
}

void CArchive::Throw(int cause) const { AfxThrowArchiveException(cause, m_strFileName); }

void CArchive::ThrowBadClass(const char* className) const
{
    auto* e = new CArchiveException(CArchiveException::badClass, m_strFileName);
    e->m_strClassName = className;
    throw e;
}

void CArchive::CheckStoring()
{
    if (!m_pFile) Throw(CArchiveException::generic);
    if (IsLoading()) Throw(CArchiveException::readOnly);
}

void CArchive::CheckLoading()
{
    if (!m_pFile) Throw(CArchiveException::generic);
    if (IsStoring()) Throw(CArchiveException::writeOnly);
}

void CArchive::Flush()
{
    if (!m_pFile) return;
    if (IsStoring()) {
        WriteBuffer();
    } else if (m_nMax > m_nCur) {
        // The file position is ahead by the unread bytes: with 100 buffered and 30 consumed, this
        // steps back 70.
        m_pFile->Seek(-LONGLONG(m_nMax - m_nCur), CFile::current);
        m_nCur = m_nMax = 0;
    }
}

void CArchive::Close()
{
    if (!m_pFile) return;
    Flush();
    m_pFile = nullptr;
}

void CArchive::Abort()
{
    m_pFile = nullptr;
    m_nCur = m_nMax = 0;
}

void CArchive::WriteBuffer()
{
    if (m_nCur == 0) return;
    m_pFile->Write(m_buffer.data(), UINT(m_nCur));
    m_nCur = 0;
}

// `needed` must not exceed the buffer size. The file is asked for all the free space, but the loop
// ends once `needed` bytes are present, so short reads are fine.
void CArchive::FillBuffer(size_t needed)
{
    // Keep the unread bytes, then top the buffer up from the file.
    std::memmove(m_buffer.data(), m_buffer.data() + m_nCur, m_nMax - m_nCur);
    m_nMax -= m_nCur;
    m_nCur = 0;
    while (m_nMax < needed) {
        UINT n = m_pFile->Read(m_buffer.data() + m_nMax, UINT(m_buffer.size() - m_nMax));
        if (n == 0) Throw(CArchiveException::endOfFile);
        m_nMax += n;
    }
}

ULONGLONG CArchive::BytesLeft() const
{
    ULONGLONG length = m_pFile->GetLength(), position = m_pFile->GetPosition();
    // Buffered bytes already lie behind the file position, so they are added: length 1000,
    // position 600 and 50 unread give 450. The comparison prevents unsigned wraparound.
    return (m_nMax - m_nCur) + (length > position ? length - position : 0);
}

void CArchive::CheckAvailable(ULONGLONG count, ULONGLONG elementSize)
{
    CheckLoading();
    // Dividing avoids the overflow a multiplication could cause: with 100 bytes left and 8-byte
    // elements, 12 pass and 13 throw.
    if (elementSize != 0 && count > BytesLeft() / elementSize) Throw(CArchiveException::endOfFile);
}

// Drains the buffer first, then picks a route for the rest. With a 4096-byte buffer holding 100
// bytes, a request for 5000 reads 4900 directly into the caller's memory, while a request for 600
// fetches 500 through FillBuffer.
UINT CArchive::Read(void* buffer, UINT count)
{
    CheckLoading();
    BYTE* out = static_cast<BYTE*>(buffer);
    size_t left = count;
    size_t take = std::min(left, m_nMax - m_nCur);
    if (take) std::memcpy(out, m_buffer.data() + m_nCur, take);
    m_nCur += take;
    out += take;
    left -= take;
    if (left >= m_buffer.size()) {
        // Large blocks bypass the buffer.
        while (left > 0) {
            UINT n = m_pFile->Read(out, UINT(left));
            if (n == 0) Throw(CArchiveException::endOfFile);
            out += n;
            left -= n;
        }
    } else if (left > 0) {
        FillBuffer(left);
        std::memcpy(out, m_buffer.data(), left);
        m_nCur = left;
    }
    return count;
}

void CArchive::Write(const void* buffer, UINT count)
{
    CheckStoring();
    if (count > m_buffer.size() - m_nCur) {
        // Pending bytes must reach the file before a large block bypasses the buffer, or the
        // output would be out of order.
        WriteBuffer();
        if (count >= m_buffer.size()) {
            m_pFile->Write(buffer, count);
            return;
        }
    }
    if (count) std::memcpy(m_buffer.data() + m_nCur, buffer, count);
    m_nCur += count;
}

// A length of 254 fits the single byte, 255 to 65533 take the WORD, and 65534 already needs the
// DWORD because ReadString treats 0xFFFE as a marker.
void CArchive::WriteString(const CString& str)
{
    size_t n = str.size();
    if (n < 0xFF) {
        *this << BYTE(n);
    } else if (n < 0xFFFE) {
        *this << BYTE(0xFF) << WORD(n);
    } else {
        if (n > 0xFFFFFFFEu) Throw(CArchiveException::generic);
        *this << BYTE(0xFF) << WORD(0xFFFF) << DWORD(n);
    }
    Write(str.data(), UINT(n));
}

void CArchive::ReadString(CString& str)
{
    BYTE b;
    *this >> b;
    DWORD n = b;
    if (b == 0xFF) {
        WORD w;
        *this >> w;
        // 0xFFFE marks a wide-character string, which this program never writes.
        if (w == 0xFFFE) Throw(CArchiveException::generic);
        if (w == 0xFFFF) *this >> n;
        else n = w;
    }
    // Checked before allocating, so a false length ends in endOfFile instead of a huge allocation.
    CheckAvailable(n);
    CString s(n, '\0');
    Read(s.data(), n);
    // Swapped in last, so `str` keeps its old value if the read throws.
    str.swap(s);
}

void CArchive::WriteCount(DWORD count)
{
    if (count < 0xFFFF) {
        *this << WORD(count);
    } else {
        *this << WORD(0xFFFF) << count;
    }
}

DWORD CArchive::ReadCount()
{
    WORD w;
    *this >> w;
    DWORD count = w;
    if (w == 0xFFFF) *this >> count;
    // Every element of a stored list takes at least one byte.
    CheckAvailable(count);
    return count;
}

void CArchive::CheckMapCount() const
{
    // The limit keeps indices clear of bit 31, which kBigClassTag uses.
    if (m_nMapCount >= kMaxMapCount) Throw(CArchiveException::badIndex);
}

// Class index 0x7FFE becomes 0xFFFE, the last short form. Index 0x7FFF would turn into 0xFFFF, the
// new-class tag, so from there on kBigObjectTag announces a DWORD.
void CArchive::WriteIndex(DWORD index, bool isClass)
{
    if (index < kBigObjectTag) {
        *this << WORD(isClass ? (kClassTag | index) : index);
    } else {
        *this << kBigObjectTag << DWORD(isClass ? (kBigClassTag | index) : index);
    }
}

void CArchive::WriteClass(const CRuntimeClass* cls)
{
    CheckStoring();
    if (!cls || cls->m_wSchema == 0xFFFF) Throw(CArchiveException::badClass);
    auto it = m_storedClasses.find(cls);
    if (it != m_storedClasses.end()) {
        WriteIndex(it->second, true);
        return;
    }
    size_t len = std::strlen(cls->m_lpszClassName);
    if (len >= kMaxClassName) Throw(CArchiveException::badClass);
    CheckMapCount();
    *this << kNewClassTag << WORD(cls->m_wSchema & ~VERSIONABLE_SCHEMA) << WORD(len);
    Write(cls->m_lpszClassName, UINT(len));
    // Numbered here because ReadClassTag also adds the class right after its name, before the
    // object that follows.
    m_storedClasses[cls] = m_nMapCount++;
}

// In a fresh archive the first object's class gets 1 and the object 2. A second object of that
// class writes 0x8001 and becomes 3; writing the first again emits just 0x0002.
void CArchive::WriteObject(const CObject* object)
{
    CheckStoring();
    if (!object) {
        *this << kNullTag;
        return;
    }
    auto it = m_storedObjects.find(object);
    if (it != m_storedObjects.end()) {
        WriteIndex(it->second, false);
        return;
    }
    NestingGuard guard(*this);
    WriteClass(object->GetRuntimeClass());
    CheckMapCount();
    // Entered before it serializes, so objects inside it can refer back to it.
    m_storedObjects[object] = m_nMapCount++;
    const_cast<CObject*>(object)->Serialize(*this);
}

const CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* expected, UINT* schema)
{
    UINT read = 0;
    // Without an object tag to fill, ReadClassTag rejects null and object references.
    const CRuntimeClass* cls = ReadClassTag(expected, &read, nullptr);
    if (schema) *schema = read;
    else m_nObjectSchema = read;
    return cls;
}

const CRuntimeClass* CArchive::ReadClassTag(const CRuntimeClass* expected, UINT* schema, DWORD* objectTag)
{
    CheckLoading();
    WORD tag;
    *this >> tag;
    DWORD obTag;
    if (tag == kBigObjectTag) *this >> obTag;
    else obTag = (DWORD(tag & kClassTag) << 16) | (tag & ~kClassTag);

    if (!(obTag & kBigClassTag)) {
        // An object reference (or null) where only a class will do.
        if (!objectTag) Throw(CArchiveException::badIndex);
        *objectTag = obTag;
        return nullptr;
    }

    const CRuntimeClass* cls;
    // Tests the raw tag, since the widened 0x80007FFF is also the long reference to class 0x7FFF.
    if (tag == kNewClassTag) {
        WORD storedSchema, len;
        *this >> storedSchema >> len;
        if (len >= kMaxClassName) Throw(CArchiveException::badClass);
        char name[kMaxClassName];
        Read(name, len);
        // An embedded zero would make the lookup see a shorter name than the one stored.
        if (std::memchr(name, '\0', len)) Throw(CArchiveException::badClass);
        name[len] = '\0';
        cls = CRuntimeClass::FromName(name);
        if (!cls || cls->m_wSchema == 0xFFFF) ThrowBadClass(name);
        // A differing schema is accepted only from a versionable class, whose Serialize can ask
        // GetObjectSchema which layout to read.
        if ((cls->m_wSchema & ~VERSIONABLE_SCHEMA) != storedSchema && !(cls->m_wSchema & VERSIONABLE_SCHEMA))
            Throw(CArchiveException::badSchema);
        CheckMapCount();
        m_loaded.push_back({EntryKind::Class, cls, nullptr, storedSchema});
        ++m_nMapCount;
        *schema = storedSchema;
    } else {
        DWORD index = obTag & ~kBigClassTag;
        if (index == 0 || index >= m_loaded.size() || m_loaded[index].kind != EntryKind::Class)
            Throw(CArchiveException::badIndex);
        cls = m_loaded[index].cls;
        *schema = m_loaded[index].schema;
    }
    if (expected && !cls->IsDerivedFrom(expected)) ThrowBadClass(cls->m_lpszClassName);
    return cls;
}

CObject* CArchive::ReadObject(const CRuntimeClass* expected)
{
    NestingGuard guard(*this);
    UINT schema = 0;
    DWORD obTag = 0;
    const CRuntimeClass* cls = ReadClassTag(expected, &schema, &obTag);
    if (!cls) {
        // Refuses numbers not yet assigned, numbers of classes, and objects marked Dead by a
        // failed load.
        if (obTag >= m_loaded.size() || m_loaded[obTag].kind != EntryKind::Object) Throw(CArchiveException::badIndex);
        CObject* object = m_loaded[obTag].object;
        if (object && expected && !object->IsKindOf(expected)) Throw(CArchiveException::badClass);
        return object;
    }

    CheckMapCount();
    CObject* object = cls->CreateObject();
    if (!object) Throw(CArchiveException::badClass);
    const size_t index = m_loaded.size();
    // Entered before it serializes, so objects inside it can refer back to it.
    m_loaded.push_back({EntryKind::Object, cls, object, schema});
    ++m_nMapCount;
    // Nested objects overwrite the schema, so it is restored for the enclosing object, which may
    // still be reading.
    const UINT savedSchema = m_nObjectSchema;
    m_nObjectSchema = schema;
    try {
        object->Serialize(*this);
    } catch (...) {
        m_nObjectSchema = savedSchema;
        // The object and whatever was read inside it are going away with it:
        // later references to them are refused rather than left dangling.
        for (size_t i = index; i < m_loaded.size(); ++i) {
            // Class entries stay valid, because the runtime class does not go away with the
            // object.
            if (m_loaded[i].kind == EntryKind::Object) {
                m_loaded[i].kind = EntryKind::Dead;
                m_loaded[i].object = nullptr;
            }
        }
        delete object;
        throw;
    }
    m_nObjectSchema = savedSchema;
    return object;
}
