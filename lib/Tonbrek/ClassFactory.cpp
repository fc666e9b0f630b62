// The library's class object: the one way the program creates the sound output.
#include "lib/Tonbrek/SoundOutput.h"

namespace {
constexpr HRESULT CLASS_E_NOAGGREGATION = HRESULT(0x80040110u);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = HRESULT(0x80040111u);

class CSoundOutputFactory final : public IClassFactory {
public:
    // Adds no reference: the counts below are constant, and callers may release the pointer as
    // usual.
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
        *object = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    // The class object lives as long as the library.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    // The new object starts with one reference and a successful QueryInterface adds the caller's.
    // Releasing the first one then leaves the caller as sole owner, or deletes the object when the
    // interface is not supported.
    HRESULT CreateInstance(void* outer, REFIID iid, void** object) override
    {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        auto* output = new CSoundOutput;
        const HRESULT hr = output->QueryInterface(iid, object);
        output->Release();
        return hr;
    }
    // Nothing to count, since the class object is a static that is never deleted.
    HRESULT LockServer(BOOL) override { return S_OK; }
};

CSoundOutputFactory g_factory;
}

// The class is checked here and the interface by the factory, so a wrong one gives a different
// error for each.
extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    if (!object) return E_POINTER;
    *object = nullptr;
    if (clsid != CLSID_SoundOutput) return CLASS_E_CLASSNOTAVAILABLE;
    return g_factory.QueryInterface(iid, object);
}
