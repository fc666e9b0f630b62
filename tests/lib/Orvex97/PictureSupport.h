#pragma once
// Row classes over plain vectors, and a scratch folder, for the library's tests.
#include <string>
#include <vector>

#include "lib/Orvex97/Orvex97.h"

// A 24-bit picture as the library exchanges it: rows bottom-up, blue, green, red, unpadded.
struct TestPicture {
    int width = 0;
    int height = 0;
    std::vector<BYTE> bgr;
    BYTE* Pixel(int x, int row) { return &bgr[(size_t(row) * width + x) * 3]; }
    const BYTE* Pixel(int x, int row) const { return &bgr[(size_t(row) * width + x) * 3]; }
};

// A picture with distinct colours everywhere, so a flipped or shifted row shows.
TestPicture MakeGradient(int width, int height);
// Largest difference of any channel between two pictures of the same size.
int MaxDifference(const TestPicture& a, const TestPicture& b);
// Mean difference over all channels, for lossy formats.
double MeanDifference(const TestPicture& a, const TestPicture& b);

// Records every call and keeps the rows it receives.
class RecordingReader : public CAbstractReadWA {
public:
    int Begin(int, int, int count) override;
    int Page(int, int, int, int) override { return 0; }
    int Size(int, int, int width, int height) override;
    int Type(int, int, int type) override;
    int Palette(int, int, const BYTE*, int) override { return 0; }
    int Resolution(int, int, int x, int y) override;
    int Row(int, int, int index, const BYTE* data) override;

    TestPicture picture;
    int type = -1;
    int xDpi = -1, yDpi = -1;
    int rowsReceived = 0;
    int pictures = 0;
    // Padding bytes of a delivered row that were not zero.
    int dirtyPadding = 0;
};

// Serves a TestPicture (type 16) or an 8-bit picture with a colour table (type 4).
class VectorWriter : public CAbstractWriteWA {
public:
    explicit VectorWriter(const TestPicture& picture) : m_picture(&picture) {}
    VectorWriter(int width, int height, std::vector<BYTE> indices, std::vector<BYTE> rgbTable);

    int Count(int, int, int* count) override { *count = 1; return 0; }
    int Page(int, int, int, int* count) override { *count = 1; return 0; }
    int Size(int, int, int* width, int* height) override;
    int Type(int, int, int* type) override;
    int Palette(int, int, BYTE* colours) override;
    int Resolution(int, int, int* x, int* y) override { *x = dpi; *y = dpi; return 0; }
    int Row(int, int, int index, BYTE* data) override;

    int dpi = 0;
    // Row index at which Row answers 1 (a failing source); -1: never.
    int failAtRow = -1;

private:
    const TestPicture* m_picture = nullptr;
    int m_width = 0, m_height = 0;
    std::vector<BYTE> m_indices, m_table;
};

// A progress reporter that counts its calls and can stop after some steps.
class CountingProgress : public CProgress {
public:
    void Begin() override { ++begins; }
    void End() override { ++ends; }
    BOOL Step(int, int) override { return ++steps < stopAtStep ? TRUE : FALSE; }
    int begins = 0, ends = 0, steps = 0;
    int stopAtStep = 1 << 30;
};

// A fresh folder for one test, removed with everything in it at the end.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    std::string Path(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

std::string ReadAll(const std::string& path);
void WriteAll(const std::string& path, const std::string& bytes);
