// The note-paper dialog's logic on a scripted pane window.
#include "plugin/NotePaperDialog.h"
#include "plugin/NotePaperHelp.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// Stands in for the dialog window with a map from control id to text. Reading an id that was never
// set gives false and leaves the caller's text alone.
class FakeWindow : public IToolDialogWindow {
public:
    std::map<int, CString> items;
    bool GetItemText(int id, CString& text) override
    {
        auto it = items.find(id);
        if (it == items.end())
            return false;
        text = it->second;
        return true;
    }
    void SetItemText(int id, const CString& text) override { items[id] = text; }
};

// Supplies the host callbacks and records what they are asked. The lambdas capture nothing and
// find their object through the context pointer, so the FakeHost must outlive what Host returns.
struct FakeHost {
    int shift = 0;
    std::vector<std::vector<DWORD>> helpRequests;
    NotePaperDialogHost Host()
    {
        return {[](void* c, QVPANE) { return static_cast<FakeHost*>(c)->shift; },
            [](void* c, void*, const DWORD* pairs) {
                std::vector<DWORD> v;
                // The list ends at a pair of zeros; a pair with a single zero is still copied.
                for (; pairs[0] || pairs[1]; pairs += 2)
                    v.insert(v.end(), {pairs[0], pairs[1]});
                static_cast<FakeHost*>(c)->helpRequests.push_back(v);
            },
            this};
    }
};

class NotePaperDialog : public testing::Test {
protected:
    NotePaperData data{};
    FakeWindow window;
    FakeHost host;
    // A made-up address that the tests only compare and never dereference.
    QvPane* pane = reinterpret_cast<QvPane*>(0x1234);

    intptr_t Send(UINT message, WPARAM w, LPARAM l)
    {
        // The host is built anew for each message, so a changed shift takes effect with the next
        // one.
        return NotePaperDialogMessage(data, &window, message, w, l, host.Host());
    }
    intptr_t Attach() { return Send(TOOL_DIALOG_ATTACH, 0, reinterpret_cast<LPARAM>(pane)); }
    intptr_t KillFocus(int id, const CString& text)
    {
        window.items[id] = text;
        // The control id travels in the low 16 bits and the notification code in the bits above.
        return Send(WM_COMMAND, WPARAM(id) | (WPARAM(EN_KILLFOCUS) << 16), 0);
    }
};

TEST_F(NotePaperDialog, AttachShowsTheValuesInTheShiftedEditsAndDetachForgetsThePane)
{
    // 40 lies above the edit's limit of 32; showing a value does not clamp it, only leaving the
    // edit does.
    data.level = 40; // stored values are shown as they are
    data.relief = 7;
    data.grain = 15;
    host.shift = 100;
    EXPECT_EQ(Attach(), 1);
    EXPECT_EQ(data.pane, pane);
    // The shift of 100 is added to the control ids, so the level edit 1002 becomes 1102.
    EXPECT_EQ(window.items[1102], "40");
    EXPECT_EQ(window.items[1103], "7");
    EXPECT_EQ(window.items[1104], "15");
    EXPECT_EQ(Send(TOOL_DIALOG_DETACH, 0, 0), 1);
    EXPECT_EQ(data.pane, nullptr);
    EXPECT_EQ(data.dialog, nullptr);
}

