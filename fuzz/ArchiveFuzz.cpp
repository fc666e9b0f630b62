// The archive as it reads tagged objects: any registered class by the name the input
// gives, then every object read stored again.
#include <algorithm>
#include <memory>

#include "fuzz/FuzzSupport.h"
#include "project/ClipLoadScope.h"
#include "project/FrelDoc.h"
#include "project/GroupMember.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_strLoadFolder = fuzz::Folder();  // relative clip paths find the sample pictures
    // Clips and groups refer to one another; the scope frees them together.
    CClipLoadScope scope;
    std::vector<std::unique_ptr<CObject>> others;
    std::vector<CObject*> read;
    fuzz::RefusedLoad({data, size}, [&](CArchive& ar) {
        for (int i = 0; i < 64; ++i) {
            CObject* object = ar.ReadObject(nullptr);
            // A back reference gives an object read before.
            if (!object || std::find(read.begin(), read.end(), object) != read.end()) continue;
            read.push_back(object);
            if (!object->IsKindOf(RUNTIME_CLASS(CGroupMember))) others.emplace_back(object);
        }
    });
    for (CObject* object : read) fuzz::Refused([&] { fuzz::Stored([&](CArchive& ar) { ar.WriteObject(object); }); });
    return 0;
}
