/*
 * Drives the document's menu commands by numeric id through a command route chain and checks what
 * they do to the project and whether they report themselves enabled and checked. The property
 * dialogs are played by hooks that read and fill in a request, then return TRUE for OK or FALSE
 * for Cancel. The services scope puts the fixture's frame, dialogs, clock and application state
 * within the document's reach, so a test prepares these before it runs a command and reads them
 * afterwards. The undo count, compared with its value before the command, tells whether a step was
 * recorded.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>

#include "platform/framework/ScriptedPrompter.h"
#include "project/FrelDoc.h"
#include "project/TestClipsSupport.h"
#include "project/services/ProjectServices.h"

namespace {
// The property dialogs answered by the test's hooks; without a hook a dialog is cancelled.
class CommandDialogs : public CScriptedDialogFactory {
public:
    std::function<BOOL(FrameSizeRequest&)> frameSize;
    std::function<BOOL(SoundParamsRequest&)> soundParams;
    std::function<BOOL(CompressionSettings&)> compressor;
    std::function<BOOL(PresetsRequest&)> presets;
    std::function<BOOL(SearchRequest&)> search;
    std::function<BOOL(SetTextRequest&)> setText;

    // The hook is tested before the call because calling an empty std::function throws
    // std::bad_function_call. The other Run methods follow the same pattern.
    BOOL RunFrameSize(FrameSizeRequest& r) override { return frameSize && frameSize(r); }
    BOOL RunSoundParams(SoundParamsRequest& r) override { return soundParams && soundParams(r); }
    BOOL RunVideoCompressor(CompressionSettings& r) override { return compressor && compressor(r); }
    BOOL RunPresets(PresetsRequest& r) override { return presets && presets(r); }
    BOOL RunSearch(SearchRequest& r) override { return search && search(r); }
    BOOL RunSetText(SetTextRequest& r) override { return setText && setText(r); }
    // While missing is empty, no command is disabled for want of its dialog; a test adds template
    // ids to take single dialogs away.
    BOOL HasDialog(int templateId) override { return !missing.count(templateId); }
    std::set<int> missing;
};

struct Commands : testing::Test {
    // The services are passed by position, with nullptr for those these tests do without. The
    // scope gets only addresses, so the pointed-to members must outlive it.
    Commands() : scope({&frame, nullptr, nullptr, nullptr, &dialogs, &clock, nullptr, &app})
    {
        app.m_insertPreferences.useAutoInsert = 0;
        // The first recorded change is only the baseline and leaves the undo count at 0. Without
        // it the first command that records a step would become the baseline, and the "before + 1"
        // checks would fail.
        doc.RecordChange();
    }
    CPane* Video(int start, int strip, int length)
    {
        // MakeClip returns an owning pointer; release() gives that ownership up, so the raw
        // pointer handed to the document can also be returned to the test.
        CPane* clip = MakeClip<CTestVideoClip>(start, strip, 0, length).release();
        doc.AddVideoClip(clip);
        return clip;
    }
    CCmdUI State(UINT id)
    {
        CCmdUI ui(id);
        // The first link of the chain is null, so the answer comes from the document alone.
        CCmdRouteChain({nullptr, &doc}).Update(ui);
        return ui;
    }
    // The result says that the command was handled, not that it changed anything: a cancelled
    // dialog still gives TRUE.
    BOOL Run(UINT id) { return CCmdRouteChain({nullptr, &doc}).Route(id); }

    CScriptedMainFrameServices frame;
    CommandDialogs dialogs;
    CScriptedClock clock;
    CApplicationState app;
    // Members are built in this order and destroyed in reverse. The scope therefore comes after
    // the services it points to, and the document after the scope, so that the services are in
    // place for the document's whole life.
    CProjectServicesScope scope;
    CFrelDoc doc{0};
};

// Every command of the document's table on three picture clips and one sound,
// the second picture selected.
TEST_F(Commands, EveryCommandAnswersItsEnablingRule)
{
    CPane* a = Video(0, 0, 50);
    CPane* b = Video(50, 2, 50);
    Video(100, 0, 50);
    doc.AddSoundClip(MakeClip<CTestSoundClip>(0, 0, 0, 50).release());
    doc.SelectClip(b, TRUE);
    doc.m_bContextVideo = TRUE;
    // A case covers the ids from first to last, both included, and gives the state each of them
    // must report.
    struct Case {
        UINT first, last;
        BOOL enabled;
        int check;
    } const cases[] = {
        {32771, 32773, TRUE, 0},   // frame size, general, add strip
        {32774, 32774, TRUE, 0},   // one superimpose strip to remove
        {32780, 32780, TRUE, 0},   // construction: no window shown
        {32781, 32784, TRUE, 0},   // movie, alias, text, tune
        {32785, 32785, FALSE, 0},  // the selected clip cannot be trimmed
        {32786, 32787, TRUE, 0},   // path, transparency
        {32788, 32788, TRUE, 0},   // split, not armed
        {32789, 32793, TRUE, 0},   // sound, picture, filter, info, sequence
        {32794, 32794, TRUE, 1},  {32795, 32797, TRUE, 0},  // time units: SMPTE
        {32798, 32798, TRUE, 1},  {32799, 32812, TRUE, 0},  // ruler units: 1 frame
        {32816, 32816, TRUE, 0},   // navigate
        {32829, 32829, TRUE, 0},   // project window: none shown
        {32832, 32839, TRUE, 0},   // split by selection .. find hole
        {32840, 32840, FALSE, 0},  // no hole found
        {32842, 32842, TRUE, 0},  {32844, 32845, TRUE, 0},
        {32852, 32852, TRUE, 1},  {32853, 32854, TRUE, 0},  // strips as picture
        {32856, 32858, TRUE, 0},
        {32859, 32859, FALSE, 0}, {32861, 32861, FALSE, 0},  // no time selection
        {32862, 32863, TRUE, 0},
        {32872, 32873, FALSE, 0},  // one ungrouped clip selected
        {32875, 32876, TRUE, 0},
        {32880, 32909, TRUE, 0},   // custom transitions
        {32911, 32912, FALSE, 0},  // the picture has no sound to link
        {32915, 32915, TRUE, 0},  {32917, 32919, TRUE, 0},  {32934, 32934, TRUE, 0},  {32936, 32936, TRUE, 0},
        {57643, 57644, FALSE, 0},  // nothing to undo or redo
    };
    // The id is streamed into both checks because a failure would otherwise not tell which command
    // of a range is wrong.
    for (const Case& c : cases)
        for (UINT id = c.first; id <= c.last; ++id) {
            const CCmdUI ui = State(id);
            EXPECT_EQ(ui.m_bEnabled, c.enabled) << id;
            EXPECT_EQ(ui.m_nCheck, c.check) << id;
        }

    // Two clips selected, a time selection, sound off, an undo step.
    doc.SelectClip(a, TRUE);
    // Selecting a above did not deselect b, so two clips are selected from here on. The time
    // selection runs from frame 10 to frame 20.
    const int range[2] = {10, 20};
    doc.SetTimeSelection(range);
    doc.m_bSoundOn = FALSE;
    doc.CommitEdit();
    for (UINT id : {32872u, 32859u, 32861u, 32792u, 32875u, 32919u, 57643u}) EXPECT_TRUE(State(id).m_bEnabled) << id;
    // These were enabled in the table with one clip selected and the sound on; the new state must
    // turn them off.
    for (UINT id : {32782u, 32784u, 32786u, 32787u, 32789u, 32791u, 32917u, 32918u})
        EXPECT_FALSE(State(id).m_bEnabled) << id;

    // Dialogs that are not built leave their commands disabled.
    dialogs.missing = {124, 162, 305, 309, 313};
    for (UINT id : {32771u, 32781u, 32789u, 32833u, 32834u, 32842u}) EXPECT_FALSE(State(id).m_bEnabled) << id;
    // The set has to be emptied again, or the checks on the empty project would also see the
    // missing dialogs.
    dialogs.missing.clear();

    // An empty project.
    doc.RemoveAllClips();
    // Each of these was enabled while the project had clips, so only emptying it can have turned
    // them off.
    for (UINT id : {32816u, 32832u, 32834u, 32835u, 32836u, 32838u, 32839u, 32844u, 32858u})
        EXPECT_FALSE(State(id).m_bEnabled) << id;
    for (UINT id : {32771u, 32772u, 32781u, 32790u, 32842u, 32862u, 32880u}) EXPECT_TRUE(State(id).m_bEnabled) << id;
}

TEST_F(Commands, SelectToEndKeepsTheFirstSelectedAndWhatFollows)
{
    CPane* a = Video(0, 0, 50);
    CPane* b = Video(50, 2, 50);
    CPane* c = Video(100, 0, 50);
    doc.SelectClip(b, TRUE);
    // Clip b starts at 50 and c at 100, so both are selected; a ends at 50, before the selection
    // begins, and stays out.
    EXPECT_TRUE(Run(32837));
    EXPECT_FALSE(a->IsSelected());
    EXPECT_TRUE(b->IsSelected());
    EXPECT_TRUE(c->IsSelected());
    EXPECT_TRUE(Run(32838));
    EXPECT_EQ(doc.GetSelectedCount(), 0);
    EXPECT_TRUE(Run(32836));
    EXPECT_EQ(doc.GetSelectedCount(), 3);
}

TEST_F(Commands, UnitsAndZoomSteps)
{
    Video(0, 0, 50);
    // The time units are numbered from 0 in the order of their commands, so this picks unit 3,
    // from which the next command goes to unit 0.
    doc.SetTimeUnits(kCmdFirstTimeUnits + 3);
    EXPECT_TRUE(Run(32936));
    EXPECT_EQ(doc.GetTimeUnits(), 0);
    // Twelve steps outwards from unit 0 end at unit 10, although SetRulerUnit accepts units up to
    // 14.
    for (int i = 0; i < 12; ++i) doc.ZoomStep(FALSE);
    EXPECT_EQ(doc.GetRulerUnit(), 10);
    doc.SetRulerUnit(kCmdFirstRulerUnit + 14);
    // Fourteen steps inwards are enough to get from unit 14 to unit 0.
    for (int i = 0; i < 14; ++i) doc.ZoomStep(TRUE);
    EXPECT_EQ(doc.GetRulerUnit(), 0);
    EXPECT_TRUE(Run(32863));
    // The command is disabled while its click mode waits, and cancelling the click modes makes it
    // available again.
    EXPECT_FALSE(State(32863).m_bEnabled);
    doc.CancelClickModes();
    EXPECT_TRUE(State(32863).m_bEnabled);
    EXPECT_TRUE(Run(32788));
    EXPECT_EQ(State(32788).m_nCheck, 1);
}
TEST_F(Commands, CustomTransitionsGoOverTheOverlapAtTheInsertPoint)
{
    // The position in this list decides the command: 32880 stands for index 0, "Wipe", and 32881
    // for index 1, "Fade".
    for (const char* name : {"Wipe", "Fade"}) {
        app.m_customTransitions.push_back(std::make_unique<CTransition>());
        app.m_customTransitions.back()->m_strAlias = name;
    }
    Video(0, 0, 100);
    // The clips cover frames 0 to 100 and 80 to 200, so they overlap for 20 frames from 80. The
    // insert point at 85 lies inside that overlap, on strip 1 between their strips.
    Video(80, 2, 120);
    const int before = doc.GetUndoManager().GetUndoCount();
    doc.SetInsertPoint(85, 1, TRUE);
    // Id 32909 stands for index 29 of a list of two. The command still counts as handled, but must
    // add no clip and record no step.
    EXPECT_TRUE(Run(32909));  // beyond the two transitions: nothing
    EXPECT_EQ(doc.GetVideoClips().size(), 2u);
    EXPECT_EQ(doc.GetUndoManager().GetUndoCount(), before);

    doc.SetInsertPoint(85, 1, TRUE);
    EXPECT_TRUE(Run(32881));
    ASSERT_EQ(doc.GetVideoClips().size(), 3u);
    const CPane* t = doc.GetVideoClips()[2];
    // The transition takes its start and length from the overlap, not from the insert point at 85:
    // it runs from 80 to 100.
    EXPECT_EQ(t->GetStart(), 80);
    EXPECT_EQ(t->GetStrip(), 1);
    EXPECT_EQ(t->GetLength(), 20);
    EXPECT_EQ(t->GetDisplayName(), "Fade");
    // A successful insertion uses up the insert point.
    EXPECT_EQ(doc.m_nInsertStrip, kNoInsert);
    EXPECT_EQ(doc.GetUndoManager().GetUndoCount(), before + 1);
}
TEST_F(Commands, GeneralPropertiesRoundTheRateAndDropClipsOnStripsThatAreGone)
{
    // Strips 0 to 2 are there in every project and superimpose strips follow from 3, so an answer
    // without overlay strips removes the strip under this clip.
    CPane* over = Video(0, 3, 50);  // the superimpose strip
    GeneralPropertiesRequest answer;
    answer.soundOn = FALSE;
    answer.soundStrips = 1;
    answer.overlayStrips = 0;
    answer.frameWidth = 640;
    answer.frameHeight = 480;
    answer.fieldsMode = 2;
    answer.framesPerSecond = 29.97;
    answer.bitsIndex = 1;
    dialogs.AnswerGeneralProperties(answer);
    const int before = doc.GetUndoManager().GetUndoCount();
    EXPECT_TRUE(Run(32772));
    ASSERT_EQ(dialogs.m_generalShown.size(), 1u);
    // This refers to an element of the dialogs' own list, which grows with each dialog shown, so
    // it should be read before the command runs again.
    const GeneralPropertiesRequest& shown = dialogs.m_generalShown[0];
    EXPECT_EQ(shown.framesPerSecond, 15.0);
    EXPECT_EQ(shown.overlayStrips, 1);
    EXPECT_EQ(shown.bitsIndex, 0);
    EXPECT_FALSE(shown.withPresets);
    // The dialog works in frames per second and the document in thousandths of a frame: 29.97
    // becomes 29970.
    EXPECT_EQ(doc.GetFrameRate(), 29970);
    // Index 1 in the dialog means 16 bits; index 0, shown for the unchanged project, means 24.
    EXPECT_EQ(doc.GetBitsPerPixel(), 16);
    EXPECT_EQ(doc.GetFrameSize(), CSize(640, 480));
    EXPECT_EQ(doc.GetFieldsMode(), 2);
    EXPECT_FALSE(doc.IsSoundOn());
    // Three fixed strips plus no overlay strips.
    EXPECT_EQ(doc.GetVideoStripCount(), 3);
    // The clip is taken off the timeline but not deleted, so the pointer can still be used.
    EXPECT_FALSE(over->IsVisible());
    // All the settings of one dialog make up a single undo step.
    EXPECT_EQ(doc.GetUndoManager().GetUndoCount(), before + 1);

    dialogs.CancelGeneralProperties();
    EXPECT_TRUE(Run(32772));
    EXPECT_EQ(doc.GetFrameRate(), 29970);
    EXPECT_EQ(doc.GetUndoManager().GetUndoCount(), before + 1);
}

TEST_F(Commands, FrameSizeSoundAndCompressionDialogsEditTheProject)
{
    const int before = doc.GetUndoManager().GetUndoCount();
    std::vector<FrameSizeRequest> shown;
    dialogs.frameSize = [&](FrameSizeRequest& r) {
        shown.push_back(r);
        r.height = 90;
        r.width = 120;
        return TRUE;
    };
    EXPECT_TRUE(Run(32771));
    // The request arrives filled with the current cell size. at() throws if the hook never ran,
    // which fails the test instead of reading past an empty vector.
    EXPECT_EQ(shown.at(0).height, 60);
    EXPECT_EQ(shown.at(0).width, 80);
    EXPECT_EQ(doc.GetStripHeight(), 90);
    EXPECT_EQ(doc.GetCellWidth(), 120);
    EXPECT_EQ(doc.GetUndoManager().GetUndoCount(), before + 1);
    EXPECT_TRUE(Run(32771));  // the same size again: no change recorded
    EXPECT_EQ(doc.GetUndoManager().GetUndoCount(), before + 1);

    // A project without a sound format is offered PCM mono 22050 Hz 16-bit.
    std::memset(doc.m_soundFormat.data(), 0, doc.m_soundFormat.size());
    // The hook copies the request before changing it, so that the offer can be told apart from the
    // answer.
    SoundParamsRequest offered;
    dialogs.soundParams = [&](SoundParamsRequest& r) {
        offered = r;
        r.format.nChannels = 2;
        // The dependent fields have to be changed along with the channels: 2 channels of 2 bytes
        // make blocks of 4, and 22050 blocks a second make 88200 bytes.
        r.format.nBlockAlign = 4;
        r.format.nAvgBytesPerSec = 88200;
        r.compressor = "IMA ADPCM";
        return TRUE;
    };
    EXPECT_TRUE(Run(32833));
    EXPECT_EQ(offered.compressor, "PCM");
    EXPECT_EQ(offered.format.wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(offered.format.nChannels, 1);
    EXPECT_EQ(offered.format.nSamplesPerSec, 22050u);
    EXPECT_EQ(offered.format.wBitsPerSample, 16);
    EXPECT_EQ(doc.GetSoundFormatBlock()->nChannels, 2);
    EXPECT_EQ(doc.m_soundCompression.GetName(), "IMA ADPCM");

    dialogs.compressor = [](CompressionSettings& c) {
        c.SetName("MJPEG");
        return TRUE;
    };
    EXPECT_TRUE(Run(32842));
    EXPECT_EQ(doc.m_movieCompression.GetName(), "MJPEG");
    EXPECT_EQ(doc.GetUndoManager().GetUndoCount(), before + 1);  // neither records a change
}

TEST_F(Commands, PresetsReplaceTheApplicationsListAndTheProjectTakesTheCurrentSettings)
{
    app.m_presets.push_back(std::make_unique<CPreset>());
    app.m_presets.back()->m_strName = "PAL";
    frame.m_previewSettings.rate = 12345;
    CPreset* shownCurrent = nullptr;
    dialogs.presets = [&](PresetsRequest& r) {
        shownCurrent = r.current;
        EXPECT_EQ(r.current->m_strName, "Current settings");
        EXPECT_EQ(r.current->m_strDescription, "Current general properties");
        EXPECT_EQ(r.current->m_nFrameRate, 15000);
        EXPECT_EQ(r.current->m_rcFrame, CRect(0, 0, 320, 240));
        EXPECT_EQ(r.current->m_previewSettings.rate, 12345);
        EXPECT_EQ(r.presets->size(), 1u);
        // This renames a preset in the dialog's working list; after the cancel the application's
        // own preset must still be called "PAL".
        r.presets->at(0)->m_strName = "PAL wide";
        return FALSE;
    };
    EXPECT_TRUE(Run(32862));  // cancelled: nothing changes
    // The checks inside the hook count for nothing if it never runs, and this proves that it did.
    // The pointer is only compared, not followed, as the preset may be gone by now.
    EXPECT_NE(shownCurrent, nullptr);
    EXPECT_EQ(app.m_presets.at(0)->m_strName, "PAL");

    const int before = doc.GetUndoManager().GetUndoCount();
    dialogs.presets = [](PresetsRequest& r) {
        // The copy is made before current is edited, so the list gains the old settings under the
        // name "Current settings" while the project takes the edited ones.
        r.presets->push_back(std::make_unique<CPreset>(*r.current));
        r.current->m_nFrameRate = 25000;
        r.current->m_rcFrame = CRect(0, 0, 720, 576);
        r.current->m_nOverlayStrips = 4;
        r.current->m_previewSettings.rate = 5000;
        return TRUE;
    };
    EXPECT_TRUE(Run(32862));
    ASSERT_EQ(app.m_presets.size(), 2u);
    EXPECT_EQ(app.m_presets[1]->m_strName, "Current settings");
    EXPECT_EQ(doc.GetFrameRate(), 25000);
    EXPECT_EQ(doc.GetFrameSize(), CSize(720, 576));
    // Three fixed strips plus the four overlay strips of the preset.
    EXPECT_EQ(doc.GetVideoStripCount(), 7);
    EXPECT_EQ(frame.m_previewSettings.rate, 5000);
    EXPECT_EQ(doc.GetUndoManager().GetUndoCount(), before + 1);
}

TEST_F(Commands, SearchSelectsTheFirstClipByAliasOrNameAndOffersToSearchAgain)
{
    CScriptedPrompter prompter;
    CPane* a = Video(0, 0, 50);
    CPane* b = Video(200, 2, 50);
    CPane* s = MakeClip<CTestSoundClip>(300, 0, 0, 50).release();
    doc.AddSoundClip(s);
    a->m_strAlias = "intro";
    b->m_strAlias = "shared";
    s->m_strAlias = "shared";
    a->SetSelected(TRUE);
    // With 10 frames to a cell, the found clip's start at frame 200 is cell 20, the scroll
    // position expected below.
    doc.m_nFramesPerCell = 10;
    std::vector<CString> texts = {"nothing", "shared"};
    std::vector<SearchRequest> shown;
    dialogs.search = [&](SearchRequest& r) {
        shown.push_back(r);
        // Once the texts are used up the hook cancels, so an unexpected extra dialog ends the
        // search instead of calling front() on an empty vector.
        if (texts.empty()) return FALSE;
        r.text = texts.front();
        texts.erase(texts.begin());
        return TRUE;
    };
    prompter.Answer(IDYES);
    EXPECT_TRUE(Run(32834));
    ASSERT_EQ(shown.size(), 2u);
    // The clips are listed with the pictures first and the sounds after them.
    EXPECT_EQ(shown[0].aliases, (std::vector<CString>{"intro", "shared", "shared"}));
    EXPECT_EQ(shown[0].names.size(), 3u);
    EXPECT_TRUE(shown[0].byAlias);
    // The second dialog starts blank and does not repeat the text that was not found.
    EXPECT_TRUE(shown[1].text.empty());
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(prompter.Messages()[0].text, "Cannot find clip.\nContinue search?");
    // The video clip comes before the sound clip of the same alias.
    EXPECT_FALSE(a->IsSelected());
    EXPECT_TRUE(b->IsSelected());
    EXPECT_FALSE(s->IsSelected());
    EXPECT_EQ(doc.GetScrollPos(), 20);

    // Not found, and No: the search ends with the selection as it was.
    texts = {"nothing"};
    prompter.Answer(IDNO);
    EXPECT_TRUE(Run(32834));
    // Exactly one more dialog was shown: after No the search does not ask again.
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_TRUE(b->IsSelected());
}
TEST_F(Commands, ANewTextClipIsPlacedOnlyWhenItsDialogIsConfirmed)
{
    const int before = doc.GetUndoManager().GetUndoCount();
    EXPECT_TRUE(Run(32783));  // cancelled: no clip
    EXPECT_EQ(doc.GetClipCount(), 0);
    dialogs.setText = [](SetTextRequest& r) {
        r.params.m_strText = "Title";
        return TRUE;
    };
    doc.SetInsertPoint(40, 0, TRUE);
    EXPECT_TRUE(Run(32783));
    ASSERT_EQ(doc.GetVideoClips().size(), 1u);
    const CPane* text = doc.GetVideoClips()[0];
    EXPECT_EQ(text->GetDisplayName(), "Title");
    EXPECT_EQ(text->GetStart(), 40);
    EXPECT_TRUE(text->IsVisible());
    EXPECT_EQ(doc.m_nInsertStrip, kNoInsert);
    // The count was taken before the cancelled attempt, so this also shows that the cancel
    // recorded nothing.
    EXPECT_EQ(doc.GetUndoManager().GetUndoCount(), before + 1);
}
}  // namespace
