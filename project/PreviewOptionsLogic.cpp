/*
 * Translates between the stored preview settings and the values the options dialog shows, editing
 * the record through a pointer it does not own. GetValues fills the controls and Apply checks them
 * before writing anything back. The compressor and sound format commands change the record at
 * once, without waiting for Apply.
 */
#include "project/PreviewOptionsLogic.h"

#include <algorithm>
#include <cstdlib>

#include "project/services/ProjectServices.h"

const char* const CPreviewOptionsLogic::kStandardSizes[kStandardSizeCount] = {"160x120", "320x240"};

namespace {
// "<digits>x<digits>".
CSize ParseSize(const char* text)
{
    char* end = nullptr;
    const long w = std::strtol(text, &end, 10);
    // For "160x120" the first call stops at the x with 160, and the second reads 120 after it.
    // Text without an x gives height 0.
    const long h = end && *end == 'x' ? std::strtol(end + 1, nullptr, 10) : 0;
    return CSize(int32_t(w), int32_t(h));
}

CSize AtLeastOne(CSize s) { return CSize(std::max<int32_t>(1, s.cx), std::max<int32_t>(1, s.cy)); }
}

PreviewOptionsValues CPreviewOptionsLogic::GetValues() const
{
    const PreviewSettings& s = *m_pSettings;
    PreviewOptionsValues v;
    v.framesPerSecond = s.rate / 1000;
    v.userDefined = s.sizeMode == 1;
    v.sizeIndex = s.sizeIndex;
    v.width = s.width;
    v.height = s.height;
    v.createFile = s.createFile != 0;
    return v;
}

// Indexes 0 and 1 are the fixed sizes, 2 is a quarter and 3 half of each frame side, and any other
// index the full frame. A 720x576 frame gives 180x144 for index 2; a side of 3 would divide to 0
// and is raised to 1.
CSize CPreviewOptionsLogic::StandardSize(int index) const
{
    if (index >= 0 && index < kStandardSizeCount) return ParseSize(kStandardSizes[index]);
    if (index == 2) return AtLeastOne(CSize(m_frame.cx / 4, m_frame.cy / 4));
    if (index == 3) return AtLeastOne(CSize(m_frame.cx / 2, m_frame.cy / 2));
    return AtLeastOne(m_frame);
}

BOOL CPreviewOptionsLogic::Apply(const PreviewOptionsValues& v)
{
    // Compared as shown: a stored 29970 appears as 29, and leaving 29 alone keeps 29970. An
    // untouched rate also skips the range test, so a stored 500, shown as 0, does not block OK.
    const bool rateEdited = v.framesPerSecond != GetValues().framesPerSecond;
    if (rateEdited && (v.framesPerSecond < 1 || v.framesPerSecond > 10000)) return FALSE;
    // All tests come before the first write, which is what keeps the record whole on FALSE. Width
    // and height are tested only when they will be used.
    if (v.userDefined && (v.width < 1 || v.width > 600000 || v.height < 1 || v.height > 600000)) return FALSE;
    PreviewSettings& s = *m_pSettings;
    s.createFile = v.createFile ? 1 : 0;
    // The stored rate stays unless its whole frames per second were edited.
    if (rateEdited) s.rate = v.framesPerSecond * 1000;
    s.sizeMode = v.userDefined ? 1 : 0;
    s.sizeIndex = v.sizeIndex;
    const CSize size = v.userDefined ? CSize(v.width, v.height) : StandardSize(v.sizeIndex);
    s.width = size.cx;
    s.height = size.cy;
    return TRUE;
}

BOOL CPreviewOptionsLogic::OnChooseCompressor()
{
    return GetProjectServices().dialogs->RunVideoCompressor(m_pSettings->compression);
}

BOOL CPreviewOptionsLogic::OnSoundFormat()
{
    SoundParamsRequest request;
    request.format = m_pSettings->soundFormat;
    request.compressor = m_pSettings->GetSoundCompressor();
    // An empty name is offered as PCM, and is stored as such if the user confirms it.
    if (request.compressor.empty()) request.compressor = "PCM";
    if (!GetProjectServices().dialogs->RunSoundParams(request)) return FALSE;
    m_pSettings->soundFormat = request.format;
    m_pSettings->SetSoundCompressor(request.compressor);
    return TRUE;
}
