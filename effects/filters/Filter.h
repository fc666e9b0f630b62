#pragma once
// A filter on a clip: the index of its catalogue entry, its own values and the alias the
// user gave it. Entries are found in the installed catalogue.
#include "effects/filters/FilterParameters.h"
#include "platform/framework/Object.h"

class CFilterTool;
class CImage;
class CPane;

class CFilter : public CObject {
    DECLARE_SERIAL(CFilter)
public:
    // For a record about to be loaded: no entry yet.
    CFilter() = default;
    // The values start as a copy of the entry's definition (empty without such an entry).
    explicit CFilter(int index);
    CFilter(const CFilter& other) = default;
    CFilter& operator=(const CFilter& other) = default;

    // The catalogue entry, or none when the index names no entry.
    CFilterTool* GetTool() const;
    // The entry's display name; empty without an entry.
    CString GetName() const;
    CString GetAlias() const { return m_strAlias; }
    // Runs the entry on `image`; a filter without an entry, or values that do not fit
    // the entry, leave the image unchanged.
    void Process(CPane* pane, const CFilterParameters* values, int t, CImage* image) const;
    // The entry's answer; TRUE without an entry (such a filter does nothing).
    BOOL IsFrameLocal() const;

    // Index (int32), alias, then the values' record. A loaded filter takes its entry's
    // dialog template and builder, which are not stored.
    void Serialize(CArchive& ar) override;

    int m_nIndex = -1;
    CFilterParameters m_values;
    CString m_strAlias;
};
