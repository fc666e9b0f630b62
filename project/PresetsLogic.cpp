/*
 * Carries out the commands of the presets dialog on two objects owned elsewhere: the current
 * settings and the list of presets. Commands on the list act on m_nSelected, which is -1 or a
 * valid index, while the property commands edit the current settings directly. Load copies from
 * the list to the current settings, and OnOK copies the other way. A snapshot taken at
 * construction serves Restore.
 */
#include "project/PresetsLogic.h"

#include <cmath>
#include <cstring>

#include "platform/framework/MessageBox.h"
#include "project/services/ProjectServices.h"
#include "res/Strings.h"

namespace {
constexpr UINT IDS_NONE = 51, IDS_SOUND_FORMAT = 52, IDS_GENERAL = 53, IDS_NO_COMPRESSION = 54, IDS_BYTES = 55,
               IDS_KBYTES = 56, IDS_COMPRESSION = 57, IDS_PREVIEW_DISK = 58, IDS_PREVIEW_RAM = 59, IDS_FPS = 60,
               IDS_FULL_FRAME = 61, IDS_DELETE_PRESET = 62, IDS_MONO = 63, IDS_STEREO = 64, IDS_OVERLAY_STRIPS = 130,
               IDS_SOUND_STRIPS = 134;

CString Text(UINT id) { return LoadString(id); }

// Sound counts as absent when it is switched off or its compression has no type. Otherwise the
// rate is cut to whole thousands, so 22050 shows as 22, and a channel count other than 2 is called
// mono.
CString SoundText(const CPreset& p)
{
    const WAVEFORMATEX* f = p.GetSoundFormat();
    if (!p.m_bSoundOn || p.m_soundCompression.fccType == 0) return " " + Text(IDS_NONE);
    return FormatString(Text(IDS_SOUND_FORMAT).c_str(), unsigned(f->nSamplesPerSec / 1000), unsigned(f->wBitsPerSample),
                        Text(f->nChannels == 2 ? IDS_STEREO : IDS_MONO).c_str());
}

CString DataRateText(DWORD bytesPerSecond)
{
    // 1000 still shows as bytes; 1001 becomes 1.001 + 0.005 = 1.006 and shows as 1.01, so the
    // added half unit pushes the second decimal upwards.
    if (bytesPerSecond <= 1000) return FormatString("%u %s", unsigned(bytesPerSecond), Text(IDS_BYTES).c_str());
    return FormatString("%.2f %s", bytesPerSecond * 0.001 + 0.005, Text(IDS_KBYTES).c_str());
}

// Index 0 is 24 bits, 1 is 16 and 2 is 8. Other depths are shown as index 0 and therefore become
// 24 once the general properties are confirmed.
int BitsFromIndex(int index) { return index == 1 ? 16 : index == 2 ? 8 : 24; }
int IndexFromBits(int bits) { return bits == 16 ? 1 : bits == 8 ? 2 : 0; }
}

// `current` must not be null, as it is copied here for OnRestore.
CPresetsLogic::CPresetsLogic(CPreset* current, PresetList* presets)
    : m_pCurrent(current), m_pPresets(presets), m_opened(*current)
{
}

std::vector<CString> CPresetsLogic::GetListEntries() const
{
    std::vector<CString> entries;
    // Pads short names with spaces to 16 characters; longer ones are not cut.
    for (const auto& preset : *m_pPresets) entries.push_back(FormatString("%-16s", preset->m_strName.c_str()));
    return entries;
}

// An index outside the list clears the selection, which is what lets the other methods index the
// list after testing HasSelection alone.
void CPresetsLogic::Select(int index) { m_nSelected = index >= 0 && index < int(m_pPresets->size()) ? index : -1; }

BOOL CPresetsLogic::OnAdd()
{
    PresetNameRequest request;
    if (!GetProjectServices().dialogs->RunPresetName(request)) return FALSE;
    // The new preset starts as a copy of the current settings, not of the selected preset, and
    // takes only its name and description from the dialog.
    auto preset = std::make_unique<CPreset>(*m_pCurrent);
    preset->m_strName = request.name;
    preset->m_strDescription = request.description;
    m_pPresets->push_back(std::move(preset));
    // The new preset becomes the selection, so OnOK will write later edits of the current settings
    // into it too.
    m_nSelected = int(m_pPresets->size()) - 1;
    return TRUE;
}

