/*
 * Lists the registered compressor filters of one category and creates them by index or by name.
 * Enumerate turns registry templates into monikers, and the other methods work on that list, so an
 * index holds only until the next Enumerate. The list owns one reference to each moniker, given
 * back by ReleaseAll.
 */
#include "platform/dshow/DeviceEnum.h"

#include "platform/dshow/CompressorCatalogue.h"
#include "platform/dshow/CompressorInterfaces.h"

HRESULT CDeviceMoniker::ReadFriendlyName(CString* name) const
{
    if (!name) return E_POINTER;
    *name = m_template.name;
    return S_OK;
}

HRESULT CDeviceMoniker::BindToObject(REFIID riid, void** ppv) const
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // This pointer drops its reference on return, leaving the caller to hold the filter through
    // the interface it asked for.
    CComPtr<CBaseFilter> filter;
    const HRESULT hr = CreateFilter(m_template, &filter);
    if (FAILED(hr)) return hr;
    return filter->QueryInterface(riid, ppv);
}

CDeviceEnum::CDeviceEnum(REFGUID category) { Enumerate(category); }

CDeviceEnum::~CDeviceEnum() { ReleaseAll(); }

void CDeviceEnum::ReleaseAll()
{
    for (IMoniker* m : m_monikers) m->Release();
    m_monikers.clear();
}

HRESULT CDeviceEnum::Enumerate(REFGUID category)
{
    ReleaseAll();
    FilterCategory filters;
    if (category == CLSID_VideoCompressorCategory) filters = FilterCategory::VideoCompressor;
    else if (category == CLSID_AudioCompressorCategory) filters = FilterCategory::AudioCompressor;
    else return S_OK;  // a category with no entries
    for (const FilterTemplate* t : CFilterRegistry::InCategory(filters)) {
        // A catalogued compressor is listed only when this build of the codec library has it.
        const CompressorEntry* known = nullptr;
        // Templates whose name matches no catalogue entry leave known null and are listed without
        // the check below.
        for (size_t i = 0; const CompressorEntry* c = CompressorAt(i); ++i)
            if (CString(c->friendlyName) == t->name) known = c;
        if (known && FindCompressor(known->friendlyName, known->kind) != known) continue;
        IMoniker* m = new CDeviceMoniker(*t);
        m->AddRef();
        m_monikers.push_back(m);
    }
    return S_OK;
}

HRESULT CDeviceEnum::GetCount(int* count) const
{
    if (!count) return E_POINTER;
    *count = int(m_monikers.size());
    return S_OK;
}

HRESULT CDeviceEnum::GetMoniker(int index, IMoniker** moniker) const
{
    if (!moniker) return E_POINTER;
    if (index < 0 || size_t(index) >= m_monikers.size()) return S_OK;
    // The caller's pointer must be null or own a reference, as it is released before being
    // replaced. An index out of range returns S_OK with the pointer untouched.
    if (*moniker) (*moniker)->Release();
    *moniker = m_monikers[size_t(index)];
    (*moniker)->AddRef();
    return S_OK;
}

HRESULT CDeviceEnum::GetFriendlyName(int index, CString* name) const
{
    if (!name) return E_POINTER;
    if (index < 0 || size_t(index) >= m_monikers.size()) return E_INVALIDARG;
    // A name that cannot be read comes back empty, still with S_OK.
    if (FAILED(m_monikers[size_t(index)]->ReadFriendlyName(name))) name->clear();
    return S_OK;
}

HRESULT CDeviceEnum::FindByName(const CString& name, int* index) const
{
    if (!index) return E_POINTER;
    *index = -1;
    // The first of several equal names wins; when none matches, the index stays -1 and the result
    // is still S_OK.
    for (size_t i = 0; i < m_monikers.size(); ++i) {
        CString n;
        if (SUCCEEDED(m_monikers[i]->ReadFriendlyName(&n)) && n == name) {
            *index = int(i);
            break;
        }
    }
    return S_OK;
}

HRESULT CDeviceEnum::CreateByIndex(int index, REFIID riid, void** ppv) const
{
    if (!ppv) return E_POINTER;
    if (index < 0 || size_t(index) >= m_monikers.size()) return E_FAIL;
    return m_monikers[size_t(index)]->BindToObject(riid, ppv);
}

HRESULT CDeviceEnum::CreateByName(const CString& name, REFIID riid, void** ppv) const
{
    int index = -1;
    // The result needs no check: an unknown name leaves -1, which CreateByIndex answers with
    // E_FAIL.
    FindByName(name, &index);
    return CreateByIndex(index, riid, ppv);
}
