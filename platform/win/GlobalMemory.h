#pragma once
// Movable memory blocks handed between the program's parts by handle, as dropped-file
// lists are. The receiver of a handle owns the block and frees it with GlobalFree.
#include <cstddef>

#include "platform/framework/ClipFormat.h"
#include "platform/win/WinTypes.h"

struct GlobalBlock;
using HGLOBAL = GlobalBlock*;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GMEM_DDESHARE = GMEM_SHARE;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// A block of `size` bytes, or null when it cannot be had (blocks past 1 GiB are refused).
HGLOBAL GlobalAlloc(UINT flags, size_t size);
// The block's bytes (null for a null or freed handle); each lock wants an unlock.
void* GlobalLock(HGLOBAL block);
// TRUE while the block is still locked after this unlock.
BOOL GlobalUnlock(HGLOBAL block);
size_t GlobalSize(HGLOBAL block);
// Null on success; the handle itself when it was not a live block.
HGLOBAL GlobalFree(HGLOBAL block);

// Header of a dropped-file list: the names follow at offset pFiles, each ending in
// NUL, the list ending in one more NUL.
#pragma pack(push, 1)
struct DROPFILES {
    DWORD pFiles;
    POINT pt;
    BOOL fNC;
    BOOL fWide;
};
#pragma pack(pop)
static_assert(sizeof(DROPFILES) == 20);
static_assert(offsetof(DROPFILES, pt) == 4 && offsetof(DROPFILES, fNC) == 12 && offsetof(DROPFILES, fWide) == 16);
