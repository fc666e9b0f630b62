/*
 * Loads shared libraries and looks up their exports through dlopen and dlsym.
 */
#include "platform/win/Library.h"

#include <dlfcn.h>

HMODULE LoadLibrary(const CString& path, CString* error)
{
    if (path.empty() || path[0] != '/') {
        if (error) *error = "not a full path";
        return nullptr;
    }
    // With RTLD_NOW an unresolved function fails the load here, not at its first call.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle && error) {
        // Read once into a variable, because dlerror clears its message.
        const char* why = dlerror();
        *error = why ? why : "not a library";
    }
    return static_cast<HMODULE>(handle);
}

FARPROC GetProcAddress(HMODULE module, const char* name)
{
    if (!module || !name) return nullptr;
    return reinterpret_cast<FARPROC>(dlsym(static_cast<void*>(module), name));
}
