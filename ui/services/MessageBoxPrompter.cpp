/*
 * Turns a Windows message box type into a QMessageBox and its result back into an ID answer. The
 * icon and the buttons are chosen from separate bit fields of the type.
 */
#include "ui/services/MessageBoxPrompter.h"

#include <QApplication>
#include <QMessageBox>

int CMessageBoxPrompter::Prompt(const CString& text, UINT type)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle("Frel30");
    box.setText(QString::fromStdString(text));
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    struct Button {
        QMessageBox::StandardButton button;
        int answer;
    };
    // The order matters: the first button becomes the default and the last the one for Esc. With
    // MB_YESNO, Enter gives IDYES and Esc gives IDNO; a lone OK serves as both.
    std::vector<Button> buttons;
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_YESNOCANCEL:
        buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_YESNO: buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
    // Any other button type shows OK alone.
    default: buttons = {{QMessageBox::Ok, IDOK}}; break;
    }
    QMessageBox::StandardButtons set;
    for (const Button& b : buttons) set |= b.button;
    box.setStandardButtons(set);
    box.setDefaultButton(buttons.front().button);
    // Esc and the close box take the cautious answer.
    box.setEscapeButton(buttons.back().button);
    const int chosen = box.exec();
    for (const Button& b : buttons)
        if (chosen == b.button) return b.answer;
    // Reached when the box ended without one of the listed buttons.
    return CStderrPrompter::CautiousAnswer(type);
}
