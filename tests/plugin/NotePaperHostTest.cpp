// The plug-in as the program runs it: loaded by the host from the program folder, rendered
// through the bridge on a frame, its settings kept in the program's settings file.
#include "effects/ToolHostBridge.h"
#include "effects/ToolHostSite.h"
#include "platform/win/Profile.h"
#include "plugin/NotePaperRow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

ToolHostSite g_site;
ToolCallbackDesc g_descriptors[9];

ToolHostSite* Site()
{
    static const bool ready = [] {
        ToolSitePointers p{&g_site, {}};
        for (int i = 0; i < 9; ++i)
            p.descriptors[i] = &g_descriptors[i];
        InitToolSite(p);
        return true;
    }();
    (void)ready;
    return &g_site;
}

struct Frame {
    BITMAPINFOHEADER header{};
    std::vector<BYTE> bits;
    int stride = 0;
    Frame(int w, int h)
    {
        header.biSize = 40;
        header.biWidth = w;
        header.biHeight = h;
        header.biPlanes = 1;
        header.biBitCount = 24;
        stride = int(DibStride24(w));
        header.biSizeImage = DWORD(stride * h);
        bits.assign(size_t(stride) * size_t(h), 0);
    }
    BYTE* Pixel(int x, int y) { return bits.data() + size_t(y) * size_t(stride) + size_t(x) * 3; }
};

// Renders `values` on the frame through the bridge, as the "Note paper" filter does.
bool Render(Frame& frame, const char* values)
{
    WA* wa = DibToImageBuffer(&frame.header, frame.bits.data(), TRUE);
    if (!wa)
        return false;
    const BOOL ok = RunTool(Site(), "zu_NotePaper", wa, values, "%d,%d,%d", nullptr);
    const BOOL back = ok && ImageBufferToDib(wa, &frame.header, frame.bits.data());
    ReleaseWA(wa);
    return ok && back;
}

TEST(NotePaperHost, RendersRowsAsTheRowWorkerComputesThemAndKeepsItsSettings)
{
    const int liveBefore = WA::LiveCount();
    Frame frame(9, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 9; ++x)
            for (int c = 0; c < 3; ++c)
                frame.Pixel(x, y)[c] = BYTE((x < 4 ? 50 : 200) - y * 10 + c * 5);
    Frame source = frame;
    ASSERT_TRUE(Render(frame, "32,3,0")) << GetToolLastError();

    // Row r from source rows r and r + 1; the last row alone.
    CNotePaperRand rand; // grain 0: the noise is 0 whatever the sequence stands at
    std::vector<DWORD> row(9);
    for (int y = 0; y < 4; ++y) {
        const NotePaperSourceRow cur{source.Pixel(0, y), 9};
        const NotePaperSourceRow next{y + 1 < 4 ? source.Pixel(0, y + 1) : nullptr, 9};
        NotePaperRowRgb(cur, next, 9, {32, 3, 0}, row.data(), rand);
        for (int x = 0; x < 9; ++x) {
            const BYTE g = BYTE(row[size_t(x)]);
            const BYTE* p = frame.Pixel(x, y);
            EXPECT_TRUE(p[0] == g && p[1] == g && p[2] == g) << x << "," << y << ": " << int(p[0]) << " not " << int(g);
        }
    }
    EXPECT_EQ(frame.Pixel(8, 3)[0], 200 - 30 + 10) << "last row: its largest channel";

    CProfile& ini = CProfile::ForFile(ToolSiteProfilePath());
    EXPECT_EQ(ini.GetProfileInt("NotePaper", "Level", -1), 32);
    EXPECT_EQ(ini.GetProfileInt("NotePaper", "Relief", -1), 3);
    EXPECT_EQ(ini.GetProfileInt("NotePaper", "Grain", -1), 0);
    EXPECT_EQ(WA::LiveCount(), liveBefore);
}

TEST(NotePaperHost, StartsFromTheStoredSettings)
{
    // A stored level below 2 starts as 2; an empty value string then leaves the settings alone.
    CProfile& ini = CProfile::ForFile(ToolSiteProfilePath());
    ASSERT_TRUE(ini.WriteProfileInt("NotePaper", "Level", 1));
    ASSERT_TRUE(ini.WriteProfileInt("NotePaper", "Relief", 5));
    ASSERT_TRUE(ini.WriteProfileInt("NotePaper", "Grain", 40));
    Frame frame(4, 2);
    ASSERT_TRUE(Render(frame, ""));
    EXPECT_EQ(ini.GetProfileInt("NotePaper", "Level", -1), 2);
    EXPECT_EQ(ini.GetProfileInt("NotePaper", "Relief", -1), 5);
    EXPECT_EQ(ini.GetProfileInt("NotePaper", "Grain", -1), 40);
}

} // namespace
