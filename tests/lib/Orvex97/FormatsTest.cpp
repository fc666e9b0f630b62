/*
 * Checks the list of readable picture formats and the open and save dialogs built on it. The list
 * is fetched by asking for its size first and then filling a buffer of that size with
 * NUL-terminated texts. The dialogs are answered by a scripted chooser, which hands out its
 * prepared replies in order and records each request, so the tests can look at both the returned
 * name and the filter offered.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lib/Orvex97/Orvex97.h"
#include "platform/framework/ScriptedFileChooser.h"

namespace {

std::vector<std::string> FormatTexts()
{
    // A null buffer with size 0 asks for the number of bytes needed, the closing NULs included.
    const int size = Orv_FillReadFormatsInfo(nullptr, 0);
    EXPECT_GT(size, 1);
    // Filled with x so that the two NULs checked below must have been written by the call.
    std::vector<char> buffer(size_t(size), 'x');
    EXPECT_EQ(Orv_FillReadFormatsInfo(buffer.data(), size), size);
    // The texts end with one more NUL after the last one.
    EXPECT_EQ(buffer[size_t(size) - 1], '\0');
    EXPECT_EQ(buffer[size_t(size) - 2], '\0');
    std::vector<std::string> texts;
    // Steps from text to text by length plus one and stops at the empty text formed by the extra
    // NUL.
    for (const char* p = buffer.data(); *p; p += std::strlen(p) + 1) texts.emplace_back(p);
    return texts;
}

TEST(ReadFormats, ListsTheCommonFormatsWithTheirExtensions)
{
    const std::vector<std::string> texts = FormatTexts();
    EXPECT_EQ(texts.front(), "Windows Bitmap (*.bmp;*.dib)");
    std::string joined;
    for (const std::string& t : texts) joined += t + "|";
    for (const char* ext : {".bmp", ".png", ".jpg", ".jpeg", ".gif", ".tif"})
        EXPECT_NE(joined.find(ext), std::string::npos) << ext;
}

TEST(ReadFormats, ATooSmallBufferIsLeftAlone)
{
    const int size = Orv_FillReadFormatsInfo(nullptr, 0);
    std::vector<char> buffer(size_t(size), 'x');
    // One byte short is refused as a whole: the result is 0 and not even the first text is
    // written.
    EXPECT_EQ(Orv_FillReadFormatsInfo(buffer.data(), size - 1), 0);
    EXPECT_EQ(buffer[0], 'x');
    // Null is a size query only together with size 0; with any other size it fails.
    EXPECT_EQ(Orv_FillReadFormatsInfo(nullptr, 10), 0);
}

TEST(SelectFile, OpenDialogOffersTheReadableFormats)
{
    CScriptedFileChooser chooser;
    chooser.Answer("/pictures/a.png");
    chooser.Cancel();

    CString name;
    EXPECT_EQ(Orv_SelectFileToRead(nullptr, name), 1);
    EXPECT_EQ(name, "/pictures/a.png");
    // This call meets the prepared Cancel, returns 0 and must leave the earlier name in place.
    // That name was also passed in, and it turns up as the initial path of the second request.
    EXPECT_EQ(Orv_SelectFileToRead(nullptr, name), 0);
    EXPECT_EQ(name, "/pictures/a.png");

    ASSERT_EQ(chooser.Requests().size(), 2u);
    const FileChooserRequest& r = chooser.Requests()[0];
    EXPECT_FALSE(r.save);
    // rfind with position 0 looks at the very start only, so this is a test for a prefix.
    EXPECT_EQ(r.filter.rfind("All pictures|*.bmp;*.dib;", 0), 0u) << r.filter;
    EXPECT_NE(r.filter.find("|Portable Network Graphics (*.png)|*.png|"), CString::npos);
    EXPECT_EQ(chooser.Requests()[1].initialPath, "/pictures/a.png");
}

TEST(SelectFile, SaveDialogGivesEveryNameAnExtension)
{
    CScriptedFileChooser chooser;
    chooser.Answer("/out/frame");
    chooser.Answer("/out/v1.2/frame.jpg");
    // The dot in the folder v1.2 must not pass for an extension, so .bmp is still added. The reply
    // before it has its own .jpg and is kept unchanged.
    chooser.Answer("/out/v1.2/frame");

    CString name;
    ASSERT_EQ(Orv_SelectFileToWrite(nullptr, ORV_TYPE_RGB24, name), 1);
    EXPECT_EQ(name, "/out/frame.bmp");
    ASSERT_EQ(Orv_SelectFileToWrite(nullptr, ORV_TYPE_RGB24, name), 1);
    EXPECT_EQ(name, "/out/v1.2/frame.jpg");
    ASSERT_EQ(Orv_SelectFileToWrite(nullptr, ORV_TYPE_RGB24, name), 1);
    EXPECT_EQ(name, "/out/v1.2/frame.bmp");
    // The three prepared replies are used up, and the call then reports 0 as for a cancelled
    // dialog.
    EXPECT_EQ(Orv_SelectFileToWrite(nullptr, ORV_TYPE_RGB24, name), 0);

    const FileChooserRequest& r = chooser.Requests()[0];
    EXPECT_TRUE(r.save);
    EXPECT_EQ(r.defaultExt, "bmp");
    // Led by the format of the default extension; no catch-all entry to save as.
    EXPECT_EQ(r.filter.rfind("Windows Bitmap (*.bmp;*.dib)|*.bmp;*.dib|", 0), 0u) << r.filter;
    EXPECT_EQ(r.filter.find("All pictures"), CString::npos);
    EXPECT_NE(r.filter.find("|Portable Network Graphics (*.png)|*.png|"), CString::npos);
    EXPECT_NE(r.filter.find("*.jpg"), CString::npos);
}

}
