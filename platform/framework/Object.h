#pragma once
// Root of the serializable class family: run-time class records, dynamic
// creation by name and the class registry the archive reads objects through.
#include "platform/win/WinTypes.h"

class CArchive;
class CObject;

// Schema flag: the class accepts records of older schemas and reads them itself.
constexpr UINT VERSIONABLE_SCHEMA = 0x80000000u;

struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;                       // 0xFFFF: not serializable
    CObject* (*m_pfnCreateObject)();      // null: not dynamically creatable
    const CRuntimeClass* m_pBaseClass;

    CObject* CreateObject() const;
    bool IsDerivedFrom(const CRuntimeClass* base) const;

    // The registry of the classes that can be created by name. Dynamically creatable
    // classes register themselves; serializable (record) classes, which an archive
    // creates by the name a file gives, are registered explicitly (the program's one
    // table of record classes, or a test's own classes): a class that registered
    // itself only when something happened to link its object file would be known to
    // one binary and unknown to the next.
    static void Register(const CRuntimeClass* cls);
    static const CRuntimeClass* FromName(const char* className);
};

class CObject {
public:
    static const CRuntimeClass classCObject;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;
    virtual void Serialize(CArchive& ar);
    bool IsKindOf(const CRuntimeClass* cls) const;
    bool IsSerializable() const;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(name) (&name::class##name)

#define DECLARE_DYNAMIC(name)                                    \
public:                                                          \
    static const CRuntimeClass class##name;                      \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(name)                                  \
    DECLARE_DYNAMIC(name)                                        \
    static CObject* CreateObject();

#define DECLARE_SERIAL(name)                                     \
    DECLARE_DYNCREATE(name)                                      \
    friend CArchive& operator>>(CArchive& ar, name*& pOb);

// Registers a class while static objects are made (dynamically creatable classes, and
// a test's own record classes).
struct CClassRegistrar {
    explicit CClassRegistrar(const CRuntimeClass* cls) { CRuntimeClass::Register(cls); }
};

#define FREL_IMPLEMENT_RUNTIMECLASS(name, base, schema, create)                          \
    const CRuntimeClass name::class##name = {#name, int(sizeof(name)), schema, create,   \
                                             RUNTIME_CLASS(base)};                       \
    const CRuntimeClass* name::GetRuntimeClass() const { return RUNTIME_CLASS(name); }

#define IMPLEMENT_DYNAMIC(name, base) FREL_IMPLEMENT_RUNTIMECLASS(name, base, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(name, base)                                    \
    CObject* name::CreateObject() { return new name; }                     \
    FREL_IMPLEMENT_RUNTIMECLASS(name, base, 0xFFFF, name::CreateObject)    \
    static const CClassRegistrar frel_registrar_##name(RUNTIME_CLASS(name));

#define IMPLEMENT_SERIAL(name, base, schema)                                \
    CObject* name::CreateObject() { return new name; }                      \
    FREL_IMPLEMENT_RUNTIMECLASS(name, base, schema, name::CreateObject)     \
    CArchive& operator>>(CArchive& ar, name*& pOb)                          \
    {                                                                       \
        pOb = static_cast<name*>(ar.ReadObject(RUNTIME_CLASS(name)));      \
        return ar;                                                          \
    }
