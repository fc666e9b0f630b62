#pragma once
// A filter's parameter set: names, the outside tool and its value template, the integer
// parameters, the switch, angle and colour options and the knee of the time curve.
#include <memory>
#include <vector>

#include "effects/filters/IntParam.h"
#include "platform/framework/Object.h"
#include "platform/framework/String.h"
#include "platform/win/WinTypes.h"

class CFilterParameters;

// Turns a parameter set into the tool's value string at a mapped time.
using FilterValueBuilder = CString (*)(const CFilterParameters& values, int t);

// A dialog template found by number; none is null.
using DialogTemplateHandle = const void*;

class CFilterParameters : public CObject {
    DECLARE_SERIAL(CFilterParameters)
public:
    CFilterParameters() = default;
    CFilterParameters(const CFilterParameters& other);
    // Copies every field, the template id and the builder included; the parameters are
    // replaced by copies of the source's.
    CFilterParameters& operator=(const CFilterParameters& other);
    ~CFilterParameters() override = default;

    // The filter's own dialog template, or none when it has no template id or the
    // template is not found.
    virtual DialogTemplateHandle LoadDialogTemplate() const;

    // Maps progress t (0..10000) through the knee of the time curve.
    int CurveMap(int t) const;

    // Appends a parameter (the set owns it).
    void AddParam(int min, int max, int def, const CString& name);
    int GetParamCount() const { return int(m_params.size()); }

    // The record: four texts, the parameters, switch, angle, colour and the knee.
    // Loading replaces the parameters; a bad record leaves the set as it was.
    void Serialize(CArchive& ar) override;

    CString m_strName;
    CString m_strNote;
    CString m_strTool;
    CString m_strTemplate;
    std::vector<std::unique_ptr<CIntParam>> m_params;
    BOOL m_bHasBool = FALSE;
    // Unused options stay 0, so that the same set always writes the same bytes.
    BOOL m_bBool = FALSE;
    CString m_strBoolCaption;
    BOOL m_bHasAngle = FALSE;
    int m_nAngleStart = 0;
    int m_nAngleEnd = 0;
    BOOL m_bHasColor = FALSE;
    COLORREF m_crStart = 0;
    COLORREF m_crEnd = 0;
    int m_nKneeX = 5000;
    int m_nKneeY = 5000;
    int m_nTemplateId = -1;              // not stored
    FilterValueBuilder m_pfnBuild = nullptr; // not stored
};
