// Reading the picture files of picture and picture-sequence clips.
#include <algorithm>

#include "lib/Orvex97/Orvex97.h"
#include "media/FileProgress.h"
#include "media/FileRoutines.h"
#include "media/Image.h"
#include "media/ReadDIB.h"
#include "platform/framework/FileException.h"
#include "project/ClipFileOpening.h"
#include "project/ClipLoadScope.h"
#include "project/FrelDoc.h"
#include "project/PanePict.h"
#include "project/PictureCache.h"
#include "project/services/ProjectServices.h"
#include "res/Strings.h"

namespace {
int g_nDefaultPictureLength = 30;
}

void SetDefaultPictureLength(int frames) { g_nDefaultPictureLength = std::max(frames, 1); }

int GetDefaultPictureLength() { return g_nDefaultPictureLength; }

PictureBlock ReadPictureBlock(const CString& path, BOOL progress)
{
    // A name that holds a NUL is not a file: the text before it names another one.
    if (path.find('\0') != CString::npos) return nullptr;
    CReadDIB reader;
    std::unique_ptr<CFileProgress> bar;
    if (progress) bar = std::make_unique<CFileProgress>(path, TRUE);
    const int ok = Orv_ReadFile(&reader, nullptr, path.c_str(), ORV_TYPE_RGB24, bar.get(), nullptr, 1);
    PictureBlock block(reader.TakeBitmap());
    if (!ok || !block) return nullptr;
    const BITMAPINFOHEADER& h = *block;
    // The reader hands 24-bit bottom-up rows right after the header; nothing else is a picture here.
    if (h.biSize != sizeof(BITMAPINFOHEADER) || h.biBitCount != 24 || h.biWidth <= 0 || h.biHeight <= 0)
        return nullptr;
    return block;
}

BOOL ReadPictureInto(const CString& path, CImage* out)
{
    if (!out) return FALSE;
    const auto block = CPictureCache::Shared().Get(path);
    if (!block) return FALSE;
    out->DrawFrom(block.get(), reinterpret_cast<const BYTE*>(block.get() + 1), TRUE);
    return TRUE;
}

BOOL OpenPictureFile(CPane& clip, BOOL interactive)
{
    // Opening only proves that the file reads; the pixels are not kept.
    return OpenClipFile(
        clip, interactive,
        [&] {
            if (CClipLoadScope::IsFileChecked(clip.m_strPath)) return TRUE;
            if (!ReadPictureBlock(clip.m_strPath, interactive)) return FALSE;
            CClipLoadScope::MarkFileChecked(clip.m_strPath);
            return TRUE;
        },
        [](CString& name) { return Orv_SelectFileToRead(nullptr, name) ? TRUE : FALSE; });
}
