/*
 * State shared by the picture clips: copying and saving of filters, key and path, the playback
 * position, and the planes attached to a picture. Filters and path belong to one clip each, so
 * copies are deep. Pictures only borrow planes: AttachMaskPlane lends the clip's mask and
 * DetachPlanes takes the pointers off again without freeing anything.
 */
#include "project/PaneVideo.h"

#include <algorithm>
#include <cstring>

#include "media/Image.h"
#include "platform/framework/Archive.h"
#include "platform/framework/MessageBox.h"

IMPLEMENT_SERIAL(CPaneVideo, CPane, VERSIONABLE_SCHEMA | 3)

CPaneVideo::CPaneVideo() = default;

CPaneVideo::CPaneVideo(const CString& path, int rate, int displayMode) : CPane(path, rate, displayMode) {}

CPaneVideo::CPaneVideo(const CPaneVideo& other) : CPane(other), m_key(other.m_key)
{
    m_filters.reserve(other.m_filters.size());
    // Each filter is duplicated, so editing a cloned clip leaves the original's filters alone.
    for (const auto& filter : other.m_filters) m_filters.push_back(std::make_unique<CFilter>(*filter));
    if (other.m_pPath) m_pPath = std::make_unique<CPath>(*other.m_pPath);
}

CPaneVideo::~CPaneVideo() = default;

void CPaneVideo::Serialize(CArchive& ar)
{
    CPane::Serialize(ar);
    if (ar.IsStoring()) {
        m_key.Serialize(ar);
        // This flag tells the loader whether a path record follows; any nonzero value counts as
        // yes.
        ar << DWORD(m_pPath ? 1 : 0);
        if (m_pPath) m_pPath->Serialize(ar);
        ar << DWORD(m_filters.size());
        for (const auto& filter : m_filters) filter->Serialize(ar);
        return;
    }
    m_key.Serialize(ar);
    DWORD hasPath;
    ar >> hasPath;
    // Path and filters are read into locals and moved in at the end, so a read that throws leaves
    // the clip's present ones in place.
    std::unique_ptr<CPath> path;
    if (hasPath) {
        path = std::make_unique<CPath>();
        path->Serialize(ar);
    }
    DWORD count;
    ar >> count;
    // Each record takes its bytes as it is read, so a damaged count ends at the end
    // of the archive without reserving anything for it.
    std::vector<std::unique_ptr<CFilter>> filters;
    for (DWORD i = 0; i < count; ++i) {
        auto filter = std::make_unique<CFilter>();
        filter->Serialize(ar);
        filters.push_back(std::move(filter));
    }
    m_pPath = std::move(path);
    m_filters = std::move(filters);
}

BOOL CPaneVideo::Trim(CFrelDoc*)
{
    AfxMessageBox("Implement later");
    return TRUE;
}

void CPaneVideo::BeginPlayback()
{
    m_dLastPos = kNoLastPos;
    m_bSequential = TRUE;
}

void CPaneVideo::EndPlayback()
{
    m_dLastPos = kNoLastPos;
    m_bSequential = FALSE;
    // The bits are not owned, so the pointer is dropped here and not kept beyond the playback.
    m_pLastBits = nullptr;
}

BOOL CPaneVideo::IsOnVideoStripAt(const int frame) const
{
    // A clip taken off the timeline keeps its old place; it lies on no strip.
    if (!m_bVisible) return FALSE;
    if (m_nStrip != 0 && m_nStrip != 2) return FALSE;
    // The end is exclusive: start 100 with length 10 covers 100 to 109. The sum is 64-bit so a
    // late start cannot overflow.
    return m_nStart <= frame && int64_t(frame) < int64_t(m_nStart) + GetLength();
}

BOOL CPaneVideo::AllFiltersOk() const
{
    // A clip without filters gives TRUE.
    return std::all_of(m_filters.begin(), m_filters.end(), [](const auto& f) { return f->IsFrameLocal(); })
               ? TRUE
               : FALSE;
}

int CPaneVideo::ProgressAt(int frame) const
{
    const int length = GetLength();
    // With length 11, frame 5 gives 5000 and frame 10 gives 10000. Frames outside the clip are
    // clamped to the ends, and a length of 0 returns 0 before the division.
    const int64_t divisor = length < 2 ? length : int64_t(length) - 1;
    if (divisor <= 0) return 0;
    const int64_t t = int64_t(frame) * 10000 / divisor;
    return int(std::clamp<int64_t>(t, 0, 10000));
}

void CPaneVideo::AttachMaskPlane(CImage* out)
{
    if (!out) return;
    const int width = out->GetSafeWidth(), height = out->GetSafeHeight();
    if (width <= 0 || height <= 0) {
        DetachPlanes(out);
        return;
    }
    if (width != m_nMaskPlaneWidth || height != m_nMaskPlaneHeight || !m_pMaskPlane) {
        // The fields are reset before allocating, so if resize throws, the next call builds the
        // plane anew instead of using a stale pointer.
        m_pMaskPlane = nullptr;
        m_nMaskPlaneWidth = m_nMaskPlaneHeight = -1;
        std::vector<BYTE>().swap(m_maskPlane);
        // Three spare bytes per row leave room for rows padded to 4 bytes: width 5 needs 8 and
        // gets 8.
        m_maskPlane.resize(size_t(int64_t(width) + 3) * size_t(height));
        m_pMaskPlane = m_maskPlane.data();
        m_nMaskPlaneWidth = width;
        m_nMaskPlaneHeight = height;
    }
    // The plane is reused between calls, so the previous mask has to be wiped each time.
    std::memset(m_pMaskPlane, 0, m_maskPlane.size());
    out->m_pMask = m_pMaskPlane;
    out->m_pScale = nullptr;
}

void CPaneVideo::DetachPlanes(CImage* out)
{
    if (!out) return;
    out->m_pMask = nullptr;
    out->m_pScale = nullptr;
}
