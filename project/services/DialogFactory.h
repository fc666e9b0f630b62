#pragma once
// The dialogs the project opens, reached through a factory so that the model runs
// without windows. Each request carries the dialog's fields in and, on OK, out.
#include <array>
#include <deque>
#include <memory>
#include <vector>

#include "effects/text/TextParameters.h"
#include "platform/framework/Geometry.h"
#include "platform/framework/String.h"
#include "media/CompressionSettings.h"
#include "platform/win/WaveFormat.h"
#include "platform/win/WinTypes.h"

class CFilter;
class CFilterCatalogue;
class CFrelDoc;
class CPane;
class CPaneSound;
class CPaneTransition;
class CPaneVideo;
class CPath;
class CPreset;
class CTranspParameters;
class CTransition;
struct PreviewSettings;

// "General properties": the project's output settings and, for a new project, the
// preset list (index 0 keeps the current settings, i >= 1 picks preset i - 1).
struct GeneralPropertiesRequest {
    BOOL soundOn = TRUE;
    int soundStrips = 2;
    int overlayStrips = 1;
    int frameHeight = 240;
    int frameWidth = 320;
    int fieldsMode = 0;
    double framesPerSecond = 15.0;
    int bitsIndex = 0;  // 0: 24 bits, 1: 16, 2: 8
    BOOL withPresets = FALSE;
    // The presets offered after the current settings.
    std::vector<CString> presetNames;
    int presetIndex = 0;
};

// "Set alias": the display name shown, and the alias edited.
struct SetAliasRequest {
    CString displayName;
    CString alias;
};

// "Customize filters": the clip's working copies, edited in place; the clip takes
// them over on OK.
struct CustomizeFiltersRequest {
    CPaneVideo* clip = nullptr;
    std::vector<std::unique_ptr<CFilter>>* filters = nullptr;
    CFilterCatalogue* catalogue = nullptr;
};

// "Path settings": edits the clip's path in place; the smoothing flag comes back on OK.
struct PathSettingsRequest {
    CPaneVideo* clip = nullptr;
    int frameRate = 15000;
    CFrelDoc* doc = nullptr;
    CRect frame;
    CPath* path = nullptr;
    BOOL smooth = FALSE;
};

// "Transparency options": edits the key's parameters in place for the live preview.
struct TransparencyOptionsRequest {
    CFrelDoc* doc = nullptr;
    CTranspParameters* params = nullptr;
    CPaneVideo* clip = nullptr;
    CRect preview;
};

// "Clip speed": speed in percent (1..200) back on OK.
struct ClipSpeedRequest {
    int speed = 100;
    int units = 0;
    int frameRate = 15000;
    int duration = 0;
};

// "Tune movie clip" in its picture-sequence form: marks, stop flag and frame back on OK.
struct TuneSequenceRequest {
    int units = 0;
    std::array<DWORD, 12> marks{};
    CString path;
    BOOL useStopFrame = FALSE;
    DWORD stopFrame = 0;
    int frameRate = 15000;
    int speedFactor = 10000;
    int pictureCount = 0;
    BOOL marksEditable = TRUE;
};

// "Transition options": edits a working copy of the clip's transition; the clip takes
// it over on OK. `aToB`: the clip's A picture comes from strip Va.
struct TransitionOptionsRequest {
    CFrelDoc* doc = nullptr;
    BOOL aToB = TRUE;
    CTransition* transition = nullptr;
    int start = 0;
    int length = 0;
};

// "Trimming" of a transition between its two base clips; the dialog applies it itself.
struct TrimmingRequest {
    CPaneTransition* transition = nullptr;
    CPane* initialClip = nullptr;
    CPane* endClip = nullptr;
    int start = 0;
    int length = 0;
    int endInPoint = 0;
    int lastFrame = 0;
};

// "Tune movie clip" for a movie: marks in source frames, stop flag and frame back on OK.
struct TuneMovieRequest {
    int units = 0;
    std::array<DWORD, 12> marks{};
    CString path;
    BOOL useStopFrame = FALSE;
    DWORD stopFrame = 0;
    int frameRate = 15000;
    int speedFactor = 10000;
    // The movie's frames per 1000 s.
    int sourceRate = 15000;
    BOOL marksEditable = TRUE;
};

// "Tune sound clip": edits the clip's envelope in place while it plays; the marks
// come back on OK.
struct TuneSoundRequest {
    CPaneSound* clip = nullptr;
    int units = 0;
    std::array<DWORD, 12> marks{};
    WAVEFORMATEX playbackFormat{};
    BOOL marksEditable = TRUE;
};

// "Set text": the text parameters with the four first/last-frame offsets in whole
// percent, and the project frame (0, 0, width, height) for the preview.
struct SetTextRequest {
    CTextParameters params;
    CRect frame;
};

// "Sound parameters": a PCM sound format and the audio compressor's name.
struct SoundParamsRequest {
    WAVEFORMATEX format{};
    CString compressor;
};

// "Preset name": both empty for a new preset.
struct PresetNameRequest {
    CString name;
    CString description;
};

// "Presets" over a current preset and a working list, both edited in place.
struct PresetsRequest {
    CPreset* current = nullptr;
    std::vector<std::unique_ptr<CPreset>>* presets = nullptr;
};

// "Preview options" on a record edited in place on OK, with the project frame size.
struct PreviewOptionsRequest {
    PreviewSettings* settings = nullptr;
    CSize frame;
};

// The media open dialog for movies or sounds: the chosen files and, when the player
// marked them, the range in seconds of the one file (0.0 and -1.0 without marks).
struct MediaOpenRequest {
    BOOL sound = FALSE;
    // Several files may be chosen.
    BOOL multiple = TRUE;
    std::vector<CString> files;
    double markIn = 0.0;
    double markOut = -1.0;
};

