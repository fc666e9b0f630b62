#include <gtest/gtest.h>

#include <cstring>

#include "effects/ToolHostBridge.h"
#include "effects/ToolHostSite.h"
#include "platform/win/Profile.h"

namespace {

// The note-paper plug-in, loaded by the host from the program folder, run as the program's
// filter runs it.
TEST(NotePaperRun, RowsComeBackThroughTheHostAndTheSettingsAreStored)
{
    ToolHostSite site{};
    ToolCallbackDesc desc[9]{};
    ToolSitePointers p{&site, {}};
    for (int i = 0; i < 9; ++i) p.descriptors[i] = &desc[i];
    InitToolSite(p);
    if ((QvGetRegToolIDNumber(&site, "zu_NotePaper") & 0xFFFF) == 0) GTEST_SKIP() << "Kesh32.zpl not built";

    const int live = WA::LiveCount();
    WA* image = new WA(WA_KIND_RGB, 16, 4, nullptr);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 16; ++x) {
            BYTE* px = image->m_pBits + y * image->m_nRowBytes + 3 * x;
            px[0] = 90, px[1] = 100, px[2] = 110; // brightness 100, largest channel 110
        }
    ASSERT_TRUE(RunTool(&site, "zu_NotePaper", image, "16,7,0", "%d,%d,%d", nullptr)) << GetToolLastError();
    // Level 16: s = 15, q = (115 / 15 * 15) / 2 = 52, tone 179; no ink on a flat picture.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 16; ++x)
            for (int c = 0; c < 3; ++c) EXPECT_EQ(image->m_pBits[y * image->m_nRowBytes + 3 * x + c], 179) << x << "," << y;
    for (int x = 0; x < 16; ++x) EXPECT_EQ(image->m_pBits[3 * image->m_nRowBytes + 3 * x], 110) << "last row: largest channel";
    ReleaseWA(image);
    EXPECT_EQ(WA::LiveCount(), live);

    CProfile& ini = CProfile::ForFile(ToolSiteProfilePath());
    EXPECT_EQ(ini.GetProfileInt("NotePaper", "Level", -1), 16);
    EXPECT_EQ(ini.GetProfileInt("NotePaper", "Relief", -1), 7);
    EXPECT_EQ(ini.GetProfileInt("NotePaper", "Grain", -1), 0);
}

} // namespace
