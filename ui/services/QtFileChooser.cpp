/*
 * Maps a file chooser request onto a QFileDialog, run modally over the active window. The filter
 * string is converted first, because the filter index can only be applied once the dialog has its
 * list.
 */
#include "ui/services/QtFileChooser.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

// Takes the parts in pairs of description and patterns; empty parts are skipped and an unpaired
// last one is dropped. "Images|*.bmp;*.dib||" gives two parts and so "Images (*.bmp *.dib)".
QString CQtFileChooser::QtFilter(const CString& filter)
{
    const QStringList parts = QString::fromStdString(filter).split('|', Qt::SkipEmptyParts);
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        patterns.replace("*.*", "*");
        out << QString("%1 (%2)").arg(parts[i], patterns.simplified());
    }
    return out.join(";;");
}

bool CQtFileChooser::Choose(const FileChooserRequest& request, CString& path)
{
    QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(request.title));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QString filters = QtFilter(request.filter);
    if (!filters.isEmpty()) {
        const QStringList list = filters.split(";;");
        dialog.setNameFilters(list);
        // The index counts from 1; outside the list, the dialog keeps its own choice.
        if (request.filterIndex >= 1 && request.filterIndex <= list.size())
            dialog.selectNameFilter(list[request.filterIndex - 1]);
    }
    CString ext = request.defaultExt;
    // Drops a leading dot, so ".AVI" is set as "avi".
    if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
    if (!ext.empty()) dialog.setDefaultSuffix(QString::fromStdString(ext).toLower());
    if (!request.initialPath.empty()) dialog.selectFile(QString::fromStdString(request.initialPath));
    // On cancel `path` keeps its old value.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    path = dialog.selectedFiles().front().toStdString();
    return true;
}
