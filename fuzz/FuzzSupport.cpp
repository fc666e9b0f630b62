/*
 * Prepares the process for the fuzz targets and gives them their shared helpers. Initialise has to
 * run first: it makes the folder that the scratch files and sample pictures go into, starts Qt and
 * installs the process-wide prompter, tool site, filter catalogue and services. A target then
 * takes values from its input through CInput or hands the bytes to a loader, may pass a loaded
 * document to DrawAndRender, and calls Broken when a check fails.
 */
#include "fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <QGuiApplication>
#include <QImage>

#include "effects/ToolHostSite.h"
#include "effects/filters/FilterCatalogue.h"
#include "media/Image.h"
#include "platform/framework/MessageBox.h"
#include "platform/gdi/DC.h"
#include "project/FrelDoc.h"
#include "project/GroupMember.h"
#include "project/Pane.h"
#include "project/RecordClasses.h"
#include "project/services/ProjectServices.h"

namespace fuzz {
namespace {

// Every question gets the answer that changes least, and nobody sees it.
class CSilentPrompter : public IPrompter {
public:
    int Prompt(const CString&, UINT type) override { return CStderrPrompter::CautiousAnswer(type); }
};

// A clip whose file is missing is skipped, as a user would to open the project anyway.
class CSkippingDialogs : public CNullDialogFactory {
public:
    int RunMissingFile(const CString&) override { return kMissingSkip; }
};

CString g_folder;
ToolHostSite g_site;
ToolCallbackDesc g_descriptors[9];

void MakeFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/frel-fuzz-XXXXXX";
    // mkdtemp writes the final name over the X's, so it needs the string's own buffer, and pattern
    // holds the real folder afterwards.
    if (!mkdtemp(pattern.data())) Broken("no scratch folder");
    g_folder = pattern + "/";
    // Exit handlers run in reverse order; registered first in Initialise, this one runs after the
    // application is deleted.
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(g_folder, ec);
    });
}

void WriteSamplePictures()
{
    QImage picture(8, 6, QImage::Format_RGB32);
    // The factors keep each channel within 0..255 for 8 x 6 pixels: at x = 7, y = 5 the colour is
    // (210, 200, 60).
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(30 * x, 40 * y, 200 - 20 * x));
    picture.save(QString::fromStdString(g_folder + "still.png"));
    for (int k = 1; k <= 3; ++k) {
        picture.fill(qRgb(60 * k, 255 - 60 * k, 90));
        picture.save(QString::fromStdString(g_folder + FormatString("pict%04d.bmp", k)));
    }
}
}  // namespace

void Initialise()
{
    static bool done = false;
    if (done) return;
    done = true;
    MakeFolder();
    // Both variables must be set before the application is constructed, since Qt picks its
    // platform plugin there. A value already in the environment wins.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!std::getenv("XDG_DATA_HOME")) setenv("XDG_DATA_HOME", (g_folder + "data").c_str(), 1);
    // QGuiApplication keeps references to argc and argv, so they have to live as long as it does.
    static int argc = 1;
    static char name[] = "frel-fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    // Gone before the leak check, with the font caches it made.
    std::atexit([] { delete app; });
    static CSilentPrompter prompter;
    SetPrompter(&prompter);
    RegisterRecordClasses();

    ToolSitePointers pointers{&g_site, {}};
    for (int i = 0; i < 9; ++i) pointers.descriptors[i] = &g_descriptors[i];
    InitToolSite(pointers);
    static CFilterCatalogue catalogue(&g_site);
    SetFilterCatalogue(&catalogue);
    static CSkippingDialogs dialogs;
    SetProjectServices({nullptr, nullptr, nullptr, nullptr, &dialogs, nullptr, nullptr});
    // The resampler's table lives while an image does.
    static CImage* keep = new CImage(CSize(1, 1));
    (void)keep;
    WriteSamplePictures();
}

ToolHostSite* Site() { return &g_site; }

const CString& Folder() { return g_folder; }

// The data goes to a second name and is renamed over the old file, so a reader still holding the
// old one keeps its content. The inner block closes the stream first; otherwise buffered bytes
// could be missing when the path is used.
CString WriteScratch(const char* name, std::span<const uint8_t> data)
{
    const CString path = g_folder + name;
    const CString temp = path + ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    }
    std::rename(temp.c_str(), path.c_str());
    return path;
}

