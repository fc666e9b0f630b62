/*
 * Builds, copies, queries and frees selections made of a rectangle, an inversion flag and an
 * optional grey mask. Creating and copying both end in NewFragment, which takes over the mask
 * reference that DeleteFragment later drops. FrgContains tests the rectangle, then the mask byte,
 * and applies the inversion last.
 */
#include "lib/Zufrg/Zufrg.h"

#include <new>

struct FRAGMENT {
    FRGRECT rect{};  // the shape's bounds; empty for the empty fragment
    bool inverted = false;
    WA* mask = nullptr; // grey, rect-sized, for mask fragments
};

namespace {
// Owns the mask from the call on: if the fragment cannot be allocated, the reference is dropped
// here and the caller has nothing to undo.
FRAGMENT* NewFragment(const FRGRECT& rect, bool inverted, WA* mask)
{
    FRAGMENT* f = new (std::nothrow) FRAGMENT;
    if (!f) {
        ReleaseWA(mask);
        return nullptr;
    }
    f->rect = rect;
    f->inverted = inverted;
    f->mask = mask;
    return f;
}
}

FRAGMENT* CreateEmptyFrg(int inverted) { return NewFragment(FRGRECT{0, 0, 0, 0}, inverted != 0, nullptr); }

FRAGMENT* CreateRectFrg(const FRGRECT* rect, int inverted)
{
    if (!rect || rect->width < 0 || rect->height < 0) return nullptr;
    return NewFragment(*rect, inverted != 0, nullptr);
}

FRAGMENT* CreateEmptyMask(const FRGRECT* rect)
{
    if (!rect) return nullptr;
    WA* mask = nullptr;
    // The buffer's constructor throws on a side below 1 or too large, which becomes a null result
    // here.
    try {
        mask = new WA(WA_KIND_GREY, rect->width, rect->height, nullptr);
    } catch (...) {
        return nullptr;
    }
    return NewFragment(*rect, false, mask);
}

FRAGMENT* CopyFragment(const FRAGMENT* fragment)
{
    if (!fragment) return nullptr;
    WA* mask = nullptr;
    if (fragment->mask) {
        try {
            mask = new WA(WA_KIND_GREY, fragment->mask->m_nWidth, fragment->mask->m_nHeight, nullptr);
        } catch (...) {
            return nullptr;
        }
        WA::Copy(mask, WAPOINT{0, 0}, fragment->mask, WAPOINT{0, 0}, mask->m_nWidth, mask->m_nHeight, 0);
    }
    return NewFragment(fragment->rect, fragment->inverted, mask);
}

void DeleteFragment(FRAGMENT* fragment)
{
    if (!fragment) return;
    ReleaseWA(fragment->mask);
    delete fragment;
}

int GetFragmentBoundRect(const FRAGMENT* fragment, FRGRECT* rect)
{
    if (!fragment || !rect) return 0;
    *rect = fragment->rect;
    return 1;
}

int IsFrgInverted(const FRAGMENT* fragment) { return fragment && fragment->inverted ? 1 : 0; }

// The caller gets the fragment's own buffer, not a copy, so writing to it changes the selection.
WA* GetMaskWA(const FRAGMENT* fragment)
{
    if (!fragment || !fragment->mask) return nullptr;
    AddRefWA(fragment->mask);
    return fragment->mask;
}

int FrgContains(const FRAGMENT* fragment, int x, int y)
{
    if (!fragment) return 0;
    const FRGRECT& r = fragment->rect;
    // Differences are taken in 64 bits: x = 2147483647 with r.x = -1 gives 2147483648, which an
    // int cannot hold.
    const int64_t dx = int64_t(x) - r.x, dy = int64_t(y) - r.y;
    bool inside = dx >= 0 && dy >= 0 && dx < r.width && dy < r.height;
    if (inside && fragment->mask) {
        WAPIX pix(fragment->mask, 0);
        inside = pix.GetAccessToRow(int(dy))[dx] != 0;
    }
    // Unequal flags select: the inverted empty fragment has inside false and inverted true, so it
    // contains every pixel.
    return inside != fragment->inverted ? 1 : 0;
}
