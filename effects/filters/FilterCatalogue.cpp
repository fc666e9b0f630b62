/*
 * Builds the filter entries, owns them and hands them out by index through one installed global
 * pointer. Entries with their own pixel code are added as CFilterTool subclasses, the others as a
 * plain CFilterTool around a copied definition. The host site is held here and in each entry, and
 * the two are set together.
 */
#include "effects/filters/FilterCatalogue.h"

#include "effects/filters/F_Bright.h"
#include "effects/filters/F_Colorize.h"
#include "effects/filters/F_Crop.h"
#include "effects/filters/F_Emboss.h"
#include "effects/filters/F_Facetted.h"
#include "effects/filters/F_Graham.h"
#include "effects/filters/F_Gray.h"
#include "effects/filters/F_HandDrawing.h"
#include "effects/filters/F_HeavySharp.h"
#include "effects/filters/F_Hue.h"
#include "effects/filters/F_Invert.h"
#include "effects/filters/F_Maximum.h"
#include "effects/filters/F_Median.h"
#include "effects/filters/F_Minimum.h"
#include "effects/filters/F_Mosaic.h"
#include "effects/filters/F_NotePaper.h"
#include "effects/filters/F_Outline.h"
#include "effects/filters/F_Posterize.h"
#include "effects/filters/F_Scatter.h"
#include "effects/filters/F_Sharp.h"
#include "effects/filters/F_Smooth.h"

namespace {
CFilterCatalogue* g_catalogue = nullptr;
}

CFilterCatalogue::CFilterCatalogue(ToolHostSite* site) : m_pSite(site)
{
    m_entries.reserve(kCount);
    // Position decides the index: CF_Gray is 0, CF_Posterize 4, CF_Emboss 5 and CF_Colorize 20.
    // Inserting or moving a line would make stored filters resolve to a different entry.
    Add(new CF_Gray);
    Add(new CF_Invert);
    Add(new CF_Bright);
    Add(new CF_Hue);
    Add(new CF_Posterize);
    AddDefinition(CF_Emboss());
    AddDefinition(CF_Facetted());
    AddDefinition(CF_Graham());
    AddDefinition(CF_HandDrawing());
    AddDefinition(CF_HeavySharp());
    AddDefinition(CF_Maximum());
    AddDefinition(CF_Median());
    AddDefinition(CF_Minimum());
    AddDefinition(CF_Mosaic());
    AddDefinition(CF_NotePaper());
    AddDefinition(CF_Outline());
    AddDefinition(CF_Scatter());
    AddDefinition(CF_Sharp());
    AddDefinition(CF_Smooth());
    Add(new CF_Crop);
    Add(new CF_Colorize);
}

CFilterCatalogue::~CFilterCatalogue()
{
    // Only the installed catalogue clears the pointer, so destroying another one does not disturb
    // it.
    if (g_catalogue == this) g_catalogue = nullptr;
}

void CFilterCatalogue::Add(CFilterTool* tool)
{
    // Ownership is taken before the vector is touched, so the tool is freed if push_back throws.
    std::unique_ptr<CFilterTool> owned(tool);
    owned->m_pSite = m_pSite;
    m_entries.push_back(std::move(owned));
}

// Only the CFilterParameters fields of the definition are copied into the entry; a virtual
// override in a definition class would be lost.
void CFilterCatalogue::AddDefinition(const CFilterParameters& def) { Add(new CFilterTool(def)); }

CFilterTool* CFilterCatalogue::GetAt(int index) const
{
    if (index < 0 || index >= GetCount()) return nullptr;
    return m_entries[size_t(index)].get();
}

void CFilterCatalogue::SetSite(ToolHostSite* site)
{
    m_pSite = site;
    // Entries keep their own copy of the site, so changing m_pSite alone would leave them on the
    // old one.
    for (auto& e : m_entries) e->m_pSite = site;
}

void SetFilterCatalogue(CFilterCatalogue* catalogue) { g_catalogue = catalogue; }

CFilterCatalogue* GetFilterCatalogue() { return g_catalogue; }
