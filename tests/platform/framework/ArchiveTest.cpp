/*
 * Pins down the archive's byte format and how loading treats input that breaks it. Small
 * serializable classes are stored to bytes through ArchiveBytes and read back with LoadBytes, or
 * with LoadCause where an exception's cause is wanted. Classes and objects share one index
 * sequence, in order of first appearance, and most expected bytes follow from that numbering.
 * Other tests cover ownership of loaded objects, limits on lengths and nesting, and the direction
 * of an archive.
 */
#include "platform/framework/Archive.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "support/ArchiveBytes.h"

// A named namespace: the serial macros define operators that not every test uses.
namespace archive_test {
using Bytes = std::vector<BYTE>;

class CLeaf : public CObject {
    DECLARE_SERIAL(CLeaf)
public:
    CLeaf() = default;
    CLeaf(LONG value, CString name) : m_nValue(value), m_strName(std::move(name)) {}
    void Serialize(CArchive& ar) override
    {
        // Loading has to read the fields in the order they were stored, since the format carries
        // no field names.
        if (ar.IsStoring()) ar << m_nValue << m_strName;
        else ar >> m_nValue >> m_strName;
    }
    LONG m_nValue = 0;
    CString m_strName;
};
// A plain schema number must match exactly: the same class stored with schema 2 is refused below
// as badSchema.
IMPLEMENT_SERIAL(CLeaf, CObject, 1)
static const CClassRegistrar registerLeaf(RUNTIME_CLASS(CLeaf));

// A container: owns its items; its parent and favourite are references.
class CBox : public CObject {
    DECLARE_SERIAL(CBox)
public:
    ~CBox() override
    {
        // Items may be null, which delete ignores. The parent and favourite are left alone because
        // another box owns them.
        for (CObject* item : m_items) delete item;
    }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            // The references come before the items. An object first met here would be written in
            // full, and its later place among the items would become a mere reference.
            ar << m_pParent << m_pFavorite;
            ar.WriteCount(DWORD(m_items.size()));
            for (CObject* item : m_items) ar << item;
        } else {
            // The schema is known only while an object is being loaded; after that GetObjectSchema
            // gives UINT(-1).
            m_nSchemaRead = ar.GetObjectSchema();
            ar >> m_pParent >> m_pFavorite;
            DWORD n = ar.ReadCount();
            // Each item is stored as soon as it is read, so when a later one throws, deleting the
            // box also frees those already loaded. Asking for CObject admits items of different
            // classes.
            for (DWORD i = 0; i < n; ++i) m_items.push_back(ar.ReadObject(RUNTIME_CLASS(CObject)));
        }
    }
    CBox* m_pParent = nullptr;
    CObject* m_pFavorite = nullptr;
    std::vector<CObject*> m_items;
    UINT m_nSchemaRead = 0;
};
// The versionable flag lets a box with another schema load; Serialize then sees the stored number.
// New files get schema 2.
IMPLEMENT_SERIAL(CBox, CObject, VERSIONABLE_SCHEMA | 2)
static const CClassRegistrar registerBox(RUNTIME_CLASS(CBox));

// Refuses a negative value while loading, as a record check would.
class CChecked : public CObject {
    DECLARE_SERIAL(CChecked)
public:
    CChecked() = default;
    explicit CChecked(LONG value) : m_nValue(value) {}
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << m_nValue;
        } else {
            ar >> m_nValue;
            // Only loading checks the value, so a test can store -1 to produce a record that fails
            // halfway through a load.
            if (m_nValue < 0) AfxThrowArchiveException(CArchiveException::generic);
        }
    }
    LONG m_nValue = 0;
};
IMPLEMENT_SERIAL(CChecked, CObject, 1)
static const CClassRegistrar registerChecked(RUNTIME_CLASS(CChecked));

// Creatable by name but not serializable.
class CPlain : public CObject {
    DECLARE_DYNCREATE(CPlain)
};
IMPLEMENT_DYNCREATE(CPlain, CObject)

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Takes a length so that a name with a zero byte inside can be built.
Bytes Text(const char* s, size_t n) { return Bytes(s, s + n); }
Bytes Text(const CString& s) { return Bytes(s.begin(), s.end()); }

// The bytes of a new-class tag.
Bytes NewClass(const CString& name, WORD schema)
{
    // The tag is 0xFFFF, the schema, the name's length and the name without a terminator, with
    // numbers low byte first. The length's high byte is fixed at 0, so this helper suits names
    // under 256 characters.
    return Concat({{0xFF, 0xFF, BYTE(schema), BYTE(schema >> 8), BYTE(name.size()), 0}, Text(name)});
}
}
using namespace archive_test;

