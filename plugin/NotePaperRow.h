#pragma once
// One output row of the note-paper effect from a source row and the row after it.
#include "platform/win/WinTypes.h"
#include "plugin/NotePaperRand.h"

struct NotePaperSettings {
    DWORD level;  // grey levels; used clamped into 1..255 so that 255 / level stays at least 1
    DWORD relief; // shadow length; used clamped into 0..16
    DWORD grain;  // grain strength
};

// A source row as the workers read it: `pixels` from the first produced column, `available`
// pixels of the row from there (at least 1). Samples past them repeat the row's last pixel.
struct NotePaperSourceRow {
    const BYTE* pixels;
    int available;
};

// Writes n pixels (g * 0x010101) to out. next.pixels null: the last row, which is copied as its
// largest channel (RGB) or its byte (grey).
void NotePaperRowRgb(NotePaperSourceRow cur, NotePaperSourceRow next, int n, const NotePaperSettings& settings,
    DWORD* out, CNotePaperRand& rand);
void NotePaperRowGray(NotePaperSourceRow cur, NotePaperSourceRow next, int n, const NotePaperSettings& settings,
    DWORD* out, CNotePaperRand& rand);
