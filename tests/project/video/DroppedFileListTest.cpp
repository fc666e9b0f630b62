/*
 * Drops a list of three entries on a document and checks that just the local file becomes a
 * visible clip at the drop point, with a single undo step added.
 */
#include <gtest/gtest.h>

#include "platform/framework/DataObject.h"
#include "platform/framework/UriList.h"
#include "project/ClipPayloads.h"
#include "project/FrelDoc.h"
#include "project/Pane.h"
#include "project/video/VideoClipsSupport.h"

namespace {
TEST(DroppedFileList, OnlyTheLocalFileOfAnUriListIsInsertedAsOneUndoStep)
{
    CScriptedMainFrameServices frame;
    CApplicationState app;
    CProjectServicesScope scope({&frame, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &app});
    app.m_insertPreferences.useAutoInsert = 0;
    PictureFolder folder;
    const CString picture = folder.Write("dropped picture.bmp", 8, 4, RGB(10, 20, 30));
    // The web address and the bare file name must both be passed over; only the file URI names a
    // local file.
    const CString list = MakeFileUriList({picture}) + "http://example.com/remote.bmp\r\ndropped picture.bmp\r\n";
    CDataObject data;
    // The callback holds the list by reference, so the list has to outlive the data object.
    data.AttachExternal({CF_HDROP}, [&list](CLIPFORMAT, std::vector<BYTE>& bytes) {
        bytes.assign(list.begin(), list.end());
        return TRUE;
    });

    CFrelDoc doc(0);
    doc.RecordChange();
    // Counted after the first recorded state, so the difference is the insertion's alone.
    const int undos = doc.GetUndoManager().GetUndoCount();
    const CPoint at(25, 0);
    doc.InsertDroppedFiles(GetDroppedFiles(data), &at, TRUE);
    ASSERT_EQ(doc.GetVideoClips().size(), 1u);
    const CPane* clip = doc.GetVideoClips()[0];
    EXPECT_EQ(clip->GetFilePath(), picture);
    EXPECT_EQ(CPoint(clip->GetStart(), clip->GetStrip()), at);
    EXPECT_TRUE(clip->IsVisible());
    EXPECT_EQ(doc.GetUndoManager().GetUndoCount(), undos + 1);
}
}