TEST(Archive, WritesTheFrameworkFormatByteForByte)
{
    CLeaf a(7, "x"), b(-1, "");
    Bytes bytes = ArchiveBytes([&](CArchive& ar) {
        ar << WORD(0x1234) << LONG(-2) << CString("ab") << 1.5 << true << 'z' << int64_t(-3) << 0.5f;
        ar.WriteCount(3);
        // Objects are recognised by address: the second a becomes a reference to index 2, while b,
        // a different object of the same class, is written out with a class reference.
        ar << &a << &b << &a << static_cast<CObject*>(nullptr);
    });
    // A class reference is the index with the top bit set, so class 1 is 0x8001 and object 2 is
    // simply 0x0002.
    const Bytes expected = {
        0x34, 0x12,                                      // WORD
        0xFE, 0xFF, 0xFF, 0xFF,                          // LONG -2
        0x02, 'a', 'b',                                  // counted string
        0, 0, 0, 0, 0, 0, 0xF8, 0x3F,                    // double 1.5
        0x01,                                            // bool
        'z',                                             // char
        0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  // int64 -3
        0x00, 0x00, 0x00, 0x3F,                          // float 0.5
        0x03, 0x00,                                      // count
        0xFF, 0xFF, 0x01, 0x00, 0x05, 0x00, 'C', 'L', 'e', 'a', 'f',  // new class, index 1
        0x07, 0x00, 0x00, 0x00, 0x01, 'x',               // a, index 2
        0x01, 0x80,                                      // class 1 again: b, index 3
        0xFF, 0xFF, 0xFF, 0xFF, 0x00,
        0x02, 0x00,                                      // a again
        0x00, 0x00,                                      // null
    };
    EXPECT_EQ(bytes, expected);

    LoadBytes(bytes, [](CArchive& ar) {
        WORD w;
        LONG l;
        CString s;
        double d;
        bool flag;
        char c;
        int64_t big;
        float f;
        ar >> w >> l >> s >> d >> flag >> c >> big >> f;
        EXPECT_EQ(w, 0x1234);
        EXPECT_EQ(l, -2);
        EXPECT_EQ(s, "ab");
        EXPECT_EQ(d, 1.5);
        EXPECT_TRUE(flag);
        EXPECT_EQ(c, 'z');
        EXPECT_EQ(big, -3);
        EXPECT_EQ(f, 0.5f);
        EXPECT_EQ(ar.ReadCount(), 3u);
        // The first read of an object hands it to the caller to own. The repeated reference below
        // returns the same pointer and must not get an owner of its own, or it would be deleted
        // twice.
        std::unique_ptr<CLeaf> a(static_cast<CLeaf*>(ar.ReadObject(RUNTIME_CLASS(CLeaf))));
        std::unique_ptr<CLeaf> b(static_cast<CLeaf*>(ar.ReadObject(RUNTIME_CLASS(CLeaf))));
        EXPECT_EQ(ar.ReadObject(RUNTIME_CLASS(CLeaf)), a.get());
        EXPECT_EQ(ar.ReadObject(RUNTIME_CLASS(CLeaf)), nullptr);
        EXPECT_EQ(a->m_nValue, 7);
        EXPECT_EQ(a->m_strName, "x");
        EXPECT_EQ(b->m_nValue, -1);
        EXPECT_EQ(b->m_strName, "");
    });
}

TEST(Archive, StringLengthForms)
{
    struct Case {
        size_t length;
        Bytes prefix;
    };
    // One byte holds lengths up to 254; 0xFF announces a 16-bit length, and 0xFFFF there announces
    // a 32-bit one. 65534 skips to the long form because 0xFF followed by 0xFFFE is the wide
    // string marker. 70000 is 0x00011170, stored as 70 11 01 00.
    const Case cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {65533, {0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        CString text(c.length, 'q');
        // A different last character exposes a string that is cut short or shifted. An empty
        // string has no last character to set.
        if (c.length) text.back() = 'e';
        // The byte after the string shows that reading stopped exactly at its end.
        Bytes bytes = ArchiveBytes([&](CArchive& ar) { ar << text << BYTE(0x5A); });
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.length + 1);
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + c.prefix.size()), c.prefix);
        LoadBytes(bytes, [&](CArchive& ar) {
            CString back;
            BYTE after;
            ar >> back >> after;
            EXPECT_EQ(back, text);
            EXPECT_EQ(after, 0x5A);
        });
    }
}

