/*
 * Translates between the toolkit's mime type names and the program's clipboard formats, in both
 * directions. A drag out is answered by CDragMimeData from its data source; a drop comes in
 * through AttachMimeData, which goes straight to that source when it recognises its own class.
 */
#include "ui/services/DragMimeData.h"

CDragMimeData::CDragMimeData(std::unique_ptr<CDataSource> source) : m_source(std::move(source)) {}

CDragMimeData::~CDragMimeData() = default;

QStringList CDragMimeData::formats() const
{
    QStringList list;
    if (m_source)
        for (CLIPFORMAT format : m_source->GetFormats())
            list << QString::fromStdString(GetClipboardFormatMimeType(format));
    return list;
}

// A type that maps to format 0 counts as not offered.
bool CDragMimeData::hasFormat(const QString& mimeType) const
{
    const CLIPFORMAT format = GetClipboardFormatOfMimeType(mimeType.toStdString());
    return m_source && format && m_source->IsOffered(format);
}

QVariant CDragMimeData::retrieveData(const QString& mimeType, QMetaType) const
{
    std::vector<BYTE> bytes;
    const CLIPFORMAT format = GetClipboardFormatOfMimeType(mimeType.toStdString());
    if (!m_source || !format || !m_source->RenderData(format, bytes)) return QVariant();
    // QByteArray copies the bytes, which it must, as the vector ends with this call.
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

void AttachMimeData(CDataObject& data, const QMimeData* mime)
{
    data.Release();
    if (!mime) return;
    if (const auto* own = qobject_cast<const CDragMimeData*>(mime)) {
        // The mime object keeps ownership of the source.
        data.AttachSource(own->GetSource());
        return;
    }
    std::vector<CLIPFORMAT> formats;
    for (const QString& type : mime->formats())
        if (const CLIPFORMAT format = GetClipboardFormatOfMimeType(type.toStdString())) formats.push_back(format);
    // Nothing is read yet: the callback holds only the pointer and fetches a format's bytes when
    // it is called.
    data.AttachExternal(std::move(formats), [mime](CLIPFORMAT format, std::vector<BYTE>& bytes) {
        const QByteArray raw = mime->data(QString::fromStdString(GetClipboardFormatMimeType(format)));
        bytes.assign(raw.begin(), raw.end());
        return TRUE;
    });
}
