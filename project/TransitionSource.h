#pragma once
// The data of a drag of a transition tool: its index in the tool list.
#include "platform/framework/DataSource.h"

class CTransitionSource : public CDataSource {
public:
    CTransitionSource();
    void SetToolIndex(int index) { m_nTool = index; }
    int GetToolIndex() const { return m_nTool; }

protected:
    BOOL OnRenderData(CLIPFORMAT format, std::vector<BYTE>& bytes) override;

private:
    int m_nTool = -1;
};
