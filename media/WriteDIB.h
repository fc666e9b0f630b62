#pragma once
// Serves a 24-bit or 8-bit bitmap held in memory to the image library row by row.
#include "lib/Orvex97/Orvex97.h"
#include "platform/win/WinTypes.h"

class CWriteDIB : public CAbstractWriteWA {
public:
    // Both borrowed; they outlive the writer. An 8-bit header is followed by its
    // colour table, as in a BITMAPINFO.
    CWriteDIB(const BITMAPINFOHEADER* header, const BYTE* bits) : m_pHeader(header), m_pBits(bits) {}

    int Count(int call, int picture, int* count) override;
    int Page(int call, int picture, int index, int* count) override;
    int Size(int call, int picture, int* width, int* height) override;
    int Type(int call, int picture, int* type) override;
    int Palette(int call, int picture, BYTE* colours) override;
    int Resolution(int call, int picture, int* xDpi, int* yDpi) override;
    int Row(int call, int picture, int index, BYTE* data) override;

private:
    const BITMAPINFOHEADER* m_pHeader;
    const BYTE* m_pBits;
};
