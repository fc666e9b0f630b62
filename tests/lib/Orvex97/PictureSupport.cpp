#include "PictureSupport.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

// Blue grows to the right, green with the row and red along the diagonal, so a mirrored picture or
// swapped channels change the bytes. The divisors are at least 1, which lets a picture one pixel
// wide or high come out as 0 there instead of dividing by zero. At width 3 blue runs 0, 127, 255.
TestPicture MakeGradient(int width, int height)
{
    TestPicture p;
    p.width = width;
    p.height = height;
    p.bgr.resize(size_t(width) * height * 3);
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x) {
            BYTE* px = p.Pixel(x, row);
            px[0] = BYTE(x * 255 / std::max(1, width - 1));
            px[1] = BYTE(row * 255 / std::max(1, height - 1));
            px[2] = BYTE((x + row) * 255 / std::max(1, width + height - 2));
        }
    return p;
}

// Only the bytes that both pictures have are compared, so the dimensions need a check of their
// own.
int MaxDifference(const TestPicture& a, const TestPicture& b)
{
    int worst = 0;
    for (size_t i = 0; i < a.bgr.size() && i < b.bgr.size(); ++i) worst = std::max(worst, std::abs(a.bgr[i] - b.bgr[i]));
    return worst;
}

double MeanDifference(const TestPicture& a, const TestPicture& b)
{
    double sum = 0;
    for (size_t i = 0; i < a.bgr.size() && i < b.bgr.size(); ++i) sum += std::abs(a.bgr[i] - b.bgr[i]);
    // The mean is taken over all bytes of the first picture, which makes the order of the
    // arguments matter when sizes differ; an empty first picture gives 0.
    return a.bgr.empty() ? 0 : sum / double(a.bgr.size());
}

int RecordingReader::Begin(int, int, int count)
{
    pictures = count;
    return 0;
}

int RecordingReader::Size(int, int, int width, int height)
{
    picture.width = width;
    picture.height = height;
    picture.bgr.assign(size_t(width) * height * 3, 0);
    return 0;
}

int RecordingReader::Type(int, int, int t)
{
    type = t;
    return 0;
}

int RecordingReader::Resolution(int, int, int x, int y)
{
    xDpi = x;
    yDpi = y;
    return 0;
}

int RecordingReader::Row(int, int, int index, const BYTE* data)
{
    ++rowsReceived;
    // Just the pixels are copied, while data must reach to the end of the padded row, because the
    // bytes after them are read too. Five pixels take 15 bytes, and a DIB row is padded to 16, so
    // one byte is checked for being zero.
    const size_t bytes = size_t(picture.width) * 3;
    std::memcpy(picture.Pixel(0, index), data, bytes);
    const size_t padded = size_t(DibStride24(picture.width));
    for (size_t i = bytes; i < padded; ++i) dirtyPadding += data[i] != 0;
    return 0;
}

VectorWriter::VectorWriter(int width, int height, std::vector<BYTE> indices, std::vector<BYTE> rgbTable)
    : m_width(width), m_height(height), m_indices(std::move(indices)), m_table(std::move(rgbTable))
{
}

int VectorWriter::Size(int, int, int* width, int* height)
{
    *width = m_picture ? m_picture->width : m_width;
    *height = m_picture ? m_picture->height : m_height;
    return 0;
}

int VectorWriter::Type(int, int, int* type)
{
    *type = m_picture ? ORV_TYPE_RGB24 : ORV_TYPE_INDEX8;
    return 0;
}

int VectorWriter::Palette(int, int, BYTE* colours)
{
    // A shorter table leaves the rest of the caller's buffer as it was.
    std::memcpy(colours, m_table.data(), std::min<size_t>(m_table.size(), 1024));
    return 0;
}

int VectorWriter::Row(int, int, int index, BYTE* data)
{
    // Fails before touching data, so a test can break off a transfer at a chosen row.
    if (index == failAtRow) return 1;
    if (m_picture)
        std::memcpy(data, m_picture->Pixel(0, index), size_t(m_picture->width) * 3);
    else
        std::memcpy(data, &m_indices[size_t(index) * m_width], size_t(m_width));
    return 0;
}

ScratchFolder::ScratchFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "orvex-XXXXXX").string();
    // mkdtemp replaces the X characters in the string itself, so the pattern holds the real folder
    // name afterwards. Without a folder the tests cannot go on, hence the abort.
    if (!mkdtemp(pattern.data())) std::abort();
    m_path = pattern;
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ec;
    // The error_code form reports a failed removal without throwing, which a destructor must not
    // do.
    std::filesystem::remove_all(m_path, ec);
}

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const std::string& path, const std::string& bytes)
{
    // Opening this way empties an existing file first, so nothing of its old content remains.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}
