#pragma once
// One integer parameter of a filter: its range and its values at the clip's first and
// last frame.
#include "platform/framework/Object.h"
#include "platform/framework/String.h"

class CIntParam : public CObject {
    DECLARE_SERIAL(CIntParam)
public:
    CIntParam() = default;
    // Both values start at the default clamped into min..max.
    CIntParam(int min, int max, int def, const CString& name);
    CIntParam(const CIntParam& other) = default;
    CIntParam& operator=(const CIntParam& other) = default;

    // The value at progress t (0..10000): start + ((end - start) * t + 5000) / 10000.
    int ValueAt(int t) const;

    // min, max, first-frame value, last-frame value (int32 each), name.
    void Serialize(CArchive& ar) override;

    CString m_strName;
    int m_nMin = 0;
    int m_nMax = 0;
    int m_nStart = 0;
    int m_nEnd = 0;
};

// start + ((end - start) * t + 5000) / 10000 without overflow, in int range.
int InterpolateValue(int start, int end, int t);
