// The data of a drop from another program: a file list, a project's selection or a
// transition tool, each read through a data object as the drop targets read it.
#include "fuzz/FuzzSupport.h"
#include "platform/framework/DataObject.h"
#include "platform/framework/UriList.h"
#include "project/ClipPayloads.h"
#include "project/FrelDoc.h"
#include "transitions/TransitionTool.h"
#include "transitions/TransitionToolList.h"

namespace {
constexpr int kTools = 2;

void InstallTools()
{
    static CTransitionToolList* tools = [] {
        auto* list = new CTransitionToolList;
        for (int i = 0; i < kTools; ++i) list->Add(std::make_unique<CTransitionTool>());
        SetTransitionToolList(list);
        return list;
    }();
    (void)tools;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallTools();
    fuzz::CInput in({data, size});
    const int kind = in.Byte() % 3;
    const std::span<const uint8_t> rest = in.Rest();
    const std::vector<BYTE> bytes(rest.begin(), rest.end());
    const CLIPFORMAT formats[] = {CF_HDROP, GetClipSetFormat(), GetTransitionFormat()};
    CDataObject object;
    object.AttachExternal({formats[kind]}, [&bytes](CLIPFORMAT, std::vector<BYTE>& out) {
        out = bytes;
        return TRUE;
    });
    // Data from outside never names a project of this program.
    if (GetDraggedProject(object)) fuzz::Broken("outside data named an open project");
    int tool = 0;
    if (GetDraggedTransitionTool(object, &tool) && (tool < 0 || tool >= kTools))
        fuzz::Broken("a tool index outside the tool list was taken");
    const std::vector<CString> paths = GetDroppedFiles(object);
    for (const CString& path : paths)
        if (path.empty() || path[0] != '/' || path.find('\0') != CString::npos)
            fuzz::Broken("a dropped name is no absolute local path");
    if (ParseFileUriList(MakeFileUriList(paths)) != paths) fuzz::Broken("a file list does not read back");
    return 0;
}
