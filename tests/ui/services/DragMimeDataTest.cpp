/*
 * Checks drag data in both directions: a source wrapped as MIME data renders only when its bytes
 * are asked for, and MIME data attached to a data object is read back by clipboard format. The
 * first test attaches a drag that carries its own source, the second plain MIME data without one.
 */
#include <gtest/gtest.h>

#include "ui/services/DragMimeData.h"

namespace {
class CCountingSource : public CDataSource {
public:
    CLIPFORMAT format = RegisterClipboardFormat("TestDragFormat");
    int renders = 0;

protected:
    BOOL OnRenderData(CLIPFORMAT f, std::vector<BYTE>& bytes) override
    {
        ++renders;
        if (f != format) return FALSE;
        bytes = {4, 0, 0, 0};
        return TRUE;
    }
};

TEST(DragMimeData, TheProgramsOwnDragKeepsItsSource)
{
    // The raw pointer is taken before the move, so the test can still read the render count once
    // the MIME object owns the source.
    auto owned = std::make_unique<CCountingSource>();
    CCountingSource* source = owned.get();
    source->DelayRenderData(source->format);
    CDragMimeData mime(std::move(owned));
    EXPECT_EQ(mime.formats(), QStringList{"application/x-testdragformat"});
    EXPECT_TRUE(mime.hasFormat("application/x-testdragformat"));
    EXPECT_FALSE(mime.hasFormat("text/uri-list"));
    EXPECT_EQ(source->renders, 0);
    // The explicit length keeps the three zero bytes, at which a plain C string would end.
    EXPECT_EQ(mime.data("application/x-testdragformat"), QByteArray("\x04\0\0\0", 4));

    CDataObject data;
    AttachMimeData(data, &mime);
    EXPECT_TRUE(data.IsFromThisProgram());
    std::vector<BYTE> bytes;
    EXPECT_TRUE(data.GetData(source->format, bytes));
    EXPECT_EQ(bytes.size(), 4u);
}

TEST(DragMimeData, OtherProgramsDataIsReadByFormat)
{
    const CLIPFORMAT format = RegisterClipboardFormat("TestDragFormat");
    QMimeData mime;
    mime.setData("application/x-testdragformat", QByteArray("\x04\0\0\0", 4));
    mime.setData("text/uri-list", "file:///tmp/a.avi\r\n");
    mime.setData("text/plain", "hello");
    CDataObject data;
    AttachMimeData(data, &mime);
    EXPECT_FALSE(data.IsFromThisProgram());
    EXPECT_TRUE(data.IsDataAvailable(format));
    // Three MIME types were set but two formats come out: the plain text adds none.
    EXPECT_EQ(data.GetFormats().size(), 2u);
    std::vector<BYTE> bytes;
    EXPECT_TRUE(data.GetData(CF_HDROP, bytes));
    EXPECT_EQ(CString(bytes.begin(), bytes.end()), "file:///tmp/a.avi\r\n");
}
}