TEST(Archive, CountForms)
{
    struct Case {
        DWORD count;
        Bytes prefix;
    };
    // Counts up to 0xFFFE fit the 16-bit form. 0xFFFF is the escape to 32 bits, so that very count
    // already needs six bytes.
    const Case cases[] = {
        {0, {0x00, 0x00}},
        {0xFFFE, {0xFE, 0xFF}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // A count is only believed when that many bytes follow it.
        Bytes payload(c.count, 0);
        Bytes bytes = ArchiveBytes([&](CArchive& ar) {
            ar.WriteCount(c.count);
            ar.Write(payload.data(), UINT(payload.size()));
        });
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + c.prefix.size()), c.prefix);
        EXPECT_EQ(bytes.size(), c.prefix.size() + c.count);
        // Reads the count alone; the payload is there only to make it believable and stays unread.
        LoadBytes(bytes, [&](CArchive& ar) { EXPECT_EQ(ar.ReadCount(), c.count); });
    }
}

TEST(Archive, ObjectGraphKeepsSharedAndBackReferences)
{
    auto outer = std::make_unique<CBox>();
    // leafA is an item of outer and the favourite of inner, but only outer deletes it.
    auto* leafA = new CLeaf(1, "a");
    auto* inner = new CBox;
    inner->m_pParent = outer.get();  // refers to an object still being written
    inner->m_pFavorite = leafA;
    inner->m_items = {new CLeaf(3, "c")};
    outer->m_items = {leafA, new CLeaf(2, "b"), nullptr, inner};
    // Indices run CBox 1, outer 2, CLeaf 3, leafA 4, "b" 5, inner 6. Inner's parent is thus stored
    // as 0x0002 and its favourite as 0x0004. Null takes no index.
    Bytes bytes = ArchiveBytes([&](CArchive& ar) { ar << outer.get(); });

    LoadBytes(bytes, [](CArchive& ar) {
        CBox* raw = nullptr;
        ar >> raw;
        std::unique_ptr<CBox> box(raw);
        ASSERT_EQ(box->m_items.size(), 4u);
        EXPECT_EQ(box->m_nSchemaRead, 2u);
        EXPECT_EQ(box->m_pParent, nullptr);
        auto* a = static_cast<CLeaf*>(box->m_items[0]);
        EXPECT_EQ(a->m_strName, "a");
        EXPECT_EQ(static_cast<CLeaf*>(box->m_items[1])->m_nValue, 2);
        EXPECT_EQ(box->m_items[2], nullptr);
        auto* in = static_cast<CBox*>(box->m_items[3]);
        // The inner box is read while the outer is still loading, so an object must be entered in
        // the index table before its Serialize runs.
        EXPECT_EQ(in->m_pParent, box.get());
        EXPECT_EQ(in->m_pFavorite, a);
        ASSERT_EQ(in->m_items.size(), 1u);
        EXPECT_EQ(static_cast<CLeaf*>(in->m_items[0])->m_strName, "c");
        EXPECT_EQ(ar.GetObjectSchema(), UINT(-1));
    });
}

