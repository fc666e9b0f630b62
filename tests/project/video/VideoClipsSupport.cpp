/*
 * Backs picture-clip tests with scripted answers, pictures generated on disk and direct pixel
 * access. A ClipEnvironment puts its dialogs and catalogue in place while it lives, and a
 * PictureFolder owns a directory that goes with it. The pixel helpers address image memory as
 * three bytes per pixel, blue first.
 */
#include "project/video/VideoClipsSupport.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <QImage>

#include "media/Image.h"

int CClipDialogs::RunMissingFile(const CString& message)
{
    missingMessages.push_back(message);
    // The message just stored gives the index: with two answers scripted, the third call has i = 2
    // and gets kMissingCancel.
    const size_t i = missingMessages.size() - 1;
    return i < missingAnswers.size() ? missingAnswers[i] : kMissingCancel;
}

ClipEnvironment::ClipEnvironment() : m_scope({nullptr, nullptr, nullptr, nullptr, &dialogs, nullptr, nullptr})
{
    SetFilterCatalogue(&catalogue);
}

// Runs before the members are destroyed, so the catalogue is uninstalled while it still exists.
ClipEnvironment::~ClipEnvironment() { SetFilterCatalogue(nullptr); }

PictureFolder::PictureFolder()
{
    const char* base = std::getenv("XDG_DATA_HOME");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/picturesXXXXXX";
    std::filesystem::create_directories(std::filesystem::path(pattern).parent_path());
    std::vector<char> name(pattern.begin(), pattern.end());
    // mkdtemp rewrites the trailing X's in place, so it needs a writable, terminated buffer.
    name.push_back('\0');
    if (!mkdtemp(name.data())) std::abort();
    m_path = CString(name.data()) + "/";
}

PictureFolder::~PictureFolder()
{
    // Taking an error code keeps a failed removal from throwing out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
}

CString PictureFolder::Write(const CString& name, int width, int height, COLORREF left, COLORREF right)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Integer halves: width 5 puts columns 0 and 1 on the left, and width 1 is all
            // `right`.
            const COLORREF c = x < width / 2 ? left : right;
            image.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    const CString path = m_path + name;
    if (!image.save(QString::fromStdString(path))) std::abort();
    return path;
}

void PictureFolder::Remove(const CString& name) const { std::filesystem::remove(m_path + name); }

COLORREF PixelAt(const CImage& image, int x, int y)
{
    const BYTE* p = image.GetRow(y) + 3 * x;
    return RGB(p[2], p[1], p[0]);
}

void Fill(CImage& image, COLORREF color)
{
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            BYTE* p = image.GetRow(y) + 3 * x;
            p[0] = GetBValue(color), p[1] = GetGValue(color), p[2] = GetRValue(color);
        }
}

std::vector<BYTE> PixelBytes(const CImage& image)
{
    const size_t n = size_t(image.GetStride()) * size_t(image.GetHeight());
    return std::vector<BYTE>(image.GetBits(), image.GetBits() + n);
}
