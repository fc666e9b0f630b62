/*
 * Turns the format lists into filters for the open and save dialogs and into a block of
 * NUL-terminated texts, with each dialog changing the caller's name only once a path has been
 * chosen.
 */
#include <cstring>

#include "lib/Orvex97/Call.h"
#include "lib/Orvex97/Formats.h"
#include "platform/framework/FileChooser.h"

int Orv_SelectFileToRead(void*, CString& name)
{
    FileChooserRequest request;
    request.save = false;
    request.title = "Open picture";
    request.filter = orvex::ChooserFilter(orvex::ReadableFormats(), true);
    request.initialPath = name;
    CString path;
    if (!ChooseFile(request, path) || path.empty()) return 0;
    name = path;
    return 1;
}

int Orv_SelectFileToWrite(void*, int, CString& name)
{
    FileChooserRequest request;
    request.save = true;
    request.title = "Save picture";
    request.filter = orvex::ChooserFilter(orvex::WritableFormats(), false);
    request.defaultExt = "bmp";
    request.initialPath = name;
    CString path;
    if (!ChooseFile(request, path) || path.empty()) return 0;
    // The writer picks the format from the extension, so a name always has one.
    if (orvex::ExtensionOf(path).empty()) path += "." + request.defaultExt;
    name = path;
    return 1;
}

int Orv_FillReadFormatsInfo(char* buffer, int size)
{
    CString text;
    for (const orvex::Format& f : orvex::ReadableFormats()) {
        text += orvex::DescribeFormat(f);
        text += '\0';
    }
    // Closes the list: texts of 10 and 6 characters need 10 + 1 + 6 + 1 + 1 = 19 bytes.
    text += '\0';
    const int needed = int(text.size());
    // The size query works only with size 0; a null buffer with any other size gives 0.
    if (!buffer) return size == 0 ? needed : 0;
    if (size < needed) return 0;
    std::memcpy(buffer, text.data(), text.size());
    return needed;
}
