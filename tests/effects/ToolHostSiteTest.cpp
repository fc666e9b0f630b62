/*
 * Fills a tool host site and its nine callback tables, then calls the services as a tool would,
 * through table entries cast back to function types. The fixture builds the site anew for each
 * test. The windows, the prompter and the settings file are reached through program-wide functions
 * instead, so a test installs its fake before the calls and takes it out again at the end.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "effects/ToolHostSite.h"
#include "platform/framework/ScriptedPrompter.h"
#include "platform/win/Profile.h"

namespace {

class ToolHostSiteTest : public ::testing::Test {
protected:
    ToolHostSiteTest()
    {
        ToolSitePointers p{&site, {}};
        for (int i = 0; i < 9; ++i) p.descriptors[i] = &desc[i];
        // Dirties the name first, so that the empty name checked later is the work of InitToolSite
        // and not of the zero initialisation of site.
        std::memset(site.name, 'x', sizeof site.name);
        InitToolSite(p);
    }
    template <class F>
    F Entry(int table, int entry)
    {
        // Tables are numbered from 1 and entries from 0, so Entry(7, 0) reads the first slot of
        // tables[6]. The cast checks nothing: F must match the signature of the stored function.
        return reinterpret_cast<F>(site.tables[table - 1]->table[entry]);
    }
    ToolHostSite site{};
    // The site points into this array after InitToolSite, so the two must live equally long.
    ToolCallbackDesc desc[9]{};
};

TEST_F(ToolHostSiteTest, TablesHaveTheirSizesAndTheSiteIsFresh)
{
    EXPECT_EQ(site.version, 1);
    EXPECT_EQ(site.name[0], '\0');
    const int counts[9] = {10, 16, 28, 5, 13, 14, 2, 3, 8};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(site.tables[i], &desc[i]);
        EXPECT_EQ(desc[i].count, counts[i]);
        EXPECT_EQ(desc[i].version, 1);
        EXPECT_EQ(desc[i].reserved, 0u);
    }
}

TEST_F(ToolHostSiteTest, ApplicationNameIsCutToTheBuffer)
{
    auto name = Entry<SiteAppNameFn>(1, 0);
    char buffer[32];
    std::memset(buffer, '#', sizeof buffer);
    // The result counts the terminator: 5 bytes hold "Frel" and a zero, and the whole
    // ten-character name gives 11.
    EXPECT_EQ(name(&site, buffer, 5), 5);
    EXPECT_STREQ(buffer, "Frel");
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(name(&site, buffer, 0), 0);
    EXPECT_EQ(buffer[0], '#');
    EXPECT_EQ(name(&site, buffer, 32), 11);
    EXPECT_STREQ(buffer, "Frel v.3.0");
}

class CWindows : public IToolSiteWindows {
public:
    void* InstanceHandle() override { return &instance; }
    void* MainWindow() override { return &main; }
    void* ActiveWindow() override { return active; }
    void* ActiveChildWindow() override { return nullptr; }
    BOOL UpdateWindow(void* w) override { return w == &main; }
    BOOL InvalidateRect(void*, const void*) override { return TRUE; }
    BOOL InvalidateRgn(void*, const void*) override { return TRUE; }
    // Only the addresses matter; they serve as distinct window handles.
    int instance = 0, main = 0, other = 0;
    void* active = nullptr;
};

TEST_F(ToolHostSiteTest, ActiveWindowFallsBackToTheMainWindow)
{
    auto active = Entry<SiteHandleFn>(1, 3);
    EXPECT_EQ(active(&site), nullptr) << "no windows installed";
    CWindows w;
    SetToolSiteWindows(&w);
    EXPECT_EQ(active(&site), &w.main);
    w.active = &w.other;
    EXPECT_EQ(active(&site), &w.other);
    EXPECT_EQ(Entry<SiteHandleFn>(1, 2)(&site), &w.main);
    EXPECT_EQ(Entry<int (*)(ToolHostSite*, void*)>(5, 3)(&site, &w.main), TRUE);
    // The fake is a local, so its pointer must not stay installed past this test.
    SetToolSiteWindows(nullptr);
}

TEST_F(ToolHostSiteTest, MessageBoxShowsTheTextWithOk)
{
    CScriptedPrompter prompter;
    SetPrompter(&prompter);
    prompter.Answer(IDOK);
    EXPECT_EQ(Entry<SiteMessageBoxFn>(7, 0)(&site, nullptr, "Insert fragment", "caption", 0, 0), IDOK);
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(prompter.Messages()[0].text, "Insert fragment");
    EXPECT_EQ(prompter.Messages()[0].type, MB_OK);
    SetPrompter(nullptr);

    // Nonzero start values make the zeros below visible as writes; either pointer may be null.
    int32_t a = 5, b = 6;
    Entry<void (*)(ToolHostSite*, int32_t*, int32_t*)>(7, 1)(&site, &a, nullptr);
    EXPECT_EQ(a, 0);
    Entry<void (*)(ToolHostSite*, int32_t*, int32_t*)>(7, 1)(&site, nullptr, &b);
    EXPECT_EQ(b, 0);
}

TEST_F(ToolHostSiteTest, ProfileServicesShareTheProgramsSettingsFile)
{
    CProfile& ini = CProfile::ForFile(ToolSiteProfilePath());
    ASSERT_TRUE(ini.WriteProfileInt("NotePaper", "Level", 12));
    EXPECT_EQ(Entry<SiteGetProfileIntFn>(9, 4)(&site, "NotePaper", "Level", 2), 12);
    EXPECT_EQ(Entry<SiteGetProfileIntFn>(9, 4)(&site, "NotePaper", "Missing", 2), 2);

    EXPECT_TRUE(Entry<SiteWriteProfileIntFn>(9, 6)(&site, "NotePaper", "Relief", -7));
    EXPECT_EQ(ini.GetProfileString("NotePaper", "Relief"), "-7");
    EXPECT_TRUE(Entry<SiteWriteProfileStringFn>(9, 7)(&site, "Tools", "Name", "abc"));
    char buffer[3];
    // Unlike the application name, this length leaves out the terminator: 3 bytes take "ab" and a
    // zero, and the result is 2. A default is cut the same way.
    EXPECT_EQ(Entry<SiteGetProfileStringFn>(9, 5)(&site, "Tools", "Name", "", buffer, 3), 2);
    EXPECT_STREQ(buffer, "ab");
    EXPECT_EQ(Entry<SiteGetProfileStringFn>(9, 5)(&site, "Tools", "None", "dflt", buffer, 3), 2);
    EXPECT_STREQ(buffer, "df");
}

} // namespace