TEST_F(NotePaperDialog, LeavingAnEditStoresTheValueClampedAndRewritesIt)
{
    struct Case {
        int id;
        const char* typed;
        DWORD before, stored;
        const char* shown;
    };
    // Numbers outside the range go to its nearest end: level 1 becomes 2, relief 99 becomes 16.
    // Text that is empty, negative, not a number or too large for 32 bits restores the stored
    // value, so 99999999999 leaves relief at 4 instead of clamping it to 16.
    const Case cases[] = {
        {IDC_NOTEPAPER_LEVEL, "1", 16, 2, "2"},
        {IDC_NOTEPAPER_LEVEL, "40", 16, 32, "32"},
        {IDC_NOTEPAPER_LEVEL, " 12 ", 16, 12, "12"},
        {IDC_NOTEPAPER_RELIEF, "99", 3, 16, "16"},
        {IDC_NOTEPAPER_GRAIN, "40", 3, 32, "32"},
        {IDC_NOTEPAPER_GRAIN, "abc", 3, 3, "3"},
        {IDC_NOTEPAPER_GRAIN, "-5", 3, 3, "3"},
        {IDC_NOTEPAPER_RELIEF, "99999999999", 4, 4, "4"},
        {IDC_NOTEPAPER_RELIEF, "", 4, 4, "4"},
    };
    Attach();
    for (const Case& c : cases) {
        // Picks the field that belongs to the edit, so its starting value can be set and the
        // stored result checked.
        DWORD* field = c.id == IDC_NOTEPAPER_LEVEL ? &data.level : c.id == IDC_NOTEPAPER_RELIEF ? &data.relief : &data.grain;
        *field = c.before;
        EXPECT_EQ(KillFocus(c.id, c.typed), 1);
        EXPECT_EQ(*field, c.stored) << c.typed;
        EXPECT_EQ(window.items[c.id], c.shown) << c.typed;
    }
}

TEST_F(NotePaperDialog, OtherMessagesAndNotifications)
{
    data.level = 5;
    Attach();
    window.items[IDC_NOTEPAPER_LEVEL] = "9";
    // A change notification (EN_CHANGE 0x300) is answered but stores nothing.
    EXPECT_EQ(Send(WM_COMMAND, WPARAM(IDC_NOTEPAPER_LEVEL) | (WPARAM(0x300) << 16), 0), 1);
    // The 9 is waiting in the edit, but it is stored only when the focus leaves.
    EXPECT_EQ(data.level, 5u);
    EXPECT_EQ(Send(WM_COMMAND, WPARAM(1) | (WPARAM(EN_KILLFOCUS) << 16), 0), 0); // not one of the edits
    EXPECT_EQ(Send(0x0F, 0, 0), 0);

    ToolHelpInfo onRelief{HELPINFO_WINDOW, IDC_NOTEPAPER_RELIEF, nullptr};
    ToolHelpInfo onMenu{HELPINFO_MENUITEM, IDC_NOTEPAPER_RELIEF, nullptr};
    EXPECT_EQ(Send(WM_HELP, 0, reinterpret_cast<LPARAM>(&onRelief)), 0);
    // Both help messages return 0, so the recorded request is what tells them apart: help on a
    // window asks for it, help on a menu item does not.
    EXPECT_EQ(Send(WM_HELP, 0, reinterpret_cast<LPARAM>(&onMenu)), 0);
    ASSERT_EQ(host.helpRequests.size(), 1u);
    // Three pairs of control id and help topic, without the closing zeros; the shift is 0 here, so
    // the ids are the plain ones.
    EXPECT_EQ(host.helpRequests[0], (std::vector<DWORD>{1002, 2108, 1003, 2109, 1004, 2110}));
}

TEST(NotePaperDialogTemplate, RussianAndNeutral)
{
    EXPECT_STREQ(NotePaperDialogTemplateFor(0x419).title, "Бумага для заметок");
    EXPECT_STREQ(NotePaperDialogTemplateFor(0x409).title, "Note Paper");
    EXPECT_STREQ(NotePaperDialogTemplateFor(0).controls[0].range, "2..32");
}

TEST(NotePaperLanguage, ForcedLanguageAndSubLanguage)
{
    // 0xFFFF: not set in "ZULANGSP.INI".
    const struct {
        int language, subLanguage;
        WORD expected;
    } cases[] = {
        {0xFFFF, 0xFFFF, 0x0419}, // neither: the system's language
        {0xFFFF, 1, 0},           // a sub-language alone: neutral
        {0x19, 0xFFFF, 0x19},     // no sub-language part
        {0x19, 1, 0x0419},
        {0x09, 0x101, 0x0409},    // only the sub-language's low byte counts
    };
    // The sub-language goes above the ten bits of the language: 0x19 with 1 gives 0x19 | (1 << 10)
    // = 0x419. From 0x101 only the 1 counts, so 0x09 gives 0x409.
    for (const auto& c : cases)
        EXPECT_EQ(ResourceLanguageFrom(c.language, c.subLanguage, 0x0419), c.expected)
            << std::hex << c.language << " " << c.subLanguage;
}

} // namespace
