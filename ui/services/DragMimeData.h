#pragma once
// The program's drag data on the toolkit's drag objects: a data source travels as
// mime data whose formats are rendered when a receiver reads them, and the mime
// data of a drop becomes a data object.
#include <QMimeData>
#include <memory>

#include "platform/framework/DataObject.h"
#include "platform/framework/DataSource.h"

class CDragMimeData : public QMimeData {
    Q_OBJECT
public:
    explicit CDragMimeData(std::unique_ptr<CDataSource> source);
    ~CDragMimeData() override;
    CDataSource* GetSource() const { return m_source.get(); }

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    std::unique_ptr<CDataSource> m_source;
};

// `data` over the mime data of a drag or drop: the program's own source when the
// drag began here, else the formats the program knows, read from `mime`, which
// must outlive the use of `data`.
void AttachMimeData(CDataObject& data, const QMimeData* mime);