TEST(Archive, BigIndicesPastTheShortTagRange)
{
    // Index 1 is CBox, 2 the box, 3 CLeaf, leaf k has index 4 + k.
    constexpr int kLeaves = 33000;
    CBox box;
    for (int i = 0; i < kLeaves; ++i) box.m_items.push_back(new CLeaf(i, ""));
    CChecked first(5), second(6);
    Bytes bytes = ArchiveBytes([&](CArchive& ar) {
        ar << &box;
        ar << &first << &second;  // CChecked is class 33004, first 33005, second 33006
        // Item 32763 has index 4 + 32763 = 0x7FFF, which is the escape value itself and so needs
        // the 32-bit form. Item 32762 has 0x7FFE, the last index that fits a short tag.
        ar << box.m_items[0] << box.m_items[32763] << box.m_items[32762] << &second;
    });
    // Compares only the end of the file, where the indices cross the limit. In the long form a
    // class is marked by the top bit of the 32-bit number: 33004 is 0x80EC, stored as 0x800080EC.
    const Bytes tail = Concat({
        NewClass("CChecked", 1), {5, 0, 0, 0},
        {0xFF, 0x7F, 0xEC, 0x80, 0x00, 0x80, 6, 0, 0, 0},  // big class reference
        {0x04, 0x00},                                       // leaf 0
        {0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x00},               // index 0x7FFF: big object reference
        {0xFE, 0x7F},                                       // index 0x7FFE: still short
        {0xFF, 0x7F, 0xEE, 0x80, 0x00, 0x00},               // second
    });
    ASSERT_GT(bytes.size(), tail.size());
    EXPECT_EQ(Bytes(bytes.end() - tail.size(), bytes.end()), tail);

    LoadBytes(bytes, [&](CArchive& ar) {
        std::unique_ptr<CBox> back(static_cast<CBox*>(ar.ReadObject(RUNTIME_CLASS(CBox))));
        std::unique_ptr<CObject> one(ar.ReadObject(RUNTIME_CLASS(CChecked)));
        std::unique_ptr<CObject> two(ar.ReadObject(RUNTIME_CLASS(CChecked)));
        ASSERT_EQ(back->m_items.size(), size_t(kLeaves));
        EXPECT_EQ(static_cast<CLeaf*>(back->m_items[kLeaves - 1])->m_nValue, kLeaves - 1);
        EXPECT_EQ(static_cast<CChecked*>(two.get())->m_nValue, 6);
        // A null class accepts any object. These four results are references to objects already
        // owned above, so they get no owner here.
        EXPECT_EQ(ar.ReadObject(nullptr), back->m_items[0]);
        EXPECT_EQ(ar.ReadObject(nullptr), back->m_items[32763]);
        EXPECT_EQ(ar.ReadObject(nullptr), back->m_items[32762]);
        EXPECT_EQ(ar.ReadObject(nullptr), two.get());
    });
}

TEST(Archive, VersionableClassAcceptsOtherSchemas)
{
    // A box stored by an older build (schema 1), then a second one by class reference.
    const Bytes bytes = Concat({NewClass("CBox", 1), {0, 0, 0, 0, 0, 0}, {0x01, 0x80, 0, 0, 0, 0, 0, 0}});
    LoadBytes(bytes, [](CArchive& ar) {
        std::unique_ptr<CBox> a(static_cast<CBox*>(ar.ReadObject(RUNTIME_CLASS(CBox))));
        std::unique_ptr<CBox> b(static_cast<CBox*>(ar.ReadObject(RUNTIME_CLASS(CBox))));
        EXPECT_EQ(a->m_nSchemaRead, 1u);
        // A class reference carries no schema, so the 1 read with the first box's tag has to be
        // remembered for the second.
        EXPECT_EQ(b->m_nSchemaRead, 1u);
    });
}

