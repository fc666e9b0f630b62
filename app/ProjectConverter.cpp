/*
 * Tells projects in the current format from others by the first string in the file, and lets an
 * outside library rewrite a file in place, given its path.
 */
#include "app/ProjectConverter.h"

#include <cstring>

#include "platform/framework/Archive.h"
#include "platform/framework/Exception.h"
#include "platform/framework/File.h"
#include "platform/win/Library.h"
#include "project/FrelDoc.h"

namespace {
constexpr int kArchiveBuffer = 4096;
using ConvertProc = void (*)(char* path);
}

ProjectHeader TestProjectHeader(const CString& path, CString& error)
{
    try {
        CFile file(path, CFile::modeRead);
        CArchive ar(&file, CArchive::load, kArchiveBuffer);
        CString header;
        ar >> header;
        // Only an exact match counts as current. Whatever else can be read is Old, so Old alone
        // does not prove that the file is a project.
        return header == kProjectHeader ? ProjectHeader::Current : ProjectHeader::Old;
    } catch (CException* e) {
        error = e->GetErrorMessage();
        if (error.empty()) error = "Cannot read \"" + path + "\".";
        e->Delete();
        return ProjectHeader::Unreadable;
    }
}

BOOL ConvertProject(const CString& programFolder, const CString& path)
{
    // The longest path taken has 255 bytes, which leaves a zero byte in the 256-byte buffer to end
    // the string.
    if (path.size() >= kConverterPathSize) return FALSE;
    HMODULE library = LoadLibrary(programFolder + kReformixLibrary);
    auto convert = reinterpret_cast<ConvertProc>(GetProcAddress(library, "Convert"));
    if (!convert) return FALSE;
    // A writable copy in the buffer size the converter expects.
    char buffer[kConverterPathSize] = {};
    std::memcpy(buffer, path.data(), path.size());
    convert(buffer);
    return TRUE;
}
