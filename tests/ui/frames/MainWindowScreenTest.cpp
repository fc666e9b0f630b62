// The whole window as the editor starts: under Xvfb its screenshot is checked for
// structure (bands, the MDI area's colour, window rectangles), never for glyphs; at
// device pixel ratio 2 its logical geometry is that of ratio 1.
#include <QDir>
#include <array>
#include <sstream>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>

#include "app/InterfaceColors.h"
#include "platform/win/Folders.h"
#include "support/QtTestEnvironment.h"

namespace {

struct Band {
    std::string name;
    int minHeight, maxHeight;
};

struct Fixture {
    std::vector<std::array<std::string, 3>> ini;
    std::map<std::string, QRect> rects;
    std::vector<Band> bands;
    int frames = 0;
};

// Reads one entry per line, chosen by its first word; blank lines and unknown words are passed
// over. A file that can't be opened yields an empty Fixture, not an error. For example, "rect mdi
// 0 60 1024 600" is kept as QRect(0, 60, 1024, 600) under "mdi".
Fixture ReadFixture(const std::string& path)
{
    Fixture f;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "ini") {
            // Section, key and value are split at white space, so a value can't contain a blank.
            std::array<std::string, 3> e;
            words >> e[0] >> e[1] >> e[2];
            f.ini.push_back(e);
        } else if (kind == "rect") {
            std::string name;
            int x, y, w, h;
            words >> name >> x >> y >> w >> h;
            f.rects[name] = QRect(x, y, w, h);
        } else if (kind == "band") {
            Band b;
            words >> b.name >> b.minHeight >> b.maxHeight;
            f.bands.push_back(b);
        } else if (kind == "frames") {
            words >> f.frames;
        }
    }
    return f;
}

// What the capture program wrote: named rectangles and values.
struct Capture {
    // A multimap, because several windows may carry the same name; entries with equal names stay
    // in the order they were written, and the comparison of two captures relies on that.
    std::multimap<std::string, QRect> rects;
    std::map<std::string, std::vector<double>> values;
    QImage shot;
    // Gives the first rectangle of that name, or a null one when there is none, so a missing name
    // fails a comparison instead of stopping the test program.
    QRect Rect(const std::string& name) const
    {
        auto it = rects.find(name);
        return it == rects.end() ? QRect() : it->second;
    }
};

// The default is relative, so without the variable the tests must run from the folder that holds
// tests/fixtures.
std::string Fixtures() { return std::getenv("FREL_FIXTURES") ? std::getenv("FREL_FIXTURES") : "tests/fixtures"; }

QString CaptureProgram()
{
    const CString self = GetProgramPath();
    // The capture program is looked for beside this test program: "/build/bin/tests" gives
    // "/build/bin/frel_window_capture". Without a slash, rfind returns npos, npos + 1 wraps to 0,
    // and the bare name remains.
    return QString::fromStdString(self.substr(0, self.rfind('/') + 1) + "frel_window_capture");
}

// Starts the capture program in a data folder of its own with the fixture's settings.
bool RunCapture(const std::string& name, const Fixture& fixture, const QString& platform, bool xvfb,
                const QString& scale, Capture& capture)
{
    // Each run has its own name and starts from an emptied folder, so no settings or pictures of
    // an earlier run can be mistaken for this one's.
    const std::string home = GetDataFolder() + name;
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home + "/Frel30");
    {
        // The inner block closes the stream, which writes the settings out before the capture
        // program is started.
        std::ofstream ini(home + "/Frel30/Frel30.INI");
        std::string section;
        for (const auto& [s, key, value] : fixture.ini) {
            // A header is written only when the section differs from the line before, and the
            // assignment inside the output remembers it. Entries of one section should therefore
            // stand together in the fixture, or the header is repeated.
            if (s != section) ini << '[' << (section = s) << "]\n";
            ini << key << '=' << value << '\n';
        }
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", QString::fromStdString(home));
    env.insert("QT_QPA_PLATFORM", platform);
    env.insert("SDL_AUDIODRIVER", "dummy");
    // The X libraries keep allocations of their own to the end.
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    if (!scale.isEmpty()) env.insert("QT_SCALE_FACTOR", scale);
    const QString prefix = QString::fromStdString(home + "/shot");
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // With -a xvfb-run picks a free display number, so runs side by side don't collide. The screen
    // size given here is the one the screenshot is checked against.
    if (xvfb)
        process.start("xvfb-run", {"-a", "-s", "-screen 0 1024x768x24", CaptureProgram(), prefix});
    else
        process.start(CaptureProgram(), {prefix});
    // The wait ends after 100 seconds and also fails if the program never started. The exit status
    // is asked before the exit code, since the code means something only after a normal exit.
    if (!process.waitForFinished(100000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << "capture failed: " << process.exitCode();
        process.kill();
        return false;
    }
    std::ifstream in((prefix + ".txt").toStdString());
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        std::vector<double> v;
        // Reads numbers until the first word that isn't one or the end of the line.
        for (double d; words >> d;) v.push_back(d);
        // The count of numbers decides the kind: four make a rectangle, as in "menu 0 0 1024 20",
        // and any other count a list of values, as in "icon 22 20". "dpr" is a value whatever its
        // count.
        if (v.size() == 4 && key != "dpr")
            capture.rects.emplace(key, QRect(int(v[0]), int(v[1]), int(v[2]), int(v[3])));
        else
            capture.values[key] = v;
    }
    capture.shot = QImage(prefix + ".png");
    return !capture.rects.empty();
}

