/*
 * Holds the node list of a motion path, from the default pair through copying and archiving to
 * interpolation. Copying and loading build a separate list and swap it in last, so a failure
 * midway leaves the path's nodes as they were. GetParameters walks the list from the front to find
 * the segment around a progress value, which relies on ascending node times. FitToFrame rewrites
 * the corners and scale of the nodes, which later interpolation then picks up.
 */
#include "effects/path/Path.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/framework/Archive.h"

IMPLEMENT_SERIAL(CPath, CObject, VERSIONABLE_SCHEMA | 3)

CPath::CPath()
    : m_bSmooth(TRUE),
      m_pMaskBits(nullptr),
      m_nMaskStride(0),
      m_nMaskWidth(0),
      m_nMaskHeight(0),
      m_nEdgeX{},
      m_nEdgeY{},
      m_nEdgeLen{}
{
    // The first node keeps the default time 0. Halfway, at t = 5000, the pair gives x = 5000, the
    // frame centre.
    auto first = std::make_unique<CPathParameters>();
    first->m_ptPosition = CPoint(0, 5000);
    auto last = std::make_unique<CPathParameters>();
    last->m_nTime = 10000;
    last->m_ptPosition = CPoint(10000, 5000);
    m_Nodes.push_back(std::move(first));
    m_Nodes.push_back(std::move(last));
}

// A copy carries the nodes and the smoothing flag; its mask is made by its own
// first frame.
CPath::CPath(const CPath& other) : CPath()
{
    // The mask must not be copied member by member: m_pMaskBits points into the other path's own
    // vector.
    CopyNodes(other);
}

CPath& CPath::operator=(const CPath& other)
{
    if (this != &other) CopyNodes(other);
    return *this;
}

CPath::~CPath() = default;

void CPath::CopyNodes(const CPath& other)
{
    CPathNodeList nodes;
    nodes.reserve(other.m_Nodes.size());
    for (const auto& node : other.m_Nodes) nodes.push_back(std::make_unique<CPathParameters>(*node));
    m_Nodes.swap(nodes);
    m_bSmooth = other.m_bSmooth;
}

void CPath::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        Store(ar);
        return;
    }
    DWORD count = 0;
    ar >> count;
    // A path always has a node; a count its bytes cannot hold is damage, not a
    // reason to allocate.
    if (count == 0) AfxThrowArchiveException(CArchiveException::generic);
    ar.CheckAvailable(count, kPathNodeRecordSize);
    CPathNodeList nodes;
    nodes.reserve(count);
    for (DWORD i = 0; i < count; ++i) {
        auto node = std::make_unique<CPathParameters>();
        node->Serialize(ar);
        nodes.push_back(std::move(node));
    }
    m_Nodes.swap(nodes);
}

void CPath::Store(CArchive& ar) const
{
    ar << DWORD(m_Nodes.size());
    // Serialize is not const, but a const list of unique_ptr still gives access to mutable nodes.
    // That lets the const SaveFile share this code.
    for (const auto& node : m_Nodes) node->Serialize(ar);
}