std::unique_ptr<CImage> SampleImage(int width, int height)
{
    auto image = std::make_unique<CImage>(CSize(width, height));
    for (int y = 0; y < height; ++y) {
        BYTE* row = image->GetRow(y);
        for (int x = 0; x < width; ++x) {
            // The casts wrap modulo 256: at x = 7, y = 0 the first byte is 259 - 256 = 3.
            row[3 * x] = BYTE(37 * x + 11 * y);
            row[3 * x + 1] = BYTE(90 + 13 * y);
            row[3 * x + 2] = BYTE(250 - 17 * x);
        }
    }
    return image;
}

uint8_t CInput::Byte() { return m_at < m_data.size() ? m_data[m_at++] : 0; }

// Least significant byte first, whatever the machine: 01 02 00 00 gives 513. An input that ends
// early fills the upper bytes with 0, so a lone FF gives 255.
int32_t CInput::Int()
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(Byte()) << (8 * i);
    return int32_t(v);
}

CString CInput::Text()
{
    CString text;
    while (m_at < m_data.size()) {
        const char c = char(m_data[m_at++]);
        if (c == '\0') break;
        text += c;
    }
    return text;
}

// Aborts instead of throwing, so that no Refused around the caller can swallow the failure and
// libFuzzer keeps the input as a crash.
void Broken(const char* what)
{
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

void DrawAndRender(CFrelDoc& doc)
{
    QImage canvas(320, 240, QImage::Format_RGB32);
    canvas.fill(Qt::gray);
    CDC dc(&canvas);
    std::vector<CRect> pending;
    const CRect update(0, 0, 320, 240);
    // The strips as a view shows them, from the top and scrolled down, with hits on them.
    for (int firstStrip : {0, 2}) {
        // Each scroll position, clip and frame below has its own Refused, so an exception in one
        // does not keep the others from being tried.
        Refused([&] {
            StripDrawContext ctx;
            ctx.pDC = &dc;
            ctx.clientWidth = 320;
            ctx.update = update;
            ctx.pPending = &pending;
            doc.DrawVideoClips(&ctx, firstStrip);
            doc.DrawSoundClips(&ctx, firstStrip);
            for (CPoint mouse : {CPoint(0, 0), CPoint(160, 100), CPoint(319, 239)})
                for (BOOL video : {TRUE, FALSE}) doc.HitTestClip(doc.PointToTimeStrip(mouse, firstStrip), mouse, video);
        });
    }
    for (const auto* list : {&doc.GetVideoClips(), &doc.GetSoundClips()}) {
        for (CPane* pane : *list) {
            Refused([&] {
                pane->DrawThumbnail(&dc, CSize(40, 30), CRect(0, 0, 80, 30));
                for (int mode = 0; mode < 4; ++mode) pane->DrawLabel(&dc, CRect(0, 0, 120, 20), mode);
            });
        }
    }
    CImage out(CSize(16, 12));
    for (CPane* pane : doc.GetVideoClips()) {
        const int n = pane->GetLength();
        // The division is in whole frames: a clip of 5 frames is asked for times 0, 2 and 4, a
        // clip of 1 frame three times for 0.
        for (double t : {0.0, double(n / 2), double(n) - 1.0}) Refused([&] { pane->GetFrame(t, &out, TRUE); });
    }
}

std::vector<const CRuntimeClass*> ClipRecordClasses()
{
    std::vector<const CRuntimeClass*> classes;
    // The clip record target casts what it creates to CGroupMember without a check, so a class not
    // derived from it must not get into this list.
    for (const CRuntimeClass* cls : RecordClasses())
        if (cls->IsDerivedFrom(RUNTIME_CLASS(CGroupMember))) classes.push_back(cls);
    return classes;
}

// Seeds and targets pick tools by index, so the order matters: a name keeps the place of its first
// use, and filters without a tool take none. Tools A, empty, B, A give A, B, #Insert_Tool; without
// a catalogue only the last remains.
std::vector<CString> ToolNames()
{
    std::vector<CString> names;
    const CFilterCatalogue* catalogue = GetFilterCatalogue();
    for (int i = 0; catalogue && i < catalogue->GetCount(); ++i) {
        const CString& tool = catalogue->GetAt(i)->m_def.m_strTool;
        if (!tool.empty() && std::find(names.begin(), names.end(), tool) == names.end()) names.push_back(tool);
    }
    names.push_back("#Insert_Tool");
    return names;
}

}  // namespace fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Initialise();
    return 0;
}
