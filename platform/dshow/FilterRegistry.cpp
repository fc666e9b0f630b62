/*
 * Looks filters up by class, name or category and makes new ones. The lookups go through All,
 * which lists the built-in table first and then the entries registered at run time. All takes the
 * registry lock itself, and that lock is not recursive, so code that holds it must not call a
 * lookup. Results are pointers into the two stores, not copies.
 */
#include "platform/dshow/FilterRegistry.h"

#include <algorithm>
#include <deque>
#include <mutex>

namespace {
std::mutex& RegistryLock()
{
    static std::mutex m;
    return m;
}
// Appending to a deque leaves pointers to its other entries valid, but erasing may not, so a
// looked-up pointer must not be kept across Unregister.
std::deque<FilterTemplate>& Registered()
{
    static std::deque<FilterTemplate> v;
    return v;
}
}

std::vector<const FilterTemplate*> CFilterRegistry::All()
{
    std::vector<const FilterTemplate*> all;
    for (int i = 0; i < g_nBuiltInFilters; ++i) all.push_back(&g_BuiltInFilters[i]);
    std::lock_guard<std::mutex> lock(RegistryLock());
    for (const FilterTemplate& t : Registered()) all.push_back(&t);
    return all;
}

std::vector<const FilterTemplate*> CFilterRegistry::InCategory(FilterCategory category)
{
    std::vector<const FilterTemplate*> v;
    for (const FilterTemplate* t : All())
        if (t->category == category) v.push_back(t);
    // The stable sort keeps the order of All among equal merits, so the compressors, all at merit
    // 0, come out in table order.
    std::stable_sort(v.begin(), v.end(), [](auto* a, auto* b) { return a->merit > b->merit; });
    return v;
}

const FilterTemplate* CFilterRegistry::FindByClsid(REFCLSID clsid)
{
    // The first match wins, so a built-in filter hides a registered one of the same class.
    for (const FilterTemplate* t : All())
        if (t->clsid == clsid) return t;
    return nullptr;
}

const FilterTemplate* CFilterRegistry::FindByName(const CString& name, FilterCategory category)
{
    for (const FilterTemplate* t : All())
        if (t->category == category && name == t->name) return t;
    return nullptr;
}

void CFilterRegistry::Register(const FilterTemplate& t)
{
    std::lock_guard<std::mutex> lock(RegistryLock());
    Registered().push_back(t);
}

void CFilterRegistry::Unregister(REFCLSID clsid)
{
    std::lock_guard<std::mutex> lock(RegistryLock());
    auto& v = Registered();
    v.erase(std::remove_if(v.begin(), v.end(), [&](const FilterTemplate& t) { return t.clsid == clsid; }), v.end());
}

HRESULT CreateFilter(const FilterTemplate& t, CBaseFilter** pp)
{
    if (!pp) return E_POINTER;
    *pp = t.create ? t.create() : nullptr;
    // A template without a create function ends here too, with the same result as a failed
    // allocation.
    if (!*pp) return E_OUTOFMEMORY;
    (*pp)->AddRef();
    return S_OK;
}

HRESULT CoCreateFilter(REFCLSID clsid, CBaseFilter** pp)
{
    if (!pp) return E_POINTER;
    *pp = nullptr;
    const FilterTemplate* t = CFilterRegistry::FindByClsid(clsid);
    // As class creation answers for a class nobody registered.
    constexpr HRESULT REGDB_E_CLASSNOTREG = HRESULT(0x80040154u);
    return t ? CreateFilter(*t, pp) : REGDB_E_CLASSNOTREG;
}