// Copies the whole preset, name and description included, over the current settings. The two stay
// separate objects, so later edits reach the preset only through OnOK.
BOOL CPresetsLogic::OnLoad()
{
    if (!HasSelection()) return FALSE;
    *m_pCurrent = *(*m_pPresets)[size_t(m_nSelected)];
    return TRUE;
}

BOOL CPresetsLogic::OnRename()
{
    if (!HasSelection()) return FALSE;
    CPreset& preset = *(*m_pPresets)[size_t(m_nSelected)];
    // The dialog works on copies of both texts, so refusing it leaves the preset unchanged.
    PresetNameRequest request{preset.m_strName, preset.m_strDescription};
    if (!GetProjectServices().dialogs->RunPresetName(request)) return FALSE;
    preset.m_strName = request.name;
    preset.m_strDescription = request.description;
    return TRUE;
}

BOOL CPresetsLogic::OnDelete()
{
    if (!HasSelection()) return FALSE;
    const CPreset& preset = *(*m_pPresets)[size_t(m_nSelected)];
    if (AfxMessageBox(FormatString(Text(IDS_DELETE_PRESET).c_str(), preset.m_strName.c_str()), MB_YESNO) != IDYES)
        return FALSE;
    // Destroys the preset that the reference above names, so `preset` must not be used from here
    // on.
    m_pPresets->erase(m_pPresets->begin() + m_nSelected);
    // No neighbour is selected in its place, so an OnOK that follows directly overwrites no
    // preset.
    m_nSelected = -1;
    return TRUE;
}

// Brings back the current settings only; presets added, renamed or deleted meanwhile stay that
// way.
BOOL CPresetsLogic::OnRestore()
{
    *m_pCurrent = m_opened;
    return TRUE;
}

BOOL CPresetsLogic::OnGeneralProperties()
{
    CPreset& p = *m_pCurrent;
    GeneralPropertiesRequest request;
    request.fieldsMode = p.m_nFieldsMode;
    request.soundOn = p.m_bSoundOn;
    // Integer division cuts the rate to two decimals: 23976 / 10 = 2397, shown as 23.97.
    request.framesPerSecond = p.m_nFrameRate / 10 * 0.01;
    // Right and bottom serve as width and height, which holds while the rectangle starts at 0,0.
    request.frameWidth = p.m_rcFrame.right;
    request.frameHeight = p.m_rcFrame.bottom;
    request.overlayStrips = p.m_nOverlayStrips;
    request.soundStrips = p.m_nSoundStrips;
    request.bitsIndex = IndexFromBits(p.m_nBitsPerPixel);
    // Kept for an exact comparison afterwards. Without it, confirming an untouched 23.97 would
    // turn a stored 23976 into 23970.
    const double shown = request.framesPerSecond;
    if (!GetProjectServices().dialogs->RunGeneralProperties(request)) return FALSE;
    p.m_nFieldsMode = request.fieldsMode;
    p.m_bSoundOn = request.soundOn;
    // The stored rate stays unless its shown value was edited.
    if (request.framesPerSecond != shown) {
        // Rounding absorbs binary fractions, so 29.97 gives exactly 29970.
        const double rate = std::round(request.framesPerSecond * 1000.0);
        // Tested before the cast, since converting a double beyond the range of LONG is undefined.
        // A rate that fails leaves the old one in place while the other fields are still taken.
        if (rate >= 1.0 && rate <= 2147483647.0) p.m_nFrameRate = LONG(rate);
    }
    p.m_rcFrame.right = request.frameWidth;
    p.m_rcFrame.bottom = request.frameHeight;
    p.m_nOverlayStrips = request.overlayStrips;
    p.m_nSoundStrips = request.soundStrips;
    p.m_nBitsPerPixel = BitsFromIndex(request.bitsIndex);
    return TRUE;
}

BOOL CPresetsLogic::OnCompression()
{
    return GetProjectServices().dialogs->RunVideoCompressor(m_pCurrent->m_movieCompression);
}

BOOL CPresetsLogic::OnPreviewProperties()
{
    PreviewOptionsRequest request{&m_pCurrent->m_previewSettings, m_pCurrent->GetFrameSize()};
    return GetProjectServices().dialogs->RunPreviewOptions(request);
}

