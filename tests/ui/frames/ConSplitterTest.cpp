/*
 * Checks a splitter of two rows whose lower one can be collapsed to a strip and brought back.
 * Collapsing saves the row's height and disables the handle; expanding restores that height, or
 * half the client height when the saved one no longer fits. The helper reads both rows as sizes of
 * the live widget.
 */
#include <QApplication>
#include <QSplitterHandle>
#include <gtest/gtest.h>

#include "support/QtTestEnvironment.h"
#include "ui/frames/ConSplitter.h"

namespace {
struct Splitter {
    explicit Splitter(int height)
    {
        splitter.addWidget(new QWidget);
        splitter.addWidget(new QWidget);
        splitter.resize(300, height);
        splitter.show();
        // Pending events are run so that the layout is settled before the sizes are read and set.
        QApplication::processEvents();
        // The second row takes the remainder, so an odd height loses no pixel.
        splitter.setSizes({Client() / 2, Client() - Client() / 2});
    }
    // The handle's thickness belongs to neither row, so it is left out of the height they share.
    int Client() const { return splitter.contentsRect().height() - splitter.handleWidth(); }
    int Sound() const { return splitter.sizes()[1]; }
    int Video() const { return splitter.sizes()[0]; }
    CConSplitter splitter;
};
}

TEST(ConSplitter, CollapsingKeepsAScrollBarAndExpandingGivesTheHeightBack)
{
    struct Case {
        int height;         // the splitter when the row is collapsed
        int soundBefore;    // row 1 before collapsing
        int resizeTo;       // the splitter before expanding
        int soundAfter;     // row 1 once expanded (-1: half the client height)
    };
    // In the last case the saved 300 can't fit in a splitter 200 high, so half the client height
    // is used.
    for (const Case& c : {Case{400, 150, 400, 150}, Case{400, 150, 600, 150}, Case{400, 300, 200, -1}}) {
        Splitter s(c.height);
        s.splitter.setSizes({s.Client() - c.soundBefore, c.soundBefore});
        ASSERT_EQ(s.Sound(), c.soundBefore);
        s.splitter.ShowSoundRow(false);
        const int e = s.splitter.CollapsedHeight();
        EXPECT_EQ(s.Sound(), e) << c.height;
        EXPECT_EQ(s.Video(), s.Client() - e);
        EXPECT_FALSE(s.splitter.handle(1)->isEnabled());
        EXPECT_EQ(s.splitter.GetSavedSoundHeight(), c.soundBefore);
        // Resized while hidden: still collapsed.
        s.splitter.resize(300, c.resizeTo);
        QApplication::processEvents();
        EXPECT_EQ(s.Sound(), e) << c.resizeTo;
        s.splitter.ShowSoundRow(true);
        const int expected = c.soundAfter < 0 ? s.Client() / 2 : c.soundAfter;
        EXPECT_EQ(s.Sound(), expected) << c.resizeTo;
        EXPECT_EQ(s.Video(), s.Client() - expected);
        EXPECT_TRUE(s.splitter.handle(1)->isEnabled());
    }
}

TEST(ConSplitter, ShowingAShownRowChangesNothing)
{
    Splitter s(400);
    const QList<int> before = s.splitter.sizes();
    s.splitter.ShowSoundRow(true);
    EXPECT_EQ(s.splitter.sizes(), before);
    EXPECT_TRUE(s.splitter.IsSoundRowShown());
    s.splitter.ShowSoundRow(false);
    const QList<int> collapsed = s.splitter.sizes();
    // Collapsing twice must not save the strip's height over the real one.
    s.splitter.ShowSoundRow(false);
    EXPECT_EQ(s.splitter.sizes(), collapsed);
    EXPECT_EQ(s.splitter.GetSavedSoundHeight(), before[1]);
}
