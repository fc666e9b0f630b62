/*
 * Loads the component library, asks its entry point for a class factory and has the factory make
 * the sound output object. A failure at one step ends the chain with null.
 */
#include "app/SoundComponent.h"

#include <dlfcn.h>

#include "lib/Tonbrek/Tonbrek.h"

ISoundOutput* CreateSoundOutput(const CString& programFolder, bool& libraryFound)
{
    // By absolute path only: nothing is searched for.
    void* library = dlopen((programFolder + kTonbrekLibrary).c_str(), RTLD_NOW | RTLD_LOCAL);
    libraryFound = library != nullptr;
    if (!library) return nullptr;
    auto get = reinterpret_cast<DllGetClassObjectProc>(dlsym(library, "DllGetClassObject"));
    IClassFactory* factory = nullptr;
    if (!get || FAILED(get(CLSID_SoundOutput, IID_IClassFactory, reinterpret_cast<void**>(&factory))) || !factory)
        return nullptr;
    ISoundOutput* output = nullptr;
    if (FAILED(factory->CreateInstance(nullptr, IID_ISoundOutput, reinterpret_cast<void**>(&output)))) output = nullptr;
    // The factory is needed only for this one object, which has a reference of its own that passes
    // to the caller.
    factory->Release();
    return output;
}