BOOL CPresetsLogic::OnSoundProperties()
{
    CPreset& p = *m_pCurrent;
    SoundParamsRequest request;
    request.compressor = p.m_soundCompression.GetName();
    if (request.compressor.empty()) request.compressor = "PCM";
    WAVEFORMATEX* format = p.GetSoundFormat();
    // Zero channels marks a format not yet filled in. The default is mono, 16 bits at 22050 Hz: 2
    // bytes a block, and 22050 * 2 = 44100 bytes a second.
    if (format->nChannels == 0) *format = {WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0};
    request.format = *format;
    if (!GetProjectServices().dialogs->RunSoundParams(request)) return FALSE;
    *format = request.format;
    p.m_soundCompression.SetName(request.compressor);
    return TRUE;
}

void CPresetsLogic::OnOK()
{
    if (HasSelection()) {
        CPreset& preset = *(*m_pPresets)[size_t(m_nSelected)];
        // Copied by value, because the assignment that follows overwrites both texts in the
        // preset.
        const CString name = preset.m_strName, description = preset.m_strDescription;
        preset = *m_pCurrent;
        // The preset keeps its own name.
        preset.m_strName = name;
        preset.m_strDescription = description;
    }
}

// Depends on nothing but the preset passed in, so it serves list entries and the current settings
// alike. Sound, frame and strip counts come first, then the film compression, then the preview.
CString CPresetsLogic::FormatSummary(const CPreset& p)
{
    const CSize size = p.GetFrameSize();
    const CString general =
        FormatString(Text(IDS_GENERAL).c_str(), SoundText(p).c_str(), int(size.cx), int(size.cy),
                     p.m_nFrameRate * 0.001, int(p.m_nBitsPerPixel)) +
        FormatString(Text(IDS_OVERLAY_STRIPS).c_str(), int(p.m_nOverlayStrips)) +
        FormatString(Text(IDS_SOUND_STRIPS).c_str(), int(p.m_nSoundStrips)) + "\r\n";
    const CompressionSettings& c = p.m_movieCompression;
    const CString name = c.GetName();
    const CString compression =
        name.empty() ? Text(IDS_NO_COMPRESSION)
                     : FormatString(Text(IDS_COMPRESSION).c_str(), name.c_str(), unsigned(c.dwKeyFrameEvery),
                                    DataRateText(c.dwBytesPerSecond).c_str(), unsigned(c.dwQuality / 100));
    // A disk preview shows its rate with the fraction, a memory preview in whole frames: 29970
    // gives 29.97 or 29. Quality above is stored in hundredths of a percent, so 7500 reads as 75.
    const PreviewSettings& v = p.m_previewSettings;
    CString preview;
    if (v.createFile) {
        const CString compressor = v.compression.GetName();
        preview = FormatString(Text(IDS_PREVIEW_DISK).c_str(), int(v.width), int(v.height), v.rate * 0.001,
                               (" " + (compressor.empty() ? Text(IDS_NONE) : compressor)).c_str());
    } else {
        preview = FormatString(Text(IDS_PREVIEW_RAM).c_str(), int(v.width), int(v.height), int(v.rate / 1000));
    }
    return general + compression + preview;
}

// The reference points into the list or at the current settings, so it must not be kept across a
// command that deletes a preset.
const CPreset& CPresetsLogic::Shown() const
{
    return HasSelection() ? *(*m_pPresets)[size_t(m_nSelected)] : *m_pCurrent;
}

CString CPresetsLogic::GetDescriptionText() const { return Shown().m_strDescription; }

CString CPresetsLogic::GetCompressorText() const
{
    const CString name = Shown().m_movieCompression.GetName();
    return name.empty() ? Text(IDS_FULL_FRAME) : name;
}

CString CPresetsLogic::GetFrameSizeText() const
{
    const CSize size = Shown().GetFrameSize();
    return FormatString("%i%s%i", int(size.cx), " x ", int(size.cy));
}

CString CPresetsLogic::GetFrameRateText() const
{
    return FormatString("%.2f %s", Shown().m_nFrameRate * 0.001, Text(IDS_FPS).c_str());
}
