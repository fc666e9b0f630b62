#pragma once
// A named set of output settings a new project can start from; the application keeps
// the list in its data file.
#include <array>

#include "media/CompressionSettings.h"
#include "platform/framework/Geometry.h"
#include "platform/framework/Object.h"
#include "platform/framework/String.h"
#include "project/PreviewSettings.h"

class CPreset : public CObject {
    DECLARE_SERIAL(CPreset)
public:
    static constexpr size_t kSoundFormatSize = 512;
    static constexpr size_t kReservedSize = 1028;

    CPreset();
    CPreset(const CPreset& other) : CObject() { *this = other; }
    CPreset& operator=(const CPreset& other) = default;
    ~CPreset() override = default;

    // The record without a class tag. Rates below 1000 (whole frames per second in
    // old files) are read as x1000. A record that does not read whole changes nothing.
    void Serialize(CArchive& ar) override;

    CSize GetFrameSize() const { return m_rcFrame.Size(); }
    WAVEFORMATEX* GetSoundFormat() { return reinterpret_cast<WAVEFORMATEX*>(m_soundFormat.data()); }
    const WAVEFORMATEX* GetSoundFormat() const { return reinterpret_cast<const WAVEFORMATEX*>(m_soundFormat.data()); }

    CString m_strName;
    CString m_strDescription;
    LONG m_nOverlayStrips = 1;
    LONG m_nSoundStrips = 2;
    LONG m_nFieldsMode = 0;
    LONG m_bSoundOn = 0;
    LONG m_nFrameRate = 0;
    LONG m_nBitsPerPixel = 0;
    CRect m_rcFrame;
    PreviewSettings m_previewSettings;
    CompressionSettings m_movieCompression;
    CompressionSettings m_soundCompression;
    alignas(8) std::array<BYTE, kSoundFormatSize> m_soundFormat{};
    LONG m_nReserved1 = 0;
    LONG m_nReserved2 = 0;
    std::array<BYTE, kReservedSize> m_reserved{};
};

// Rates of old files were whole frames per second.
inline LONG CorrectOldRate(LONG rate) { return rate >= 1 && rate <= 999 ? rate * 1000 : rate; }
