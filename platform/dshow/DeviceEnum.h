#pragma once
// The compressors of one device category, listed and made by friendly name.
#include <vector>

#include "platform/dshow/FilterRegistry.h"

// One entry of a device category: it tells its friendly name and makes its filter.
class CDeviceMoniker : public CUnknown {
public:
    explicit CDeviceMoniker(const FilterTemplate& t) : m_template(t) {}
    // The entry's "FriendlyName".
    HRESULT ReadFriendlyName(CString* name) const;
    // A new filter, asked for `riid`.
    HRESULT BindToObject(REFIID riid, void** ppv) const;

private:
    const FilterTemplate& m_template;
};
using IMoniker = CDeviceMoniker;

class CDeviceEnum {
public:
    // CLSID_VideoCompressorCategory or CLSID_AudioCompressorCategory; enumerates at once.
    explicit CDeviceEnum(REFGUID category);
    ~CDeviceEnum();
    CDeviceEnum(const CDeviceEnum&) = delete;
    CDeviceEnum& operator=(const CDeviceEnum&) = delete;

    // Replaces the list with the category's entries (none for another category).
    HRESULT Enumerate(REFGUID category);
    HRESULT GetCount(int* count) const;
    // Inside the list: *moniker (released first) becomes the entry with a new reference.
    HRESULT GetMoniker(int index, IMoniker** moniker) const;
    HRESULT GetFriendlyName(int index, CString* name) const;
    HRESULT FindByName(const CString& name, int* index) const;
    HRESULT CreateByIndex(int index, REFIID riid, void** ppv) const;
    HRESULT CreateByName(const CString& name, REFIID riid, void** ppv) const;

private:
    void ReleaseAll();

    std::vector<IMoniker*> m_monikers;
};