// "Frame size": the strip height (30..120) in, height and cell width back on OK.
struct FrameSizeRequest {
    int height = 0;
    int width = 0;
};

// "Search": the clips' names and aliases in list order, the text and the alias flag back on OK.
struct SearchRequest {
    std::vector<CString> names;
    std::vector<CString> aliases;
    BOOL byAlias = FALSE;
    CString text;
};

// Answers of the "Path" question and of the missing-file dialog.
constexpr int kPathEdit = 1, kPathDelete = 4, kPathCancel = 2;
constexpr int kMissingSkip = 1, kMissingFind = 1088, kMissingCancel = 2;

// Dialog templates the document's commands ask for before they are offered.
constexpr int kFrameSizeTemplate = 124;
constexpr int kSearchTemplate = 162;
constexpr int kVideoCompressorTemplate = 305;
constexpr int kSoundParamsTemplate = 309;
constexpr int kMediaOpenTemplate = 313;

class IDialogFactory {
public:
    virtual ~IDialogFactory() = default;
    // FALSE while the dialog of that template is not built: its commands stay disabled.
    virtual BOOL HasDialog(int templateId)
    {
        (void)templateId;
        return TRUE;
    }
    // Each returns TRUE on OK with the results in the request, FALSE on Cancel.
    virtual BOOL RunGeneralProperties(GeneralPropertiesRequest& request) = 0;
    virtual BOOL RunSetAlias(SetAliasRequest& request) = 0;
    // The clip dialogs; without windows each is cancelled.
    virtual BOOL RunCustomizeFilters(CustomizeFiltersRequest&) { return FALSE; }
    virtual int RunPathQuestion() { return kPathCancel; }
    virtual BOOL RunPathSettings(PathSettingsRequest&) { return FALSE; }
    virtual BOOL RunTransparencyOptions(TransparencyOptionsRequest&) { return FALSE; }
    virtual BOOL RunClipSpeed(ClipSpeedRequest&) { return FALSE; }
    virtual BOOL RunTuneSequence(TuneSequenceRequest&) { return FALSE; }
    virtual BOOL RunTransitionOptions(TransitionOptionsRequest&) { return FALSE; }
    virtual BOOL RunTrimming(TrimmingRequest&) { return FALSE; }
    virtual BOOL RunTuneSound(TuneSoundRequest&) { return FALSE; }
    virtual BOOL RunTuneMovie(TuneMovieRequest&) { return FALSE; }
    virtual BOOL RunSetText(SetTextRequest&) { return FALSE; }
    // The missing-file dialog showing `message`: kMissingSkip, kMissingFind or kMissingCancel.
    virtual int RunMissingFile(const CString&) { return kMissingCancel; }
    // "Choose video compressor" on a compression record, edited in place on OK.
    virtual BOOL RunVideoCompressor(CompressionSettings&) { return FALSE; }
    virtual BOOL RunSoundParams(SoundParamsRequest&) { return FALSE; }
    virtual BOOL RunPresetName(PresetNameRequest&) { return FALSE; }
    virtual BOOL RunPreviewOptions(PreviewOptionsRequest&) { return FALSE; }
    virtual BOOL RunPresets(PresetsRequest&) { return FALSE; }
    // "Recover projects": the chosen auto-save files appended on OK.
    virtual BOOL RunRecoverProjects(std::vector<CString>& chosen)
    {
        (void)chosen;
        return FALSE;
    }
    // An information dialog by its template number.
    virtual void RunClipInfo(int /*templateId*/, CPane*, CFrelDoc*) {}
    virtual BOOL RunMediaOpen(MediaOpenRequest&) { return FALSE; }
    virtual BOOL RunFrameSize(FrameSizeRequest&) { return FALSE; }
    virtual BOOL RunSearch(SearchRequest&) { return FALSE; }
};

// Without windows every dialog is cancelled.
class CNullDialogFactory : public IDialogFactory {
public:
    BOOL RunGeneralProperties(GeneralPropertiesRequest&) override { return FALSE; }
    BOOL RunSetAlias(SetAliasRequest&) override { return FALSE; }
};

// Answers from queues; an empty queue cancels. Records what each dialog was shown.
class CScriptedDialogFactory : public IDialogFactory {
public:
    // Queues an OK that hands back `result`.
    void AnswerGeneralProperties(const GeneralPropertiesRequest& result) { m_general.push_back({true, result}); }
    void CancelGeneralProperties() { m_general.push_back({false, {}}); }
    void AnswerSetAlias(const CString& alias) { m_alias.push_back({true, alias}); }
    void CancelSetAlias() { m_alias.push_back({false, {}}); }

    BOOL RunGeneralProperties(GeneralPropertiesRequest& request) override
    {
        m_generalShown.push_back(request);
        if (m_general.empty()) return FALSE;
        auto [ok, result] = m_general.front();
        m_general.pop_front();
        if (ok) request = result;
        return ok;
    }
    BOOL RunSetAlias(SetAliasRequest& request) override
    {
        m_aliasShown.push_back(request);
        if (m_alias.empty()) return FALSE;
        auto [ok, alias] = m_alias.front();
        m_alias.pop_front();
        if (ok) request.alias = alias;
        return ok;
    }

    std::vector<GeneralPropertiesRequest> m_generalShown;
    std::vector<SetAliasRequest> m_aliasShown;

private:
    std::deque<std::pair<bool, GeneralPropertiesRequest>> m_general;
    std::deque<std::pair<bool, CString>> m_alias;
};
