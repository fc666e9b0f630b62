/*
 * Stores and loads a preset as an untagged sequence of fields, with the compression and preview
 * settings embedded as fixed-size byte records. The storing and loading halves of Serialize must
 * list the same fields in the same order, because nothing in the stream identifies them. Loading
 * also converts old rates.
 */
#include "project/Preset.h"

#include "platform/framework/Archive.h"

IMPLEMENT_SERIAL(CPreset, CObject, 1)

CPreset::CPreset()
{
    m_previewSettings = PreviewSettings::PresetDefaults();
    m_movieCompression = CompressionSettings::DefaultVideo();
    m_soundCompression = CompressionSettings::DefaultSound();
}

namespace {
// The casts fix the stored type and order of the four edges, which ReadRect repeats.
void WriteRect(CArchive& ar, const CRect& r) { ar << LONG(r.left) << LONG(r.top) << LONG(r.right) << LONG(r.bottom); }

void ReadRect(CArchive& ar, CRect& r)
{
    LONG v[4];
    for (LONG& x : v) ar >> x;
    r = CRect(v[0], v[1], v[2], v[3]);
}

void WriteCompression(CArchive& ar, const CompressionSettings& c)
{
    BYTE record[CompressionSettings::kStoredSize];
    c.Write(record);
    ar.Write(record, sizeof record);
}

void ReadCompression(CArchive& ar, CompressionSettings& c)
{
    BYTE record[CompressionSettings::kStoredSize];
    ar.Read(record, sizeof record);
    c.Read(record);
}
}

void CPreset::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_strName << m_strDescription << m_nOverlayStrips << m_nSoundStrips << m_nFieldsMode << m_bSoundOn
           << m_nFrameRate << m_nBitsPerPixel;
        WriteRect(ar, m_rcFrame);
        BYTE preview[PreviewSettings::kStoredSize];
        m_previewSettings.Write(preview);
        ar.Write(preview, sizeof preview);
        WriteCompression(ar, m_movieCompression);
        WriteCompression(ar, m_soundCompression);
        // Both byte arrays are stored whole, so changing kSoundFormatSize or kReservedSize changes
        // the record layout.
        ar.Write(m_soundFormat.data(), UINT(m_soundFormat.size()));
        ar << m_nReserved1 << m_nReserved2;
        ar.Write(m_reserved.data(), UINT(m_reserved.size()));
        return;
    }
    // Everything is read into a local preset and assigned at the end, so an exception on the way
    // leaves this object as it was.
    CPreset in;
    ar >> in.m_strName >> in.m_strDescription >> in.m_nOverlayStrips >> in.m_nSoundStrips >> in.m_nFieldsMode >>
        in.m_bSoundOn >> in.m_nFrameRate >> in.m_nBitsPerPixel;
    // A stored 25 becomes 25000, while 29970 is already in thousandths and stays. The preview rate
    // below gets the same treatment.
    in.m_nFrameRate = CorrectOldRate(in.m_nFrameRate);
    ReadRect(ar, in.m_rcFrame);
    BYTE preview[PreviewSettings::kStoredSize];
    ar.Read(preview, sizeof preview);
    in.m_previewSettings.Read(preview);
    in.m_previewSettings.rate = CorrectOldRate(in.m_previewSettings.rate);
    ReadCompression(ar, in.m_movieCompression);
    ReadCompression(ar, in.m_soundCompression);
    ar.Read(in.m_soundFormat.data(), UINT(in.m_soundFormat.size()));
    ar >> in.m_nReserved1 >> in.m_nReserved2;
    ar.Read(in.m_reserved.data(), UINT(in.m_reserved.size()));
    *this = in;
}
