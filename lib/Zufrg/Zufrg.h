#pragma once
// Fragments: where in an image a tool works (libZufrg.so).
//
// A fragment is a rectangle or a mask over a rectangle, in buffer coordinates (x the
// column, y the buffer row). An inverted fragment selects everything outside its shape:
// the empty fragment made inverted stands for the whole image. A mask fragment keeps a
// grey buffer of its rectangle's size; a nonzero byte selects the pixel.
#include <cstdint>

#include "lib/Zuwa/Zuwa.h"

#define ZUFRG_API __attribute__((visibility("default")))

struct FRAGMENT;

struct FRGRECT {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

// The empty fragment; inverted when `inverted` is nonzero (the whole image).
ZUFRG_API FRAGMENT* CreateEmptyFrg(int inverted);
// A rectangle; inverted when `inverted` is nonzero. None for a negative width or height.
ZUFRG_API FRAGMENT* CreateRectFrg(const FRGRECT* rect, int inverted);
// A mask of the rectangle with nothing selected yet. None for an empty or oversized rectangle.
ZUFRG_API FRAGMENT* CreateEmptyMask(const FRGRECT* rect);
// A copy that the caller deletes; none on failure.
ZUFRG_API FRAGMENT* CopyFragment(const FRAGMENT* fragment);
ZUFRG_API void DeleteFragment(FRAGMENT* fragment);

// Fills the bounding rectangle of the shape (0, 0, 0, 0 for the empty one); nonzero on success.
ZUFRG_API int GetFragmentBoundRect(const FRAGMENT* fragment, FRGRECT* rect);
ZUFRG_API int IsFrgInverted(const FRAGMENT* fragment);
// The mask of a mask fragment, with a reference for the caller; none for other fragments.
ZUFRG_API WA* GetMaskWA(const FRAGMENT* fragment);
// Nonzero when the fragment selects pixel (x, y).
ZUFRG_API int FrgContains(const FRAGMENT* fragment, int x, int y);
