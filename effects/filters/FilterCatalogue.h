#pragma once
// The 21 built-in filters in their fixed order: a filter stores its entry's index in
// project files, so the order is part of the file format. The application owns one and
// installs it; filters find their entries through the installed catalogue.
#include <memory>
#include <vector>

#include "effects/filters/FilterTool.h"

class CFilterCatalogue {
public:
    static constexpr int kCount = 21;

    // Builds the entries; tool-backed ones run their tools on `site`.
    explicit CFilterCatalogue(ToolHostSite* site = nullptr);
    // Uninstalls itself when installed.
    ~CFilterCatalogue();
    CFilterCatalogue(const CFilterCatalogue&) = delete;
    CFilterCatalogue& operator=(const CFilterCatalogue&) = delete;

    int GetCount() const { return int(m_entries.size()); }
    // The entry of `index`, or none outside 0..count - 1.
    CFilterTool* GetAt(int index) const;
    void SetSite(ToolHostSite* site);

private:
    void Add(CFilterTool* tool);
    void AddDefinition(const CFilterParameters& def);

    std::vector<std::unique_ptr<CFilterTool>> m_entries;
    ToolHostSite* m_pSite;
};

// The catalogue filters use; the caller keeps ownership, null removes it.
void SetFilterCatalogue(CFilterCatalogue* catalogue);
CFilterCatalogue* GetFilterCatalogue();
