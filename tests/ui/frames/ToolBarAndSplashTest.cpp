/*
 * Checks the main window's two toolbars, its interface colours and the splash window, and also the
 * toolbar, splash and cursor pictures by themselves. The window tests start the application with
 * InitInstance() before they touch the frame, send commands by number and read the outcome from
 * the widgets. The picture tests call the drawing functions directly and compare pixels, mostly at
 * scales 1 and 2, where the logical size must stay the same.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <map>
#include <gtest/gtest.h>

#include "app/FrelApp.h"
#include "app/InterfaceColors.h"
#include "platform/framework/ScriptedPrompter.h"
#include "platform/win/Folders.h"
#include "project/services/ProjectServices.h"
#include "res/Strings.h"
#include "res/toolbars/ToolBars.h"
#include "support/EditorFixture.h"
#include "support/QtTestEnvironment.h"
#include "ui/app/WidgetWindows.h"
#include "ui/commands/ActionRegistry.h"
#include "ui/frames/MainFrame.h"
#include "ui/resources/NavigatorBitmap.h"
#include "ui/resources/ProgramCursors.h"
#include "ui/resources/ReBarBitmap.h"
#include "ui/resources/SplashBitmap.h"
#include "ui/resources/ToolBarBitmap.h"
#include "ui/widgets/FrameToolBar.h"
#include "ui/widgets/NavigatorToolBar.h"
#include "ui/widgets/SplashWnd.h"

namespace {

// The tests call InitInstance() themselves, which lets one of them write a setting before the
// program starts.
class MainWindow : public EditorFixture {
protected:
    MainWindow() : EditorFixture(false) {}
};

// Records the key presses a widget receives.
class KeyRecorder : public QObject {
public:
    int keys = 0;
    // Returning false lets the event travel on to the widget; it is only counted.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) ++keys;
        return false;
    }
};

TEST_F(MainWindow, BothToolbarsCarryTheButtonsOfToolbar113)
{
    ASSERT_TRUE(app.InitInstance());
    std::vector<UINT> table;
    ASSERT_TRUE(LoadToolBar(kMainToolBar, table));
    for (int i = 0; i < 2; ++i) {
        CFrameToolBar* bar = Frame().GetToolBar(i);
        // Button for button, separator for separator, sharing the menus' actions.
        const QList<QAction*> actions = bar->actions();
        ASSERT_EQ(size_t(actions.size()), table.size());
        for (size_t k = 0; k < table.size(); ++k) {
            const UINT id = table[k];
            // Zero in the table stands for a separator. The ruler units entry is left out of the
            // button checks because a list lies over it; that pair is checked after the loop.
            if (id == 0) {
                EXPECT_TRUE(actions[k]->isSeparator()) << k;
            } else if (id != kCmdRulerUnitsPlace) {
                EXPECT_EQ(actions[k], Frame().Actions().Find(id)) << id;
                EXPECT_FALSE(actions[k]->icon().isNull()) << id;
                // The same action serves the menus, so its icon must be told not to appear there.
                EXPECT_FALSE(actions[k]->isIconVisibleInMenu()) << id;
                EXPECT_EQ(bar->ButtonFor(id)->width(), i ? 50 : 37) << id;
                EXPECT_GE(bar->ButtonFor(id)->height(), 26) << id;
            }
        }
        // The list lies over a disabled blank button wider than 70 pixels.
        QToolButton* label = bar->TextLabelButton();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->objectName(), "32846");
        EXPECT_FALSE(label->isEnabled());
        EXPECT_GT(label->width(), 70);
        EXPECT_TRUE(label->text().trimmed().isEmpty());
        EXPECT_EQ(bar->RulerUnitsList()->parentWidget(), label->parentWidget());
        EXPECT_EQ(bar->RulerUnitsList()->width(), label->width());
    }
    EXPECT_EQ(Frame().GetToolBar(0)->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_EQ(Frame().GetToolBar(1)->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    // Text labels and tips: the string after the last newline; the status prompt before it.
    QAction* save = Frame().Actions().Find(57603);
    // The toolbar shows iconText, while text() keeps the "&" that marks the menu's access key.
    EXPECT_EQ(save->iconText(), "Save");
    EXPECT_EQ(save->toolTip(), "Save");
    EXPECT_EQ(save->statusTip(), "Save the active project");
    EXPECT_EQ(save->text(), "&Save");
}

TEST_F(MainWindow, TheToolbarCommandsShowOneToolbarAtATime)
{
    // Has to be written before InitInstance(), so that the program starts with the icon toolbar,
    // number 0, in use.
    CProfile::ForFile(CFrelApp::SettingsFileFor(app.m_strProgramPath)).WriteProfileInt("TOOLBAR", "COOL", 0);
    ASSERT_TRUE(app.InitInstance());
    CFrameToolBar* icons = Frame().GetToolBar(0);
    CFrameToolBar* labelled = Frame().GetToolBar(1);
    EXPECT_TRUE(icons->isVisible());
    EXPECT_FALSE(labelled->isVisible());
    ASSERT_TRUE(Run(32914));  // Toolbar off: no band at all
    EXPECT_FALSE(icons->isVisible());
    EXPECT_FALSE(labelled->isVisible());
    // Choosing the labelled bar while the band is off changes only which bar is in use; the next
    // command then shows that one.
    ASSERT_TRUE(Run(32913));  // Text labels while hidden: still none shown
    EXPECT_FALSE(icons->isVisible());
    EXPECT_FALSE(labelled->isVisible());
    ASSERT_TRUE(Run(32914));  // Toolbar on: the one in use, not both
    EXPECT_FALSE(icons->isVisible());
    EXPECT_TRUE(labelled->isVisible());
    EXPECT_EQ(Frame().GetToolBar(), labelled);
    Frame().Actions().UpdateAction(32914);
    EXPECT_TRUE(Frame().Actions().Find(32914)->isChecked());
}

TEST_F(MainWindow, TheLabelledToolbarFits1024PixelsAndFoldsAt600)
{
    ASSERT_TRUE(app.InitInstance());
    CFrameToolBar* bar = Frame().GetToolBar(1);
    // QToolBar's own extension button, found by the name Qt gives it. It appears when the buttons
    // no longer fit.
    auto* extension = bar->findChild<QToolButton*>("qt_toolbar_ext_button");
    ASSERT_NE(extension, nullptr);
    Frame().resize(1024, 700);
    // The toolbar lays itself out through events, so these must run before visibility is asked.
    QApplication::processEvents();
    EXPECT_FALSE(extension->isVisible());
    EXPECT_TRUE(bar->ButtonFor(32844)->isVisible());
    Frame().resize(600, 400);
    QApplication::processEvents();
    EXPECT_EQ(Frame().width(), 600);
    EXPECT_TRUE(extension->isVisible());
    EXPECT_FALSE(bar->ButtonFor(32844)->isVisible());
    // Nothing narrower than the minimum.
    Frame().resize(400, 300);
    EXPECT_EQ(Frame().size(), QSize(600, 400));
}

TEST_F(MainWindow, NewInterfaceColoursRepaintTheBandAndTheMdiArea)
{
    ASSERT_TRUE(app.InitInstance());
    CInterfaceColors& colors = GetInterfaceColors();
    // The colours are shared by the whole program, so a copy is kept to put back for later tests.
    const CInterfaceColors saved = colors;
    colors.m_bAdaptColors = 0;
    // Every entry gets an odd colour first, so that a use of any index but 2 or 9 would show up in
    // the comparisons.
    colors.m_schemeColors.fill(RGB(1, 2, 3));
    colors.m_schemeColors[2] = RGB(10, 200, 30);
    colors.m_schemeColors[9] = RGB(250, 0, 120);
    Frame().ApplyInterfaceColors();
    EXPECT_EQ(Frame().GetMdiArea()->background().color(), QColor(10, 200, 30));
    // Taken before the colours are put back, because grabbing paints the bar anew.
    const QImage band = Frame().GetToolBar()->grab().toImage();
    colors = saved;
    // Top left of the band, above its buttons: white of the background bitmap.
    EXPECT_EQ(band.pixelColor(1, 1), QColor(250, 0, 120));
}

TEST(ToolBarBitmaps, TheMaskColourShowsTheBandAndThe2xFormsAreTwiceAsDense)
{
    // One strip of pictures: how to draw it, the logical size of a cell, how many cells it has and
    // which of them stay blank.
    struct Case {
        const char* name;
        QImage (*draw)(int scale);
        QSize cell;
        size_t count;
        std::vector<size_t> empty;  // the places of controls
    };
    const Case cases[] = {
        {"226", [](int scale) { return DrawToolBarBitmap(false, scale); }, QSize(22, 20), 13, {8}},
        {"219", [](int scale) { return DrawToolBarBitmap(true, scale); }, QSize(22, 20), 13, {8}},
        {"186", DrawNavigatorBitmap, QSize(16, 15), 6, {4, 5}},
    };
    for (const Case& c : cases)
        for (int scale : {1, 2}) {
            const QImage strip = c.draw(scale);
            // Thirteen cells of 22 by 20 make a strip of 286 by 20 pixels, or 572 by 40 at scale
            // 2.
            ASSERT_EQ(strip.size(), QSize(c.cell.width() * int(c.count), c.cell.height()) * scale) << c.name;
            const std::vector<QPixmap> cells = SplitImageStrip(strip, c.cell.width(), kToolBarMaskColor, scale);
            ASSERT_EQ(cells.size(), c.count) << c.name;
            for (size_t i = 0; i < cells.size(); ++i) {
                const QImage cell = cells[i].toImage();
                EXPECT_EQ(cells[i].devicePixelRatio(), scale);
                EXPECT_EQ(cells[i].deviceIndependentSize().toSize(), c.cell);
                int opaque = 0;
                for (int y = 0; y < cell.height(); ++y)
                    for (int x = 0; x < cell.width(); ++x) {
                        // Finds the strip's pixel for this cell: cell 3 at scale 2 begins at 3 *
                        // 22 * 2 = 132, so its x of 5 is column 137.
                        const QRgb source = strip.pixel(int(i) * c.cell.width() * scale + x, y);
                        const bool mask = (source & 0xFFFFFF) == (kToolBarMaskColor & 0xFFFFFF);
                        // Mask pixels must be fully transparent and all others fully opaque, with
                        // nothing in between.
                        EXPECT_EQ(qAlpha(cell.pixel(x, y)), mask ? 0 : 255);
                        opaque += !mask;
                    }
                const bool place = std::find(c.empty.begin(), c.empty.end(), i) != c.empty.end();
                // A cell reserved for a control holds only the mask colour; each other cell must
                // have something drawn in it.
                EXPECT_EQ(opaque > 0, !place) << c.name << " picture " << i;
            }
        }
    EXPECT_NE(DrawToolBarBitmap(true, 1), DrawToolBarBitmap(false, 1));
}

TEST(NavigatorToolBar, TheTimeDisplayStandsOnItsPlaceAfterTheGap)
{
    std::map<UINT, QAction*> actions;
    CNavigatorToolBar bar;
    // The callback makes an action for each id the toolbar asks for and notes it in the map; the
    // bar owns the actions as their parent.
    ASSERT_TRUE(bar.LoadToolBar(kNavigatorToolBar, [&](UINT id) {
        auto* a = new QAction(&bar);
        a->setObjectName(QString::number(id));
        return actions[id] = a;
    }));
    std::vector<UINT> ids;
    // The map sorts by id, so this list shows which ids were asked for, not their order on the
    // bar.
    for (const auto& [id, action] : actions) ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<UINT>{32865, 32866, 32869, 32870}));
    EXPECT_EQ(bar.TimeDisplay(), nullptr);
    bar.AddTimeDisplay();
    // Size and show give the layout its geometry, which the measurements below need.
    bar.resize(400, 30);
    bar.show();
    QLabel* time = bar.TimeDisplay();
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->objectName(), "32867");
    EXPECT_EQ(time->text(), "00:00:00:00");
    EXPECT_EQ(time->frameShape(), QFrame::Box);
    EXPECT_EQ(time->alignment(), Qt::AlignCenter);
    EXPECT_EQ(time->font().family(), "Small Fonts");
    EXPECT_DOUBLE_EQ(time->font().pointSizeF(), 7.2);
    EXPECT_EQ(time->geometry(), QRect(0, 2, 150, 14));
    EXPECT_EQ(time->parentWidget()->width(), 150);
    // The gap: 10 pixels between the last button and the display.
    const QRect select = bar.ButtonFor(32870)->geometry();
    // right() is the last pixel inside, hence the - 1: a button ending at 99 and a display
    // starting at 110 leave 10 free. The layout's spacing is added on both sides of the gap.
    EXPECT_EQ(time->parentWidget()->geometry().left() - select.right() - 1, 10 + 2 * bar.layout()->spacing());
    bar.SetTimeText("0:01:02:03");
    EXPECT_EQ(time->text(), "0:01:02:03");
}

TEST(SplashBitmap, ShowsTheSkyTheFilmStripAndThePlayMarkAtBothRatios)
{
    for (int scale : {1, 2}) {
        const QImage image = DrawSplashBitmap(scale);
        ASSERT_EQ(image.size(), QSize(400, 240) * scale);
        EXPECT_EQ(image.devicePixelRatio(), scale);
        // Takes logical coordinates, so that one set of points serves both scales: (30, 175) reads
        // pixel (60, 350) at scale 2.
        auto at = [&](int x, int y) { return image.pixelColor(x * scale, y * scale); };
        // Dark blue sky, a light perforation and a coloured frame in the film strip,
        // the yellow play mark.
        EXPECT_GT(at(200, 10).blue(), at(200, 10).red() + 30);
        EXPECT_GT(at(10, 156).lightness(), 200);
        EXPECT_EQ(at(30, 175), QColor(70, 120, 200));
        EXPECT_EQ(at(50, 76), QColor(250, 210, 80));
    }
}

TEST(ReBarBitmap, ShowsOnlyItsTwoColours)
{
    const QImage image = MapReBarBitmap(RGB(10, 20, 30), RGB(200, 150, 100));
    int white = 0, black = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y) & 0xFFFFFF;
            white += p == (qRgb(10, 20, 30) & 0xFFFFFF);
            black += p == (qRgb(200, 150, 100) & 0xFFFFFF);
        }
    // If the two counts add up to the whole area, no pixel has a third colour.
    EXPECT_EQ(white + black, image.width() * image.height());
    EXPECT_GT(white, black);
    EXPECT_GT(black, 0);
}

TEST_F(MainWindow, TheSplashClosesOnAKeyThatStillArrives)
{
    ASSERT_TRUE(app.InitInstance());
    CSplashWnd* splash = CSplashWnd::Shown();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->size(), QSize(400, 240));
    // Halving odd sizes may shift a centre by a pixel, so the two centres may differ by 2 in all,
    // across and down together.
    const QPoint off = splash->geometry().center() - Frame().geometry().center();
    EXPECT_LE(off.manhattanLength(), 2);
    auto* timer = splash->findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    // Milliseconds: the start-up splash is up for ten seconds at most if nobody touches anything.
    EXPECT_EQ(timer->interval(), 10000);
    // About while the start-up splash shows does nothing.
    ASSERT_TRUE(Run(57664));
    EXPECT_EQ(CSplashWnd::Shown(), splash);
    EXPECT_TRUE(splash->HasTimer());

    QWidget* target = Frame().GetMdiArea();
    KeyRecorder recorder;
    target->installEventFilter(&recorder);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(target, &key);
    // The press must do both: reach the widget it was meant for and close the splash.
    EXPECT_EQ(recorder.keys, 1);
    EXPECT_EQ(CSplashWnd::Shown(), nullptr);
    target->removeEventFilter(&recorder);
}

TEST_F(MainWindow, AboutShowsTheSplashUntilTheNextMousePress)
{
    ASSERT_TRUE(app.InitInstance());
    // The start-up splash has to go first, since About does nothing while it shows.
    CSplashWnd::Shown()->HideSplashScreen();
    ASSERT_EQ(CSplashWnd::Shown(), nullptr);
    ASSERT_TRUE(Run(57664));
    CSplashWnd* about = CSplashWnd::Shown();
    ASSERT_NE(about, nullptr);
    // Without a timer, only input or a direct call takes this splash away.
    EXPECT_FALSE(about->HasTimer());
    EXPECT_EQ(about->findChild<QTimer*>(), nullptr);
    // Other events leave it; a press anywhere, also outside the client area, closes it.
    QEvent move(QEvent::MouseMove);
    // The return value tells whether the event closed the splash. Only the event's type is filled
    // in here.
    EXPECT_FALSE(CSplashWnd::CloseOnInput(&move));
    EXPECT_EQ(CSplashWnd::Shown(), about);
    QEvent press(QEvent::NonClientAreaMouseButtonPress);
    EXPECT_TRUE(CSplashWnd::CloseOnInput(&press));
    EXPECT_EQ(CSplashWnd::Shown(), nullptr);
}

}

namespace {

TEST(ProgramCursors, ZoomCursorsAtBothRatiosAndTheArrowForAnyOther)
{
    for (qreal dpr : {1.0, 2.0}) {
        const QCursor in = LoadCursorResource(kZoomInCursor, dpr);
        const QCursor out = LoadCursorResource(kZoomOutCursor, dpr);
        ASSERT_EQ(in.shape(), Qt::BitmapCursor);
        EXPECT_EQ(in.pixmap().devicePixelRatio(), dpr);
        // A pixmap's size() counts device pixels, so ratio 2 gives 64 by 64, whereas the hot spot
        // stays in logical ones.
        EXPECT_EQ(in.pixmap().size(), QSize(32, 32) * int(dpr));
        // The hot spot in logical pixels: the lens's centre, not yet drawn on.
        EXPECT_EQ(in.hotSpot(), QPoint(11, 11));
        // The two cursors must differ in their pictures, or zooming in and out would look alike.
        EXPECT_NE(in.pixmap().toImage(), out.pixmap().toImage());
        const QImage image = in.pixmap().toImage();
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        // Three logical pixels above the hot spot; at ratio 2 this reads pixel (22, 16).
        EXPECT_GT(qAlpha(image.pixel(QPoint(11, 8) * int(dpr))), 0);  // the plus
    }
    EXPECT_EQ(LoadCursorResource(1).shape(), Qt::ArrowCursor);
}

}
