#pragma once
// A catalogue entry: a filter's definition and the work it does on a frame. The base runs
// the entry's outside image tool through the tool host; the pixel filters override Process.
#include "effects/filters/FilterParameters.h"
#include "platform/framework/Object.h"

class CImage;
class CPane;
struct ToolHostSite;

class CFilterTool : public CObject {
    DECLARE_DYNAMIC(CFilterTool)
public:
    CFilterTool() = default;
    explicit CFilterTool(const CFilterParameters& def) : m_def(def) {}
    CFilterTool(const CFilterTool&) = delete;
    CFilterTool& operator=(const CFilterTool&) = delete;

    // TRUE: the result for a frame depends on that frame alone.
    virtual BOOL IsFrameLocal() const { return TRUE; }
    // Filters `image` of clip `pane` with `values` at progress t (0..10000). Values that do
    // not fit this entry's definition leave the image unchanged.
    virtual void Process(CPane* pane, const CFilterParameters* values, int t, CImage* image);

    CString GetName() const { return m_def.m_strName; }
    // Values the entry can work with: as many parameters as its definition has.
    bool Fits(const CFilterParameters* values) const;

    CFilterParameters m_def;
    // The tool host site tool-backed entries run their tools on; none: they do nothing.
    ToolHostSite* m_pSite = nullptr;

protected:
    // Parameter i of `values` at t, clamped into the definition's range: projects may hold
    // values outside it. Only for values that Fit.
    int ParamAt(const CFilterParameters& values, int i, int t) const;
    // A picture to work on: a header and at least one pixel.
    static bool HasPixels(const CImage* image);
};