TEST(Archive, RefusesBadTagsClassesAndLengths)
{
    // Chooses which read the bytes are given to, since tags, strings, counts and raw blocks are
    // refused in different places.
    enum Reader { Objects, String, Count, Points, Block };
    struct Case {
        const char* what;
        Bytes bytes;
        Reader reader;
        int cause;
    };
    // A valid start that fills index 1 with a class and index 2 with an object. The cases that
    // build on it then point at an entry that exists but is of the wrong kind.
    const Bytes leaf = Concat({NewClass("CLeaf", 1), {7, 0, 0, 0, 0}});  // class 1, object 2
    const Case cases[] = {
        {"unknown class", Concat({NewClass("CNope", 1), {0, 0, 0, 0}}), Objects, CArchiveException::badClass},
        {"wrong schema", Concat({NewClass("CLeaf", 2), {7, 0, 0, 0, 0}}), Objects, CArchiveException::badSchema},
        {"not serializable", NewClass("CPlain", 0xFFFF), Objects, CArchiveException::badClass},
        {"name too long", NewClass(CString(64, 'C'), 1), Objects, CArchiveException::badClass},
        {"name with a zero", Concat({{0xFF, 0xFF, 1, 0, 7, 0}, Text("CLeaf\0x", 7)}), Objects,
         CArchiveException::badClass},
        {"unseen object", {0x05, 0x00}, Objects, CArchiveException::badIndex},
        {"class index 0", {0x00, 0x80}, Objects, CArchiveException::badIndex},
        {"unseen class", {0x01, 0x80}, Objects, CArchiveException::badIndex},
        {"unseen big object", {0xFF, 0x7F, 0x09, 0, 0, 0}, Objects, CArchiveException::badIndex},
        {"unseen big class", {0xFF, 0x7F, 0x05, 0, 0, 0x80}, Objects, CArchiveException::badIndex},
        {"object ref to a class", Concat({leaf, {0x01, 0x00}}), Objects, CArchiveException::badIndex},
        {"class ref to an object", Concat({leaf, {0x02, 0x80}}), Objects, CArchiveException::badIndex},
        {"big class ref to an object", Concat({leaf, {0xFF, 0x7F, 2, 0, 0, 0x80}}), Objects,
         CArchiveException::badIndex},
        {"truncated tag", {0xFF}, Objects, CArchiveException::endOfFile},
        {"wide string marker", {0xFF, 0xFE, 0xFF, 0x01, 'a', 0}, String, CArchiveException::generic},
        {"huge string, few bytes", {0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xFF, 'a', 'b'}, String,
         CArchiveException::endOfFile},
        {"string longer than the rest", {0x05, 'a', 'b'}, String, CArchiveException::endOfFile},
        {"huge count, few bytes", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4}, Count,
         CArchiveException::endOfFile},
        {"short count beyond the rest", {0x10, 0x00, 1, 2}, Count, CArchiveException::endOfFile},
        {"raw block past the end", Bytes(100, 1), Block, CArchiveException::endOfFile},
        {"two 8-byte points in 8 bytes", {0x02, 0x00, 1, 2, 3, 4, 5, 6, 7, 8}, Points, CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A set holds each pointer once, so an object returned again through a reference is still
        // deleted only once.
        std::set<CObject*> read;
        int cause = LoadCause(c.bytes, [&](CArchive& ar) {
            if (c.reader == String) {
                CString s = "kept";
                try {
                    ar >> s;
                } catch (...) {
                    // A failed read must leave the target string untouched. The rethrow lets
                    // LoadCause still see the cause.
                    EXPECT_EQ(s, "kept");
                    throw;
                }
            } else if (c.reader == Count) {
                ar.ReadCount();
            } else if (c.reader == Block) {
                std::vector<BYTE> block(5000);  // more than the buffer: read past it
                ar.Read(block.data(), UINT(block.size()));
            } else if (c.reader == Points) {
                // In the points case the count 2 passes ReadCount, because 8 bytes follow. Only
                // the check for 2 * 8 = 16 bytes can refuse it.
                ar.CheckAvailable(ar.ReadCount(), 8);
            } else {
                // The loop has no exit of its own: it reads until the archive throws, so objects
                // ahead of the bad tag load normally first.
                for (;;) read.insert(ar.ReadObject(nullptr));
            }
        });
        for (CObject* ob : read) delete ob;
        EXPECT_EQ(cause, c.cause);
    }
}

TEST(Archive, ReadObjectChecksTheExpectedClass)
{
    CLeaf leaf(1, "l");
    // The second write is only a reference to index 2, which gives the typed operator an existing
    // object to reject.
    const Bytes bytes = ArchiveBytes([&](CArchive& ar) { ar << &leaf << &leaf; });
    // A new object of the wrong class.
    EXPECT_EQ(LoadCause(bytes, [](CArchive& ar) { ar.ReadObject(RUNTIME_CLASS(CBox)); }), CArchiveException::badClass);
    // A reference to an object of the wrong class, through the typed operator.
    EXPECT_EQ(LoadCause(bytes,
                        [](CArchive& ar) {
                            // The loaded leaf needs an owner here because the next read throws.
                            std::unique_ptr<CObject> first(ar.ReadObject(RUNTIME_CLASS(CLeaf)));
                            CBox* box = nullptr;
                            ar >> box;
                        }),
              CArchiveException::badClass);
}

TEST(Archive, FailedObjectIsFreedAndItsIndicesRefused)
{
    auto box = std::make_unique<CBox>();
    auto* leaf = new CLeaf(1, "inside");
    box->m_items = {leaf, new CChecked(-1)};
    // Indices run CBox 1, box 2, CLeaf 3, leaf 4, CChecked 5 and its object 6. The final write is
    // therefore the two-byte reference 0x0004.
    const Bytes bytes = ArchiveBytes([&](CArchive& ar) { ar << box.get() << leaf; });
    LoadBytes(bytes, [](CArchive& ar) {
        try {
            ar.ReadObject(nullptr);
            ADD_FAILURE() << "the refused record loaded";
        } catch (CArchiveException* e) {
            EXPECT_EQ(e->m_cause, CArchiveException::generic);
            // The exception is caught by pointer, so the handler has to release it.
            e->Delete();
        }
        // The leaf went with the box: a later reference to it must not hand it out.
        try {
            // Reading goes on where the failure stopped. The refused value had already been
            // consumed, so the next tag is the reference to index 4, whose leaf is gone.
            ar.ReadObject(nullptr);
            ADD_FAILURE() << "a freed object was handed out";
        } catch (CArchiveException* e) {
            EXPECT_EQ(e->m_cause, CArchiveException::badIndex);
            e->Delete();
        }
    });
}

