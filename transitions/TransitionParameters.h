#pragma once
// How one transition renders: the tool (by name), the part of its course, its points
// and the settings the tool declares. The same record is a tool's defaults and working
// copy, the heart of every placed or custom transition and what the options dialog edits.
#include <cstdint>

#include "platform/framework/Object.h"
#include "platform/framework/String.h"
#include "transitions/render/TransitionParamBlock.h"

class CTransitionParameters : public CObject {
    DECLARE_SERIAL(CTransitionParameters)
public:
    CTransitionParameters() = default;
    CTransitionParameters(const CTransitionParameters& other) : CObject() { *this = other; }
    CTransitionParameters& operator=(const CTransitionParameters& other);
    ~CTransitionParameters() override = default;

    // Every value but the tool name back to its default.
    void SetDefaults();
    // Tool name, the 25 numbered fields, label, custom value and maximum; no version
    // and no check of the values. A record that does not read whole changes nothing.
    void Serialize(CArchive& ar) override;

    // Texts longer than 63 bytes are cut to fit their 64-byte fields with the zero.
    void ToParamBlock(TransitionParamBlock& block) const;
    // Texts end at their first zero byte, at most at the field's end; the size field
    // is not looked at.
    void FromParamBlock(const TransitionParamBlock& block);

    bool operator==(const CTransitionParameters& other) const;

    CString m_strToolName;
    // The 25 numbered fields, in their stored order.
    int32_t m_nStartPercent = 0;
    int32_t m_nEndPercent = 100;
    int32_t m_bStartPoint = 0;
    int32_t m_nStartX = 5000;
    int32_t m_nStartY = 5000;
    int32_t m_bEndPoint = 0;
    int32_t m_nEndX = 5000;
    int32_t m_nEndY = 5000;
    int32_t m_bBorderSupported = 0;
    int32_t m_bColorBorder = 0;
    int32_t m_nBorderSize = 0;
    int32_t m_crBorder = 0;  // red in the low byte, then green, then blue
    int32_t m_bAngleSupported = 0;
    int32_t m_bAngle45 = 0;
    int32_t m_nAngle = 0;
    int32_t m_bPushOutSupported = 0;
    int32_t m_bPushOut = 0;
    int32_t m_bReverse = 0;
    int32_t m_bShowActualSources = 0;
    int32_t m_nReserved1 = 0;
    int32_t m_nReserved2 = 0;
    int32_t m_nReserved3 = 0;
    int32_t m_bSmoothingSupported = 0;
    int32_t m_nSmoothing = 0;
    int32_t m_bCustomSupported = 0;
    CString m_strCustomLabel;
    int32_t m_nCustomValue = 0;
    int32_t m_nCustomMax = 0;

    // The numbered fields in order, as the archive and the block carry them.
    using Field = int32_t CTransitionParameters::*;
    static const Field kFields[TransitionParamBlock::kFieldCount];
};
