#pragma once
// The data clips travel in during a drag: "Frel30" names the project whose
// selection is dragged, "Frel30Trans" a transition tool, and the file list names
// the clips' files. Readers check what they take: a payload that does not hold
// what its format promises counts as absent.
#include <vector>

#include "platform/framework/ClipFormat.h"
#include "platform/framework/String.h"

class CDataObject;
class CFrelDoc;

// The two private formats, registered on first use (start-up registers them).
CLIPFORMAT GetClipSetFormat();
CLIPFORMAT GetTransitionFormat();
void RegisterClipFormats();

// The 4-byte little-endian block of a payload value.
std::vector<BYTE> MakePayloadValue(DWORD value);

// The open project whose selection is dragged: only from a drag begun in this
// program whose 4 bytes are the serial number of one of its open projects.
CFrelDoc* GetDraggedProject(const CDataObject& data);
// The open project with that serial number, or null.
CFrelDoc* FindOpenProject(DWORD serial);
// The index of the dragged transition tool when it lies inside the tool list.
BOOL GetDraggedTransitionTool(const CDataObject& data, int* index);
// The absolute local paths of the file list; every other entry is left out.
std::vector<CString> GetDroppedFiles(const CDataObject& data);
