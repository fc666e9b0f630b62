// One clip or group record as its class reads it (no class tag; the input starts with the
// class name and a NUL), then the clip drawn, rendered, cloned, split and stored; what it
// stores reads back.
#include <algorithm>

#include "fuzz/FuzzSupport.h"
#include "project/ClipLoadScope.h"
#include "project/FrelDoc.h"
#include "project/Pane.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::vector<const CRuntimeClass*> classes = fuzz::ClipRecordClasses();
    fuzz::CInput in({data, size});
    const CString name = in.Text();
    const auto found = std::find_if(classes.begin(), classes.end(), [&](const CRuntimeClass* c) { return name == c->m_lpszClassName; });
    if (found == classes.end()) return 0;
    const CRuntimeClass* cls = *found;
    g_strLoadFolder = fuzz::Folder();
    CClipLoadScope scope;  // frees the record and whatever it brought along
    CObject* object = cls->CreateObject();
    CClipLoadScope::Track(static_cast<CGroupMember*>(object));
    if (fuzz::RefusedLoad(in.Rest(), [&](CArchive& ar) { object->Serialize(ar); })) return 0;
    const std::vector<uint8_t> stored = fuzz::Stored([&](CArchive& ar) { object->Serialize(ar); });
    // A clip whose file was skipped is dropped by its document, not used.
    auto* pane = dynamic_cast<CPane*>(object);
    if (pane && !pane->m_bMissing) {
        CFrelDoc doc(0);
        pane->SetVisible(TRUE);
        doc.AddVideoClip(pane);
        fuzz::DrawAndRender(doc);
        doc.m_video.clear();
        // A copy opens its file again, and may find it gone.
        fuzz::Refused([&] { delete pane->Clone(); });
        fuzz::Refused([&] {
            if (pane->GetLength() > 1) delete pane->Split(pane->GetLength() / 2);
        });
    }
    CObject* back = cls->CreateObject();
    CClipLoadScope::Track(static_cast<CGroupMember*>(back));
    if (fuzz::RefusedLoad(stored, [&](CArchive& ar) { back->Serialize(ar); })) fuzz::Broken("a stored record does not read back");
    return 0;
}
