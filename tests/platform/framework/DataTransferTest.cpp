/*
 * Checks clipboard formats, the data objects that carry them, file URI lists and the lookup of
 * open documents by serial number. Bytes come from a source or an external reader; a CDataObject
 * is attached to one of them, and GetData pulls the bytes out on request. The counting source
 * records how often it is asked, which lets a test tell a refusal by the data object from one by
 * the source. Registering a name again yields the same number, so the tests can look "TestFormatA"
 * up wherever they need it.
 */
#include <gtest/gtest.h>

#include <new>

#include "platform/framework/DataObject.h"
#include "platform/framework/DataSource.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/UriList.h"

namespace {
TEST(DataTransfer, FormatsTravelUnderTheirMimeTypes)
{
    const CLIPFORMAT a = RegisterClipboardFormat("TestFormatA");
    // Registered formats are numbered from 0xC000 up, clear of predefined ones such as CF_HDROP.
    // Names match without regard to case, and an empty name gets 0.
    EXPECT_GE(a, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormat("testformata"), a);
    EXPECT_NE(RegisterClipboardFormat("TestFormatB"), a);
    EXPECT_EQ(RegisterClipboardFormat(""), 0u);
    // A registered format's MIME type is its lower-cased name behind application/x-, and the
    // lookup back ignores case. An unknown number gives an empty string, and a type without a
    // format gives 0.
    EXPECT_EQ(GetClipboardFormatMimeType(a), "application/x-testformata");
    EXPECT_EQ(GetClipboardFormatMimeType(CF_HDROP), "text/uri-list");
    EXPECT_EQ(GetClipboardFormatMimeType(0xFFFF), "");
    EXPECT_EQ(GetClipboardFormatOfMimeType("Application/X-TestFormatA"), a);
    EXPECT_EQ(GetClipboardFormatOfMimeType("text/uri-list"), CF_HDROP);
    EXPECT_EQ(GetClipboardFormatOfMimeType("text/plain"), 0u);
}

class CCountingSource : public CDataSource {
public:
    CLIPFORMAT format = RegisterClipboardFormat("TestFormatA");
    int renders = 0;
    bool outOfMemory = false;

protected:
    BOOL OnRenderData(CLIPFORMAT f, std::vector<BYTE>& bytes) override
    {
        // Counted before the checks, so refused and failing renders count too.
        ++renders;
        if (outOfMemory) throw std::bad_alloc();
        if (f != format) return FALSE;
        bytes = {1, 2, 3};
        return TRUE;
    }
};

TEST(DataTransfer, SourcesRenderOfferedFormatsOnlyWhenAsked)
{
    CCountingSource source;
    source.DelayRenderData(source.format);
    // A second offer of the same format adds no entry, and the list keeps the order of first
    // offer.
    source.DelayRenderData(source.format);
    source.DelayRenderData(CF_HDROP);
    EXPECT_EQ(source.GetFormats(), (std::vector<CLIPFORMAT>{source.format, CF_HDROP}));
    EXPECT_EQ(source.renders, 0);

    CDataObject data;
    data.AttachSource(&source);
    EXPECT_TRUE(data.IsFromThisProgram());
    std::vector<BYTE> bytes;
    EXPECT_TRUE(data.GetData(source.format, bytes));
    EXPECT_EQ(bytes, (std::vector<BYTE>{1, 2, 3}));
    // Offered but refused, and not offered at all.
    EXPECT_FALSE(data.GetData(CF_HDROP, bytes));
    // The buffer still held {1, 2, 3} from the call before, so this shows that a failed GetData
    // empties it.
    EXPECT_TRUE(bytes.empty());
    // Taken here so that earlier requests don't matter: a format that was not offered must be
    // turned down without calling the source.
    const int renders = source.renders;
    EXPECT_FALSE(data.GetData(RegisterClipboardFormat("TestFormatB"), bytes));
    EXPECT_EQ(source.renders, renders);
    // Memory running out makes the rendering fail.
    source.outOfMemory = true;
    // The bad_alloc leaves OnRenderData as an exception, and GetData has to turn it into a plain
    // failure.
    EXPECT_FALSE(data.GetData(source.format, bytes));
    EXPECT_TRUE(bytes.empty());
}

TEST(DataTransfer, ExternalDataIsReadThroughItsReader)
{
    CDataObject data;
    // The reader ignores its format argument, so the refusal of TestFormatA further down must come
    // from the list given here.
    data.AttachExternal({CF_HDROP}, [](CLIPFORMAT, std::vector<BYTE>& bytes) {
        bytes = {'x'};
        return TRUE;
    });
    EXPECT_FALSE(data.IsFromThisProgram());
    EXPECT_TRUE(data.IsDataAvailable(CF_HDROP));
    EXPECT_FALSE(data.IsDataAvailable(RegisterClipboardFormat("TestFormatA")));
    std::vector<BYTE> bytes;
    EXPECT_TRUE(data.GetData(CF_HDROP, bytes));
    EXPECT_EQ(bytes.size(), 1u);
    EXPECT_FALSE(data.GetData(RegisterClipboardFormat("TestFormatA"), bytes));
    data.Release();
    EXPECT_FALSE(data.IsDataAvailable(CF_HDROP));
}

TEST(DataTransfer, FileListsKeepOnlyLocalAbsolutePaths)
{
    // These cover a space, a percent sign with non-ASCII letters, and the URL delimiters # and ?.
    // Left unescaped, the last path would be cut at the # as if a fragment followed.
    const std::vector<CString> paths{"/media/clip one.avi", "/media/100%/été.wav", "/a#b?c"};
    const CString list = MakeFileUriList(paths);
    EXPECT_EQ(list.substr(0, list.find("\r\n")), "file:///media/clip%20one.avi");
    EXPECT_EQ(ParseFileUriList(list), paths);

    // Accepted are file URLs with an absolute path and an empty, absent or localhost host; the
    // scheme ignores case, and blanks and a carriage return at the ends are trimmed. Left out are
    // other hosts, bare or relative paths, # comment lines, and escapes that are cut short, not
    // hexadecimal or decode to NUL.
    struct Case {
        const char* line;
        const char* path;  // empty: left out
    } const cases[] = {
        {"file:///tmp/a.avi", "/tmp/a.avi"},
        {"FILE://localhost/tmp/a.avi", "/tmp/a.avi"},
        {"file:/tmp/a.avi", "/tmp/a.avi"},
        {"  file:///tmp/a.avi  \r", "/tmp/a.avi"},
        {"file:///tmp/a.avi#frag", "/tmp/a.avi"},
        {"file://server/share/a.avi", ""},
        {"file:a.avi", ""},
        {"a.avi", ""},
        {"/tmp/a.avi", ""},
        {"http://example.com/a.avi", ""},
        {"# file:///tmp/a.avi", ""},
        {"file:///tmp/a%2", ""},
        {"file:///tmp/a%zz", ""},
        {"file:///tmp/a%00b", ""},
        {"file://", ""},
    };
    // A raw NUL or control byte is no part of a URL.
    EXPECT_TRUE(ParseFileUriList(CString("file:///tmp/a\0b.avi", 19)).empty());
    EXPECT_TRUE(ParseFileUriList("file:///tmp/a\x01.avi").empty());
    for (const Case& c : cases) {
        const std::vector<CString> got = ParseFileUriList(c.line);
        if (*c.path) {
            EXPECT_EQ(got, std::vector<CString>{c.path}) << c.line;
        } else {
            EXPECT_TRUE(got.empty()) << c.line;
        }
    }
}

TEST(DataTransfer, OpenDocumentsAreFoundByTheirSerialNumbers)
{
    auto tmpl = std::make_unique<CDocTemplate>(1, "\nDoc", [] { return std::make_unique<CDocument>(); });
    CDocument* a = tmpl->OpenDocumentFile(nullptr, false);
    CDocument* b = tmpl->OpenDocumentFile(nullptr, false);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->GetSerialNumber(), 0u);
    EXPECT_NE(a->GetSerialNumber(), b->GetSerialNumber());
    EXPECT_EQ(CDocTemplate::FindOpenDocument(b->GetSerialNumber()), b);
    EXPECT_EQ(CDocTemplate::FindOpenDocument(0), nullptr);
    // A live document no template holds is not open.
    CDocument loose;
    EXPECT_EQ(CDocTemplate::FindOpenDocument(loose.GetSerialNumber()), nullptr);
    // Saved before the close, so that the lookup does not depend on the document still being
    // there.
    const DWORD serial = a->GetSerialNumber();
    tmpl->CloseDocument(a);
    EXPECT_EQ(CDocTemplate::FindOpenDocument(serial), nullptr);
    const DWORD other = b->GetSerialNumber();
    // Destroying the template takes its remaining documents off the open list, so b is no longer
    // found either.
    tmpl.reset();
    EXPECT_EQ(CDocTemplate::FindOpenDocument(other), nullptr);
}
}