namespace {

// P + ((N - P) * u + span / 2) / span, with span > 0. Damaged projects may hold
// any values, so the product is taken wide and the result saturated.
LONG Interpolate(LONG p, LONG n, int64_t u, int64_t span)
{
    // Adding half the span rounds a rising value to the nearest: from 100 to 205 at u = 1 of span
    // 2, (105 + 1) / 2 = 53 gives 153.
    const __int128 q = (__int128(int64_t(n) - p) * u + span / 2) / span;
    const __int128 r = p + q;
    return LONG(std::clamp<__int128>(r, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
}

void InterpolatePoint(CPoint& out, CPoint p, CPoint n, int64_t u, int64_t span)
{
    out.x = Interpolate(p.x, n.x, u, span);
    out.y = Interpolate(p.y, n.y, u, span);
}

}  // namespace

void CPath::GetParameters(CPathParameters* out, int t) const
{
    if (!out) return;
    if (m_Nodes.empty()) {
        *out = CPathParameters();
        return;
    }
    // Progress 0 yields the first node whatever its stored time, and a lone node serves for every
    // t.
    if (t == 0 || m_Nodes.size() == 1) {
        *out = *m_Nodes.front();
        return;
    }
    // Starting at 1 keeps k - 1 valid. A t equal to a node's time belongs to the segment that ends
    // there.
    size_t k = 1;
    while (k < m_Nodes.size() && t > m_Nodes[k]->m_nTime) ++k;
    if (k == m_Nodes.size()) {
        *out = *m_Nodes.back();
        return;
    }
    const CPathParameters& p = *m_Nodes[k - 1];
    const CPathParameters& n = *m_Nodes[k];
    // Progress since the node finished its rest. With p at 2000, a delay of 1000 and n at 6000, t
    // = 2500 gives u = -500 and the node holds; t = 4000 gives u = 1000 of span 3000, a third of
    // the way.
    const int64_t u = int64_t(t) - p.m_nTime - p.m_nDelay;
    *out = p;
    if (u <= 0) return;
    // t <= N.time and u > 0 make span >= u > 0.
    const int64_t span = int64_t(n.m_nTime) - p.m_nDelay - p.m_nTime;
    // Angles are blended as plain numbers, so 0 to 720 makes two full turns.
    out->m_nAngle = Interpolate(p.m_nAngle, n.m_nAngle, u, span);
    out->m_nScale = Interpolate(p.m_nScale, n.m_nScale, u, span);
    out->m_nDelay = Interpolate(p.m_nDelay, n.m_nDelay, u, span);
    // The resulting time is a blend as well and need not equal t: in the example above it is 3333
    // at t = 4000.
    out->m_nTime = Interpolate(p.m_nTime, n.m_nTime, u, span);
    for (int c = 0; c < 4; ++c) InterpolatePoint(out->m_ptCorner[c], p.m_ptCorner[c], n.m_ptCorner[c], u, span);
    InterpolatePoint(out->m_ptPosition, p.m_ptPosition, n.m_ptPosition, u, span);
    InterpolatePoint(out->m_ptAnchor, p.m_ptAnchor, n.m_ptAnchor, u, span);
}

void CPath::FitToFrame(const CRect* frame, const CRect* source)
{
    if (!frame || !source) return;
    const int64_t fw = frame->Width(), fh = frame->Height();
    if (fw <= 0 || fh <= 0) return;
    const int64_t sx1 = source->left, sy1 = source->top;
    int64_t sx2 = source->right, sy2 = source->bottom;
    const int64_t sw = sx2 - sx1;

    int64_t s = 100;
    if (fw < sw) {
        // Inside these branches s counts 1/200ths: a source 640 wide in a frame of 320 gives s =
        // 100, and 640 * 100 / 200 = 320. The divisor exceeds fw, so it cannot be zero.
        s = (sw / 2 + fw * 200) / sw;
        sx2 = (sx2 * s + 100) / 200;
        sy2 = (sy2 * s + 100) / 200;
    }
    // Tests the height left after the width step, so this can only shrink further. A 640 x 640
    // source in a 320 x 240 frame becomes 320 x 320, then 240 x 240.
    if (fh < sy2 - sy1) {
        const int64_t sh = sy2 - sy1;
        s = (sh / 2 + fh * 200) / sh;
        sy2 = (sy2 * s + 100) / 200;
        sx2 = (sx2 * s + 100) / 200;
    }
    // Margins on one side in 1/10000 of the frame, rounded. For that 240 x 240 result, a = (80 *
    // 10000 + 320) / 640 = 1250 and b = 0.
    const auto a = LONG(((fw - sx2 + sx1) * 10000 + fw) / (2 * fw));
    const auto b = LONG(((fh - sy2 + sy1) * 10000 + fh) / (2 * fh));
    for (auto& node : m_Nodes) {
        node->m_ptCorner[0] = CPoint(a, b);
        node->m_ptCorner[1] = CPoint(a, 10000 - b);
        node->m_ptCorner[2] = CPoint(10000 - a, 10000 - b);
        node->m_ptCorner[3] = CPoint(10000 - a, b);
        node->m_nScale = LONG(s);
    }
}
