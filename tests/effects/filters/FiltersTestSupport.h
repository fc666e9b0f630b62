#pragma once
// Shared helpers of the filter tests: archive bytes, record builders, small images and an
// installed catalogue.
#include <functional>
#include <memory>
#include <vector>

#include "effects/filters/FilterCatalogue.h"
#include "media/Image.h"
#include "platform/framework/Archive.h"
#include "support/ArchiveBytes.h"

using Bytes = std::vector<BYTE>;

// Builds expected records field by field.
struct RecordBytes {
    Bytes bytes;
    RecordBytes& Int(int32_t v);
    RecordBytes& Str(const char* s); // short counted string
};

// An image of w x h pixels, every pixel (blue, green, red).
std::unique_ptr<CImage> MakeImage(int w, int h, BYTE b, BYTE g, BYTE r);
// Pixel (x, y) in memory rows as {blue, green, red}.
std::vector<int> PixelAt(const CImage& image, int x, int y);
void SetPixel(CImage& image, int x, int y, BYTE b, BYTE g, BYTE r);
// Every pixel byte of the image, row padding left out.
Bytes PixelBytes(const CImage& image);

// Builds and installs a catalogue for the test's lifetime.
class InstalledCatalogue {
public:
    explicit InstalledCatalogue(ToolHostSite* site = nullptr) : m_catalogue(site) { SetFilterCatalogue(&m_catalogue); }
    ~InstalledCatalogue() { SetFilterCatalogue(nullptr); }
    CFilterCatalogue& operator*() { return m_catalogue; }
    CFilterCatalogue* operator->() { return &m_catalogue; }

private:
    CFilterCatalogue m_catalogue;
};
