#pragma once
// A transition as the user owns it: the one of a transition clip, or a named custom
// transition. It renders through the tool its record names, looked up at every render.
#include "platform/framework/Object.h"
#include "platform/framework/String.h"
#include "transitions/TransitionParameters.h"

class CImage;
class CTransitionTool;

class CTransition : public CObject {
    DECLARE_SERIAL(CTransition)
public:
    CTransition() = default;
    // Starts from the working record of tool `toolIndex` (defaults when there is none).
    explicit CTransition(int toolIndex);
    CTransition(const CTransition& other) : CObject() { *this = other; }
    CTransition& operator=(const CTransition& other);
    ~CTransition() override = default;

    CString GetToolName() const { return m_params.m_strToolName; }
    CString GetAlias() const { return m_strAlias; }
    // The tool named by the record, or none.
    CTransitionTool* GetTool() const;

    // Frame `position` of a `count`-frame course with `params` into `dst`; without a
    // tool of the record's name the destination stays as it is.
    void Render(CImage* a, CImage* b, int count, double position, const CTransitionParameters& params,
                CImage* dst) const;

    // The record, the tool index, the alias; no version and no class tag. A transition
    // that does not read whole changes nothing.
    void Serialize(CArchive& ar) override;

    bool operator==(const CTransition& other) const
    {
        return m_nToolIndex == other.m_nToolIndex && m_params == other.m_params && m_strAlias == other.m_strAlias;
    }

    int m_nToolIndex = -1;  // kept and stored; rendering goes by name
    CTransitionParameters m_params;
    CString m_strAlias;
};