TEST(Archive, TruncatedAtEveryOffsetThrowsTheArchiveException)
{
    auto box = std::make_unique<CBox>();
    // At 300 characters the name needs the 16-bit length form, so some cuts fall inside that
    // longer prefix.
    auto* leaf = new CLeaf(-5, CString(300, 'n'));
    auto* inner = new CBox;
    inner->m_pParent = box.get();
    inner->m_pFavorite = leaf;
    inner->m_items = {new CLeaf(9, "")};
    box->m_items = {leaf, nullptr, inner};
    const BYTE raw[5] = {1, 2, 3, 4, 5};
    const Bytes bytes = ArchiveBytes([&](CArchive& ar) {
        ar << CString("Header") << 2.25 << box.get() << static_cast<CObject*>(leaf);
        ar.WriteCount(5);
        ar.Write(raw, 5);
    });
    auto read = [](CArchive& ar) {
        CString header;
        double d;
        ar >> header >> d;
        CBox* raw = nullptr;
        ar >> raw;
        // Owns the box from here on, so a cut further along frees it when the exception passes.
        std::unique_ptr<CBox> b(raw);
        EXPECT_EQ(ar.ReadObject(RUNTIME_CLASS(CLeaf)), b->m_items[0]);
        BYTE block[5];
        ar.ReadCount();
        ar.Read(block, 5);
    };
    // The whole file must load first, with -1 meaning nothing was thrown. Otherwise the failures
    // below would not prove that the cut caused them.
    EXPECT_EQ(LoadCause(bytes, read), -1);
    // Tries each shorter prefix, starting with an empty file. Which cause is reported depends on
    // where the cut falls, so any is accepted.
    for (size_t n = 0; n < bytes.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_NE(LoadCause(Bytes(bytes.begin(), bytes.begin() + n), read), -1);
    }
}

TEST(Archive, NestingIsBoundedBothWays)
{
    // Legitimate nesting loads.
    auto top = std::make_unique<CBox>();
    CBox* level = top.get();
    // Makes 501 boxes counting the top one, and leaves level at the deepest for the extension
    // further down.
    for (int i = 0; i < 500; ++i) {
        auto* child = new CBox;
        child->m_pParent = level;
        level->m_items = {child};
        level = child;
    }
    Bytes bytes = ArchiveBytes([&](CArchive& ar) { ar << top.get(); });
    LoadBytes(bytes, [](CArchive& ar) { std::unique_ptr<CObject> back(ar.ReadObject(RUNTIME_CLASS(CBox))); });

    // A hostile file nesting boxes a hundred thousand deep is refused, not a stack overflow.
    Bytes hostile = Concat({NewClass("CBox", 2), {0, 0, 0, 0, 1, 0}});
    for (int i = 0; i < 100000; ++i) hostile.insert(hostile.end(), {0x01, 0x80, 0, 0, 0, 0, 1, 0});
    EXPECT_EQ(LoadCause(hostile, [](CArchive& ar) { ar.ReadObject(nullptr); }), CArchiveException::generic);

    // What could not be read back is not written either.
    for (int i = 0; i < 600; ++i) {
        // Continues from the deepest box, giving 1 + 500 + 600 = 1101 levels. Storing must
        // therefore accept 501 levels and refuse 1101.
        auto* child = new CBox;
        level->m_items = {child};
        level = child;
    }
    try {
        ArchiveBytes([&](CArchive& ar) { ar << top.get(); });
        ADD_FAILURE() << "stored an unreadable nesting";
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::generic);
        e->Delete();
    }
}

TEST(Archive, DirectionIsEnforced)
{
    CMemFile file;
    {
        // The inner scope ends this archive before the file is rewound and opened again for
        // loading.
        CArchive ar(&file, CArchive::store);
        LONG l;
        try {
            // The causes name what the archive can do, not what was tried: reading from a storing
            // archive is writeOnly, and writing to a loading one is readOnly.
            ar >> l;
            ADD_FAILURE();
        } catch (CArchiveException* e) {
            EXPECT_EQ(e->m_cause, CArchiveException::writeOnly);
            e->Delete();
        }
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    try {
        ar << LONG(1);
        ADD_FAILURE();
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::readOnly);
        e->Delete();
    }
}