// COLORREF keeps red in its lowest byte, QRgb keeps blue there: 0x1EC80A comes out as red 10,
// green 200, blue 30.
QRgb Rgb(COLORREF c) { return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
// The alpha byte is masked away, so only the colours count.
bool Same(QRgb a, QRgb b) { return (a & 0xFFFFFF) == (b & 0xFFFFFF); }

// The layout every run must show: the fixture's rectangles and bands, the project's
// windows in the MDI area.
void ExpectLayout(const Capture& c, const Fixture& f)
{
    for (const auto& [name, rect] : f.rects) EXPECT_EQ(c.Rect(name), rect) << name;
    const QRect main = c.Rect("main");
    // The bands must stack without gap or overlap, in the fixture's order. QRect::bottom() is the
    // last row inside, so a band at top 0 with height 20 ends at 19 and the next must begin at 20.
    int top = main.top();
    for (const Band& band : f.bands) {
        const QRect r = c.Rect(band.name);
        EXPECT_EQ(r.left(), main.left()) << band.name;
        EXPECT_EQ(r.width(), main.width()) << band.name;
        EXPECT_EQ(r.top(), top) << band.name;
        EXPECT_GE(r.height(), band.minHeight) << band.name;
        EXPECT_LE(r.height(), band.maxHeight) << band.name;
        top = r.bottom() + 1;
    }
    // The last band has to end exactly where the main window ends.
    EXPECT_EQ(top, main.bottom() + 1);
    // Both kinds of window are counted together against the fixture's one number.
    int frames = 0;
    for (const char* section : {"CONSTRUCTION", "PROJECT"})
        for (auto [it, end] = c.rects.equal_range(section); it != end; ++it, ++frames) {
            EXPECT_FALSE(it->second.isEmpty());
            EXPECT_TRUE(c.Rect("mdi").contains(it->second)) << section;
        }
    EXPECT_EQ(frames, f.frames);
}

TEST(MainWindowScreen, UnderXvfbTheScreenShowsTheBandsTheMdiAreaAndTheWindows)
{
    if (QStandardPaths::findExecutable("xvfb-run").isEmpty()) GTEST_SKIP() << "xvfb-run is not installed";
    const Fixture fixture = ReadFixture(Fixtures() + "/mainwindow-1024x768.txt");
    Capture c;
    ASSERT_TRUE(RunCapture("xvfb", fixture, "xcb", true, QString(), c));
    ExpectLayout(c, fixture);
    const QImage& shot = c.shot;
    // An assertion that stops the test, since every pixel read below takes logical window
    // coordinates as positions in this picture.
    ASSERT_EQ(shot.size(), QSize(1024, 768));

    std::vector<QRect> windows;
    for (const auto& [name, rect] : c.rects)
        if (name == "CONSTRUCTION" || name == "PROJECT" || name.ends_with("_WND")) windows.push_back(rect);
    auto covered = [&](QPoint p) {
        for (const QRect& w : windows)
            if (w.contains(p)) return true;
        return false;
    };

    // The MDI area shows interface colour 2 wherever no window lies.
    const QRgb background = Rgb(GetInterfaceColor(2));
    const QRect mdi = c.Rect("mdi");
    int checked = 0;
    // Samples every seventh pixel both ways, about one in 49, which keeps the check quick over a
    // large area.
    for (int y = mdi.top(); y <= mdi.bottom(); y += 7)
        for (int x = mdi.left(); x <= mdi.right(); x += 7)
            if (!covered(QPoint(x, y))) {
                ++checked;
                ASSERT_TRUE(Same(shot.pixel(x, y), background)) << x << "," << y;
            }
    // Guards against an empty check: if windows covered nearly everything, the loop above would
    // pass without testing anything.
    EXPECT_GT(checked, 1000);

    // Each window's rectangle: just inside its corners it differs from the background,
    // just outside its edges (where nothing else lies) it is the background.
    for (const QRect& w : windows) {
        const QRect inner = w.adjusted(3, 3, -3, -3);  // title bars may round their corners
        for (QPoint corner : {inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight()})
            EXPECT_FALSE(Same(shot.pixel(corner), background)) << corner.x() << "," << corner.y();
        // Points one pixel beyond each of the four edges, every five pixels along them.
        std::vector<QPoint> outside;
        for (int x = w.left(); x <= w.right(); x += 5)
            outside.insert(outside.end(), {{x, w.top() - 1}, {x, w.bottom() + 1}});
        for (int y = w.top(); y <= w.bottom(); y += 5)
            outside.insert(outside.end(), {{w.left() - 1, y}, {w.right() + 1, y}});
        // Points outside the MDI area or under another window say nothing about this edge and are
        // skipped.
        for (QPoint p : outside)
            if (mdi.contains(p) && !covered(p)) {
                EXPECT_TRUE(Same(shot.pixel(p), background)) << p.x() << "," << p.y();
            }
    }

    // The toolbar band beyond its last button shows its background in interface
    // colours 9 and 12, both.
    const QRect bar = c.Rect("toolbar");
    // at() throws when the capture wrote no such number, which fails the test; the assertion after
    // it makes sure columns remain to look at.
    const int end = int(c.values["toolbarend"].at(0));
    ASSERT_LT(end + 8, bar.right());
    const QRgb white = Rgb(GetInterfaceColor(9)), black = Rgb(GetInterfaceColor(12));
    int whites = 0, blacks = 0;
    for (int y = bar.top(); y <= bar.bottom(); ++y)
        for (int x = end + 4; x <= bar.right(); ++x) {
            const QRgb p = shot.pixel(x, y);
            whites += Same(p, white);
            blacks += Same(p, black);
            // A pixel of any third colour ends the test at once, so the two counts cover the whole
            // area.
            ASSERT_TRUE(Same(p, white) || Same(p, black)) << x << "," << y;
        }
    EXPECT_GT(whites, blacks);
    EXPECT_GT(blacks, 0);

    // The menu band and the status bar, right of their texts: one colour each, not
    // the MDI area's.
    for (const char* name : {"menu", "status"}) {
        const QRect r = c.Rect(name);
        const QRgb first = shot.pixel(r.right() - 40, r.center().y());
        EXPECT_FALSE(Same(first, background)) << name;
        for (int x = r.right() - 40; x < r.right() - 20; ++x)
            EXPECT_TRUE(Same(shot.pixel(x, r.center().y()), first)) << name;
    }
}

TEST(MainWindowScreen, AtPixelRatio2TheLogicalGeometryIsThatOfRatio1)
{
    const Fixture fixture = ReadFixture(Fixtures() + "/mainwindow-1024x768.txt");
    // The child inherits the working directory, so a relative fixture path still leads to the
    // screen descriptions.
    const QString screens = "offscreen:configfile=" + QString::fromStdString(Fixtures());
    Capture one, two;
    ASSERT_TRUE(RunCapture("dpr1", fixture, screens + "/offscreen.json", false, QString(), one));
    ASSERT_TRUE(RunCapture("dpr2", fixture, screens + "/offscreen-2x.json", false, "2", two));
    ExpectLayout(one, fixture);
    EXPECT_EQ(one.values["dpr"], std::vector<double>{1});
    EXPECT_EQ(two.values["dpr"], std::vector<double>{2});
    // Must stop the test when the sizes differ, because the loop advances both iterators but looks
    // only for the end of the first.
    ASSERT_EQ(one.rects.size(), two.rects.size());
    for (auto a = one.rects.begin(), b = two.rects.begin(); a != one.rects.end(); ++a, ++b) {
        EXPECT_EQ(a->first, b->first);
        EXPECT_EQ(a->second, b->second) << a->first;
    }
    // The pictures come in their 2x forms, not scaled up.
    EXPECT_EQ(one.values["icon"], (std::vector<double>{22, 20}));
    EXPECT_EQ(two.values["icon"], (std::vector<double>{44, 40}));
    EXPECT_EQ(one.values["splash"], (std::vector<double>{400, 240}));
    EXPECT_EQ(two.values["splash"], (std::vector<double>{800, 480}));
    EXPECT_EQ(two.shot.size(), QSize(2048, 1536));
}

}
