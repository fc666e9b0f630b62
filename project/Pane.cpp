/*
 * Implements the base clip: a span of source frames between an in mark and an out mark, placed at
 * a start frame on a strip. The length is not stored but is the out mark minus the in mark, so
 * trimming, splitting and rate changes work by adjusting marks and start together. Marks are
 * unsigned and places signed, so sums go through 64 bits or rely on unsigned wrap-around. Concrete
 * classes override the virtual operations; Split needs their Clone, as the one here returns null.
 */
#include "project/Pane.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/framework/Archive.h"
#include "platform/win/SplitPath.h"
#include "project/Groupper.h"
#include "project/services/ProjectServices.h"

IMPLEMENT_SERIAL(CPane, CGroupMember, VERSIONABLE_SCHEMA | 3)

namespace {
void ResetMarks(std::array<DWORD, kMarkCount>& marks)
{
    // Bookmarks start unset, while in and out start at 0, which makes the length 0.
    marks.fill(kUnsetMark);
    marks[0] = marks[1] = 0;
}

// Base steps this far from 1 are damage: speed 100 % is taken instead.
constexpr double kMinBaseStep = 0.0001;
constexpr double kMaxBaseStep = 1000000.0;
}

CPane::CPane() { ResetMarks(m_marks); }

CPane::CPane(const CString& path, int rate, int displayMode)
    : m_nRate(rate), m_strPath(path), m_nDisplayMode(displayMode)
{
    ResetMarks(m_marks);
}

// The thumbnail cache and the bin thumbnail are not copied, so a clone starts with empty ones and
// builds its own.
CPane::CPane(const CPane& other)
    : CGroupMember(other),
      m_bMissing(FALSE),
      m_dStep(other.m_dStep),
      m_dBaseStep(other.m_dBaseStep),
      m_nRate(other.m_nRate),
      m_bClone(TRUE),
      m_bVisible(FALSE),
      m_strAlias(other.m_strAlias),
      m_strPath(other.m_strPath),
      m_marks(other.m_marks),
      m_nDisplayMode(other.m_nDisplayMode),
      m_nStart(other.m_nStart),
      m_nStrip(other.m_nStrip),
      m_nGrabOffset(other.m_nGrabOffset),
      m_bUseStopFrame(other.m_bUseStopFrame),
      m_nStopFrame(other.m_nStopFrame)
{
}

CPane::~CPane()
{
    // A clone holds its original's group pointer without being listed there;
    // destroying it must leave that group intact.
    if (m_bClone && !IsListedInGroup()) m_pGroup = nullptr;
}

CString CPane::GetDisplayName() const
{
    const PathParts parts = SplitPath(m_strPath);
    return parts.fname + parts.ext;
}

CString CPane::GetFolder() const
{
    const PathParts parts = SplitPath(m_strPath);
    return parts.drive + parts.dir;
}

void CPane::SetLength(int length)
{
    if (IsValidLength(length)) m_marks[1] = m_marks[0] + DWORD(length);
}

int CPane::ClampLeftEdge(int x) const
{
    const int64_t end = int64_t(m_nStart) + GetLength();
    // The left edge may reach the end, which leaves a length of 0; there is no lower limit here.
    return x < end ? x : int(end);
}

int CPane::ClampRightEdge(int x) const { return x > m_nStart ? x : m_nStart; }

// Moves start and in mark by the same amount, so the right end stays put: start 100, marks 20 and
// 70, moved to 110 gives in mark 30 and still ends at 150. A move to the left adds a wrapped
// value, which subtracts. Nothing is checked, so the caller clamps first.
void CPane::MoveLeftEdge(int start)
{
    const int64_t d = int64_t(start) - m_nStart;
    m_nStart = start;
    m_marks[0] += DWORD(d);
}

void CPane::MoveRightEdge(int end) { m_marks[1] = m_marks[0] + DWORD(int64_t(end) - m_nStart); }

int CPane::HitTest(const StripDrawContext& ctx, CPoint pt) const
{
    // The left zone is tested first and wins where the two 10-pixel zones of a narrow clip
    // overlap.
    if (int64_t(pt.x) - ctx.clip.left < 10) return 2;
    if (int64_t(ctx.clip.right) - pt.x < 10) return 3;
    return 1;
}

void CPane::ChangeRate(int rate)
{
    // A rate of 0 or less is no rate: nothing to scale to or from.
    if (rate <= 0 || m_nRate <= 0 || rate == m_nRate) {
        if (rate > 0 && m_nRate <= 0) m_nRate = rate;
        return;
    }
    // A clip never placed keeps "no frame" rather than a scaled, meaningless start.
    if (m_nStart != kNoFrame) m_nStart = int(int64_t(m_nStart) * rate / m_nRate);
    for (DWORD& mark : m_marks)
        if (mark != kUnsetMark) mark = DWORD(uint64_t(mark) * uint64_t(rate) / uint64_t(m_nRate));
    // Steps scale against the marks, so the same source stays covered: from rate 15000 to 30000 an
    // in mark of 20 becomes 40 and a step of 10000 becomes 5000. m_nRate changes last because the
    // lines above divide by the old rate.
    m_dStep = m_dStep * m_nRate / rate;
    m_dBaseStep = m_dBaseStep * m_nRate / rate;
    m_nRate = rate;
}

void CPane::SetInPoint(int v)
{
    if (v < 0 || DWORD(v) >= m_marks[1]) return;
    // Keeps the length by moving the out mark along, and must come first as it needs the old in
    // mark: 20 and 70 with v = 30 become 30 and 80.
    m_marks[1] = m_marks[1] - m_marks[0] + DWORD(v);
    m_marks[0] = DWORD(v);
}

