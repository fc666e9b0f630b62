#pragma once
// Collects the picture the image library delivers into one packed 24-bit bitmap
// block: a 40-byte header followed directly by the bottom-up rows.
#include "lib/Orvex97/Orvex97.h"
#include "platform/win/WinTypes.h"

class CReadDIB : public CAbstractReadWA {
public:
    CReadDIB() = default;
    // Frees a block nobody took.
    ~CReadDIB() override;
    CReadDIB(const CReadDIB&) = delete;
    CReadDIB& operator=(const CReadDIB&) = delete;

    int Begin(int call, int picture, int count) override;
    int Page(int call, int picture, int index, int count) override;
    int Size(int call, int picture, int width, int height) override;
    int Type(int call, int picture, int type) override;
    int Palette(int call, int picture, const BYTE* colours, int count) override;
    int Resolution(int call, int picture, int xDpi, int yDpi) override;
    int Row(int call, int picture, int index, const BYTE* data) override;

    bool HasBitmap() const { return m_pBitmap != nullptr; }
    // Hands over the block (header then rows), freed with std::free; null when none.
    BITMAPINFOHEADER* TakeBitmap();

private:
    // Makes the block once the size and type 16 are both known.
    void MakeBitmap();
    void FreeBitmap();

    int m_nRowLength = 0;
    BITMAPINFOHEADER* m_pBitmap = nullptr;
    BYTE* m_pBits = nullptr;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nType = -1;
};
