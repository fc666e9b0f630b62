#pragma once
// The filters that can be made by class identifier or by name. Built-in filters
// are listed in one table (FilterTable.cpp: add a line per filter); tests may
// register more at run time. Converters are what the graph tries, in merit order,
// when two pins do not connect directly; the compressor categories are what the
// compressor lists show, by name.
#include <vector>

#include "platform/dshow/BaseFilter.h"

enum class FilterCategory { Other, Converter, VideoCompressor, AudioCompressor };

struct FilterTemplate {
    const char* name;
    CLSID clsid;
    FilterCategory category;
    int merit; // higher is tried first
    // A new filter with no reference yet (the caller adds the first), or null.
    CBaseFilter* (*create)();
};

class CFilterRegistry {
public:
    // Every filter known, built-in first, then the registered ones.
    static std::vector<const FilterTemplate*> All();
    static std::vector<const FilterTemplate*> InCategory(FilterCategory category);
    static const FilterTemplate* FindByClsid(REFCLSID clsid);
    static const FilterTemplate* FindByName(const CString& name, FilterCategory category);
    // Adds a filter for this run of the program.
    static void Register(const FilterTemplate& t);
    static void Unregister(REFCLSID clsid);
};

// The built-in table (FilterTable.cpp).
extern const FilterTemplate g_BuiltInFilters[];
extern const int g_nBuiltInFilters;

// Makes the filter of that class with one reference for the caller.
HRESULT CoCreateFilter(REFCLSID clsid, CBaseFilter** pp);
HRESULT CreateFilter(const FilterTemplate& t, CBaseFilter** pp);
