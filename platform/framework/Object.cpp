/*
 * Implements run-time class records: each links to its base's record, and a name registry leads
 * from text to a record that can create objects.
 */
#include "platform/framework/Object.h"
#include "platform/framework/Exception.h"

#include <cstring>
#include <map>
#include <string>

namespace {
// Keyed by class name; built during static initialisation, read afterwards.
std::map<std::string, const CRuntimeClass*>& Registry()
{
    // A local static exists by its first use, so registrars in other source files may run in any
    // order.
    static std::map<std::string, const CRuntimeClass*> registry;
    return registry;
}
}

// The null base ends the chain that IsDerivedFrom walks.
const CRuntimeClass CObject::classCObject = {"CObject", int(sizeof(CObject)), 0xFFFF, nullptr, nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

void CObject::Serialize(CArchive&) {}

bool CObject::IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

bool CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    // Records are compared by address, and a class counts as derived from itself.
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == base) return true;
    return false;
}

// A second class with the same name replaces the first.
void CRuntimeClass::Register(const CRuntimeClass* cls) { Registry()[cls->m_lpszClassName] = cls; }

const CRuntimeClass* CRuntimeClass::FromName(const char* className)
{
    auto it = Registry().find(className);
    return it == Registry().end() ? nullptr : it->second;
}

IMPLEMENT_DYNAMIC(CException, CObject)

void CException::Delete()
{
    // An exception with this flag set must come from new.
    if (m_bAutoDelete) delete this;
}
