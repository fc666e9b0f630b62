/*
 * Drives the colour scheme dialog through its controls and checks the scheme file byte for byte,
 * the CInterfaceColors object it applies to and the messages it shows. The fixture supplies the
 * file path, scripted answers for message boxes, the save dialog and the colour chooser, and a
 * count of apply callbacks. A test first prepares the file and `colors` and only then calls Open,
 * because the dialog takes both in while it opens. The expected bytes come from File, so they
 * don't depend on the dialog's own writer. The last test covers the length limit of scheme names.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <deque>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

#include "platform/framework/ColorChooser.h"
#include "platform/framework/ScriptedPrompter.h"
#include "platform/win/Folders.h"
#include "support/QtTestEnvironment.h"
#include "ui/dialogs/ColorButton.h"
#include "ui/dialogs/ColorPropertiesDlg.h"
#include "ui/dialogs/ColorSchemePreview.h"
#include "ui/dialogs/SaveSchemeDlg.h"
#include "support/ScriptedDialogs.h"

namespace {

using Colors = std::array<COLORREF, kInterfaceColorCount>;
using Bytes = std::vector<BYTE>;

// Appends v as four bytes, lowest first, whatever the byte order of the machine: 0x12345678
// becomes 78 56 34 12.
void Word(Bytes& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(BYTE(v >> (8 * i)));
}

// Builds the layout the dialog has to read and write: four words, then for each scheme one length
// byte, the name without a terminator and four bytes per colour. Without schemes that is 16 bytes;
// a scheme named "Warm" adds 1 + 4 bytes and its colours. The single length byte is why a name
// can't exceed 255 bytes.
Bytes File(uint32_t adaptive, const std::vector<std::pair<std::string, Colors>>& schemes)
{
    Bytes out;
    for (uint32_t v : {0x12345678u, adaptive, uint32_t(schemes.size()), 13u}) Word(out, v);
    for (const auto& [name, colors] : schemes) {
        out.push_back(BYTE(name.size()));
        out.insert(out.end(), name.begin(), name.end());
        for (COLORREF c : colors) Word(out, c);
    }
    return out;
}

// Gives each entry its own colour by adding 0x010101 per index, so a swapped or shifted entry is
// noticed: Numbered(0x100)[2] is 0x100 + 0x020202 = 0x020302.
Colors Numbered(COLORREF first)
{
    Colors c;
    for (int i = 0; i < kInterfaceColorCount; ++i) c[size_t(i)] = first + COLORREF(i) * 0x010101;
    return c;
}

// Never cancels, so a swatch's Choose() gets RGB(10, 20, 30) without a window.
struct OneColourChooser : IColorChooser {
    OneColourChooser() { SetColorChooser(this); }
    ~OneColourChooser() override { SetColorChooser(nullptr); }
    bool Choose(COLORREF, COLORREF& color) override
    {
        color = RGB(10, 20, 30);
        return true;
    }
};

class ColorDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests share one path, so both the file and its .bad copy from an earlier test have
        // to go first.
        std::filesystem::remove(path);
        std::filesystem::remove(path + ".bad");
        // A fixed window colour keeps the results from depending on the desktop's palette.
        colors.SetWindowColorSource([] { return RGB(255, 255, 255); });
    }
    // A file that can't be opened reads as no bytes, so a comparison with expected content fails
    // instead of crashing.
    Bytes FileBytes(const CString& p) const
    {
        std::ifstream in(p, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    void Put(const Bytes& bytes) const
    {
        // Opening for output truncates, so a test may call this again to replace what the dialog
        // has written.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // Initialises the dialog by hand rather than through a modal loop, so the test keeps control
    // and can click. The callback captures `this`, so the dialog must not outlive the fixture.
    std::unique_ptr<CColorPropertiesDlg> Open()
    {
        auto dlg = std::make_unique<CColorPropertiesDlg>(colors, [this] { ++applied; }, path);
        dlg->m_nAdaptive = colors.m_bAdaptColors;
        dlg->OnInitDialog();
        return dlg;
    }
    // The save dialog answered with `name`.
    void AnswerName(const char* name, CString* offered = nullptr)
    {
        // The script runs later, when the dialog under test opens the save dialog, so it has to be
        // queued before the click. It keeps plain pointers, which means `name` and `offered` must
        // still be valid then.
        runner.Queue(CSaveSchemeDlg::IDD, [name, offered](CHelpDialog& d) {
            auto* edit = d.Control<QLineEdit>(CSaveSchemeDlg::IDC_NAME);
            if (offered) *offered = edit->text().toStdString();
            edit->setText(name);
            return CScriptedModalRunner::PressOk(d);
        });
    }
    // Reads the set through GetInterfaceColor, so it gives adaptive colours only while `colors` is
    // in adaptive mode; once a scheme is applied the same call returns the scheme's colours.
    Colors Adaptive() const
    {
        Colors c;
        for (int i = 0; i < kInterfaceColorCount; ++i) c[size_t(i)] = colors.GetInterfaceColor(i);
        return c;
    }
    template <class T>
    static T* C(CColorPropertiesDlg& d, int id)
    {
        return d.Control<T>(id);
    }

    const CString path = GetDataFolder() + "frel.cs";
    CInterfaceColors colors;
    // Raised by the callback given to the dialog. Saving and deleting leave it at 0, since they
    // change only the file; Apply and OK raise it when they succeed.
    int applied = 0;
    CScriptedPrompter prompter;
    CScriptedModalRunner runner;
    OneColourChooser chooser;
};

TEST_F(ColorDialog, AMissingFileIsMadeEmptyThenSaveAndDeleteWriteTheWholeFile)
{
    auto dlg = Open();
    // Opening alone creates the file: the four header words with the adaptive flag on and no
    // schemes.
    EXPECT_EQ(FileBytes(path), File(1, {}));
    EXPECT_TRUE(C<QCheckBox>(*dlg, 1056)->isChecked());
    EXPECT_FALSE(C<QComboBox>(*dlg, 1049)->isEnabled());
    EXPECT_FALSE(C<QPushButton>(*dlg, 1073)->isEnabled());
    EXPECT_TRUE(C<CColorButton>(*dlg, 1063)->isHidden());
    EXPECT_EQ(C<QComboBox>(*dlg, 1053)->count(), 13);
    EXPECT_EQ(C<QComboBox>(*dlg, 1053)->itemText(2), "Main window background");

    // A custom set: item 3 in a new colour, saved as "Warm".
    C<QCheckBox>(*dlg, 1056)->click();
    EXPECT_FALSE(C<CColorButton>(*dlg, 1063)->isHidden());
    EXPECT_TRUE(C<QPushButton>(*dlg, 1073)->isEnabled());
    EXPECT_FALSE(C<QPushButton>(*dlg, 1077)->isEnabled());
    C<QComboBox>(*dlg, 1053)->setCurrentIndex(3);
    // Qt sends activated only for a user's choice, not for setCurrentIndex, so the test emits it
    // to make the dialog react.
    emit C<QComboBox>(*dlg, 1053)->activated(3);
    C<CColorButton>(*dlg, 1063)->Choose();
    // A set with a changed colour has no name until it is saved.
    EXPECT_TRUE(dlg->m_strCurrentName.empty());
    CString offered;
    AnswerName("Warm", &offered);
    C<QPushButton>(*dlg, 1073)->click();
    EXPECT_EQ(offered, "New color scheme");
    // The custom set starts from the adaptive colours, so the expected scheme is those with item 3
    // replaced. `colors` itself is still adaptive here because nothing has been applied.
    Colors warm = Adaptive();
    warm[3] = RGB(10, 20, 30);
    // Saving a scheme also turns the adaptive flag in the file off.
    EXPECT_EQ(FileBytes(path), File(0, {{"Warm", warm}}));
    EXPECT_EQ(dlg->m_strCurrentName, "Warm");
    EXPECT_EQ(C<QComboBox>(*dlg, 1049)->currentText(), "Warm");
    EXPECT_TRUE(C<QPushButton>(*dlg, 1077)->isEnabled());

    // Deleting the only scheme: adaptive again, nothing to pick or delete, N = 0.
    C<QPushButton>(*dlg, 1077)->click();
    EXPECT_EQ(FileBytes(path), File(1, {}));
    EXPECT_TRUE(C<QCheckBox>(*dlg, 1056)->isChecked());
    EXPECT_FALSE(C<QComboBox>(*dlg, 1049)->isEnabled());
    EXPECT_FALSE(C<QPushButton>(*dlg, 1077)->isEnabled());
    EXPECT_EQ(C<QComboBox>(*dlg, 1049)->count(), 0);
    EXPECT_TRUE(prompter.Messages().empty());
    EXPECT_EQ(applied, 0);
}

TEST_F(ColorDialog, AFileItCannotReadIsNeverRewrittenButKeptAside)
{
    const Bytes garbage = {'n', 'o', 't', ' ', 'a', ' ', 's', 'c', 'h', 'e', 'm', 'e'};
    Put(garbage);
    colors.m_bAdaptColors = 0;
    auto dlg = Open();
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(prompter.Messages()[0].text, "Wrong file format!");
    EXPECT_EQ(C<QComboBox>(*dlg, 1049)->count(), 0);
    EXPECT_EQ(C<QComboBox>(*dlg, 1053)->count(), 0);
    // Reporting the error must not touch the file; it may hold something the user wants back.
    EXPECT_EQ(FileBytes(path), garbage);

    AnswerName("Fresh");
    C<QPushButton>(*dlg, 1073)->click();
    // Only the first save replaces the file, and the unreadable bytes survive under the .bad name.
    // The new file starts over with the one saved scheme.
    EXPECT_EQ(FileBytes(path + ".bad"), garbage);
    EXPECT_EQ(FileBytes(path), File(0, {{"Fresh", dlg->m_workColors}}));
}

TEST_F(ColorDialog, AnExistingNameAsksBeforeReplacingNoGoesBackToTheNameAsTyped)
{
    // The file holds b before A while the box lists A before b, so an index in the box is not a
    // position in the file. Saving must keep the file's order.
    Put(File(0, {{"b", Numbered(0x100)}, {"A", Numbered(0x200)}}));
    colors.m_bAdaptColors = 0;
    colors.m_strColorSchemeName = "A";
    colors.m_schemeColors = Numbered(0x200);
    auto dlg = Open();
    auto* schemes = C<QComboBox>(*dlg, 1049);
    ASSERT_EQ(schemes->count(), 2);
    EXPECT_EQ(schemes->itemText(0), "A");  // sorted
    EXPECT_EQ(schemes->currentText(), "A");
    EXPECT_FALSE(C<QCheckBox>(*dlg, 1056)->isChecked());
    EXPECT_EQ(dlg->m_workColors, Numbered(0x200));

    // Choosing "b" loads its colours into the swatch of the chosen item.
    schemes->setCurrentIndex(1);
    emit schemes->activated(1);
    EXPECT_EQ(dlg->m_workColors, Numbered(0x100));
    // No colour item has been picked, so the swatch shows item 0.
    EXPECT_EQ(C<CColorButton>(*dlg, 1063)->m_color, Numbered(0x100)[0]);

    CString second;
    // One click runs the whole exchange, so all answers are queued first: "A" is taken, No opens
    // the save dialog again with "A" still in it, and "C" is free.
    AnswerName("A");
    AnswerName("C", &second);
    prompter.Answer(IDNO);
    C<QPushButton>(*dlg, 1073)->click();
    EXPECT_EQ(second, "A");
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(prompter.Messages()[0].type, UINT(MB_YESNO | MB_ICONHAND));
    // The new scheme goes to the end and gets the colours of "b", which was the working set; the
    // refused "A" keeps its own.
    EXPECT_EQ(FileBytes(path), File(0, {{"b", Numbered(0x100)}, {"A", Numbered(0x200)}, {"C", Numbered(0x100)}}));

    AnswerName("A");
    prompter.Answer(IDYES);
    C<QPushButton>(*dlg, 1073)->click();
    // Yes overwrites in place: "A" stays second and takes the working colours, so the box still
    // counts three.
    EXPECT_EQ(FileBytes(path), File(0, {{"b", Numbered(0x100)}, {"A", Numbered(0x100)}, {"C", Numbered(0x100)}}));
    EXPECT_EQ(schemes->count(), 3);
}

TEST_F(ColorDialog, OkWithAnUnsavedCustomSetAsksAndNoOrACancelledSaveKeepsTheDialog)
{
    Put(File(0, {{"Saved", Numbered(0x300)}}));
    colors.m_bAdaptColors = 0;
    colors.m_strColorSchemeName = "Saved";
    auto dlg = Open();
    dlg->show();
    // Recolouring a swatch turns the saved scheme into an unsaved custom set.
    C<CColorButton>(*dlg, 1063)->Choose();
    prompter.Answer(IDNO);
    C<QPushButton>(*dlg, IDOK)->click();
    EXPECT_TRUE(dlg->isVisible());
    prompter.Answer(IDYES);  // and the save dialog is cancelled
    // Nothing is queued in `runner` for the save dialog, so it ends without a name and OK may not
    // close the window.
    C<QPushButton>(*dlg, IDOK)->click();
    EXPECT_TRUE(dlg->isVisible());
    ASSERT_EQ(prompter.Messages().size(), 2u);
    EXPECT_EQ(prompter.Messages()[0].text,
              "Custom color scheme must be saved (No - return to color properties). Save scheme ?");
    EXPECT_EQ(applied, 0);

    // Apply refuses the unsaved set.
    C<QPushButton>(*dlg, 1045)->click();
    EXPECT_EQ(prompter.Messages().back().text, "Cant apply not saved color scheme!");
    // The test never filled m_schemeColors, so zeros show that the refused Apply copied nothing.
    EXPECT_EQ(colors.m_schemeColors, Colors{});
    EXPECT_EQ(applied, 0);
}

TEST_F(ColorDialog, OkOrApplyWithTheAdaptiveSchemeAppliesItWithoutAMessage)
{
    Put(File(0, {{"Saved", Numbered(0x300)}}));
    // 1045 is Apply, which leaves the dialog open, while OK closes it. `colors` is reset in each
    // pass because the pass before switched it to adaptive. The file is not reset, so the second
    // pass starts with its flag already at 1.
    for (int button : {1045, int(IDOK)}) {
        colors.m_bAdaptColors = 0;
        colors.m_strColorSchemeName = "";
        auto dlg = Open();
        dlg->show();
        // No scheme chosen: the box is ticked, the name is empty.
        EXPECT_TRUE(C<QCheckBox>(*dlg, 1056)->isChecked());
        C<QPushButton>(*dlg, button)->click();
        EXPECT_TRUE(prompter.Messages().empty()) << button;
        EXPECT_EQ(colors.m_bAdaptColors, 1) << button;
        // Only the flag word differs from what Put wrote; the stored scheme must survive.
        EXPECT_EQ(FileBytes(path), File(1, {{"Saved", Numbered(0x300)}})) << button;
        EXPECT_EQ(dlg->isVisible(), button != IDOK);
    }
    // One callback for each button.
    EXPECT_EQ(applied, 2);

    // A saved scheme applied: the application takes its name and colours. The
    // file's adaptive flag, not the caller's, sets the box.
    Put(File(0, {{"Saved", Numbered(0x300)}}));
    colors.m_bAdaptColors = 1;
    colors.m_strColorSchemeName = "Saved";
    auto dlg = Open();
    EXPECT_FALSE(C<QCheckBox>(*dlg, 1056)->isChecked());
    C<QComboBox>(*dlg, 1049)->setCurrentIndex(0);
    emit C<QComboBox>(*dlg, 1049)->activated(0);
    C<QPushButton>(*dlg, 1045)->click();
    EXPECT_EQ(colors.m_bAdaptColors, 0);
    EXPECT_EQ(colors.m_strSchemeName, "Saved");
    EXPECT_EQ(colors.GetInterfaceColor(4), Numbered(0x300)[4]);
    EXPECT_EQ(FileBytes(path), File(0, {{"Saved", Numbered(0x300)}}));
}

TEST_F(ColorDialog, ThePreviewShowsEveryItemButTheProjectAndEmptyVideoBackgrounds)
{
    Colors distinct;
    // Red climbs from 7 in steps of 20 and blue falls from 250 in steps of 15, so a pixel's colour
    // identifies its item. Even index 12 stays within a byte: (247, 3, 70).
    for (int i = 0; i < kInterfaceColorCount; ++i) distinct[size_t(i)] = RGB(20 * i + 7, 3, 250 - 15 * i);
    Put(File(0, {{"Test", distinct}}));
    colors.m_bAdaptColors = 0;
    colors.m_strColorSchemeName = "Test";
    colors.m_schemeColors = distinct;
    auto dlg = Open();
    const QImage& bitmap = dlg->Preview().Bitmap();
    EXPECT_EQ(bitmap.size(), dlg->Preview().size() - QSize(2, 2));
    std::set<QRgb> seen;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) seen.insert(bitmap.pixel(x, y) & 0xFFFFFF);
    for (int i = 0; i < kInterfaceColorCount; ++i) {
        const QRgb c = qRgb(GetRValue(distinct[size_t(i)]), GetGValue(distinct[size_t(i)]), GetBValue(distinct[size_t(i)])) & 0xFFFFFF;
        // Items 5 and 12 are the two backgrounds the preview leaves out. A set counts 0 or 1, so 1
        // means the colour is found in at least one pixel.
        EXPECT_EQ(seen.count(c), i == 5 || i == 12 ? 0u : 1u) << i;
    }
    // Item 2 works out as (20 * 2 + 7, 3, 250 - 15 * 2) = (47, 3, 220) and has to fill the area
    // near the bottom left corner.
    EXPECT_EQ(bitmap.pixel(2, bitmap.height() - 3) & 0xFFFFFF, qRgb(47, 3, 220) & 0xFFFFFF);  // item 2
}

TEST(SaveSchemeDlg, NamesTakeOneTo255Bytes)
{
    struct Case {
        QString typed;
        qsizetype bytes;
        bool okEnabled;
    };
    // The limit counts UTF-8 bytes, not characters, and must not split one: a 128th two-byte
    // character would need 256 bytes, so the text stops at 254. Plain letters use all 255.
    const Case cases[] = {
        {"", 0, false},
        {"Night", 5, true},
        {QString(300, 'a'), 255, true},
        {QString(200, QChar(0xE9)), 254, true},  // two bytes each: 127 fit
    };
    for (const Case& c : cases) {
        CSaveSchemeDlg dlg;
        dlg.OnInitDialog();
        auto* edit = dlg.Control<QLineEdit>(CSaveSchemeDlg::IDC_NAME);
        edit->setText(c.typed);
        EXPECT_EQ(edit->text().toUtf8().size(), c.bytes) << c.bytes;
        EXPECT_EQ(dlg.Control<QPushButton>(IDOK)->isEnabled(), c.okEnabled);
        // A disabled button ignores click(), so the empty name leaves the dialog without an IDOK
        // result.
        dlg.Control<QPushButton>(IDOK)->click();
        EXPECT_EQ(dlg.result() == IDOK, c.okEnabled);
        if (c.okEnabled) {
            EXPECT_EQ(dlg.m_strName.size(), size_t(c.bytes));
        }
    }
}

}