void CPane::SetPosition(CPoint at)
{
    m_nStrip = at.y;
    m_nStart = at.x < 0 ? 0 : at.x;
}

BOOL CPane::Contains(CPoint at) const
{
    return at.y == m_nStrip && m_nStart <= at.x && int64_t(at.x) < int64_t(m_nStart) + GetLength();
}

BOOL CPane::Intersects(CPoint from, int to) const
{
    if (from.y != m_nStrip) return FALSE;
    const int64_t start = m_nStart, end = int64_t(m_nStart) + GetLength();
    if (start >= end || from.x >= to) return FALSE;
    // Both ranges exclude their end, so a clip ending at 50 does not intersect one starting there.
    return start < to && from.x < end;
}

BOOL CPane::WouldOverlap(const CPane* other, CPoint at) const
{
    if (!other || other == this) return FALSE;
    const int64_t to = int64_t(at.x) + other->GetLength();
    // The end is capped because Intersects takes an int.
    return Intersects(at, to > INT32_MAX ? INT32_MAX : int(to));
}

BOOL CPane::IsFrameValid(int t) const { return m_bVisible && t >= 0 && t < GetLength(); }

void CPane::GetSnapPoints(std::vector<DWORD>& points, int mode) const
{
    // Mode 1 gives the start, the end and the bookmarks, mode 2 the start alone and mode 3 the end
    // alone.
    if (mode == 1 || mode == 2) points.push_back(DWORD(m_nStart));
    if (mode == 1 || mode == 3) points.push_back(DWORD(m_nStart) + DWORD(GetLength()));
    if (mode != 1) return;
    // Bookmarks are in source frames and are shifted to project frames: start 100, in mark 20 and
    // bookmark 35 give 115.
    for (int i = kFirstBookmark; i < kMarkCount; ++i)
        if (IsBookmarkInside(m_marks[i])) points.push_back(DWORD(m_nStart) - m_marks[0] + m_marks[i]);
}

CPane* CPane::Split(int offset)
{
    const int n = GetLength();
    // Cloned before the left part is shortened, so the right part starts with the full marks; a
    // null clone leaves this clip unchanged.
    CPane* right = Clone();
    if (!right) return nullptr;
    SetLength(offset);
    right->SetPosition(CPoint(int(int64_t(m_nStart) + offset), m_nStrip));
    // Must precede SetLength, since SetInPoint refuses a value at or past the out mark. For start
    // 100, marks 20 and 70 and offset 30, the right part starts at 130 with marks 50 and 100, and
    // the next line cuts the out mark to 70.
    right->SetInPoint(int(int64_t(GetInPoint()) + offset));
    right->SetLength(n - offset);
    // The copy constructor makes clones hidden.
    right->SetVisible(TRUE);
    // The right part is a clip of the document, outside any group.
    right->m_bClone = FALSE;
    right->m_pGroup = nullptr;
    return right;
}

BOOL CPane::EditAlias()
{
    SetAliasRequest request;
    request.displayName = GetDisplayName();
    request.alias = m_strAlias.empty() ? request.displayName : m_strAlias;
    if (!GetProjectServices().dialogs->RunSetAlias(request)) return FALSE;
    m_strAlias = request.alias;
    return TRUE;
}

BOOL CPane::IsInSameGroup(const CPane* other) const
{
    CGroupper* top = GetTopGroup();
    // Without the null test two ungrouped clips would count as being in the same group.
    return top && other && top == other->GetTopGroup();
}

// Reading must follow the exact order of writing, as the fields carry no names. The missing flag,
// clone flag and grab offset are not stored.
void CPane::Serialize(CArchive& ar)
{
    CGroupMember::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(kMarkCount);
        for (DWORD mark : m_marks) ar << mark;
        ar << m_dStep << m_dBaseStep;
        ar << DWORD(m_nRate) << DWORD(m_bVisible);
        ar << m_strAlias << m_strPath;
        ar << DWORD(m_bUseStopFrame) << LONG(m_nStopFrame);
        const LONG place[3] = {m_nDisplayMode, m_nStart, m_nStrip};
        ar << place[0] << place[1] << place[2];
        return;
    }
    // The number of marks is fixed, so a record with another count is refused rather than partly
    // read.
    if (ar.ReadCount() != size_t(kMarkCount)) AfxThrowArchiveException(CArchiveException::generic);
    for (DWORD& mark : m_marks) ar >> mark;
    ar >> m_dStep >> m_dBaseStep;
    // Read into locals of the stored widths, then checked and converted before they reach the
    // fields.
    DWORD rate, visible, useStop;
    LONG stop, mode, start, strip;
    ar >> rate >> visible;
    ar >> m_strAlias >> m_strPath;
    ar >> useStop >> stop >> mode >> start >> strip;
    // A rate of 0 or less, or steps that are not numbers, cannot come from a valid file.
    if (LONG(rate) <= 0 || !std::isfinite(m_dStep) || !std::isfinite(m_dBaseStep))
        AfxThrowArchiveException(CArchiveException::generic);
    m_nRate = LONG(rate);
    m_bVisible = visible ? TRUE : FALSE;
    m_bUseStopFrame = useStop ? TRUE : FALSE;
    m_nStopFrame = stop;
    m_nDisplayMode = mode;
    m_nStart = start;
    m_nStrip = strip;
    // Only the size of the base step is judged, so a negative one within the limits is kept.
    const double base = std::fabs(m_dBaseStep);
    if (base < kMinBaseStep || base > kMaxBaseStep) m_dBaseStep = m_dStep;
}
