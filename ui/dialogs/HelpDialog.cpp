/*
 * Gives dialogs a common modal run, layout in dialog units, checked number input and one route for
 * help. DoModal initialises the dialog and then hands it to the installed runner, or to exec when
 * there is none. Buttons, keys and the close box end up in the virtual OnOK and OnCancel, which
 * close the window through EndDialog unless a subclass decides otherwise. The runner and the help
 * handler are shared by all dialogs.
 */
#include "ui/dialogs/HelpDialog.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// A local static is built on first use, so it can be set at any point of program start. An empty
// function means that none is installed.
CHelpDialog::ModalRunner& Runner()
{
    static CHelpDialog::ModalRunner runner;
    return runner;
}

CHelpDialog::HelpHandler& Handler()
{
    static CHelpDialog::HelpHandler handler;
    return handler;
}
}

CHelpDialog::CHelpDialog(UINT templateId, QWidget* parent) : CHelpDialog(parent) { SetTemplateId(templateId); }

// The units are measured once, from the font at construction; a later font change does not rescale
// the layout.
CHelpDialog::CHelpDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_units(font())
{
}

void CHelpDialog::SetTemplateId(UINT templateId)
{
    m_nTemplateId = templateId;
    setObjectName(QString::number(templateId));
}

void CHelpDialog::SetModalRunner(ModalRunner runner) { Runner() = std::move(runner); }

void CHelpDialog::SetHelpHandler(HelpHandler handler) { Handler() = std::move(handler); }

int CHelpDialog::DoModal()
{
    // Set first, so that a runner reading result() without any EndDialog call finds a cancel.
    setResult(IDCANCEL);
    OnInitDialog();
    if (Runner()) return Runner()(*this);
    const int result = exec();
    // Every code other than IDOK counts as a cancel.
    return result == IDOK ? IDOK : IDCANCEL;
}

// Uses done because accept and reject are overridden to call OnOK and OnCancel; ending through
// them would recurse.
void CHelpDialog::EndDialog(int result) { done(result); }

BOOL CHelpDialog::OnHelp()
{
    HelpInfo info;
    return OnHelpInfo(info);
}

BOOL CHelpDialog::OnHelpInfo(const HelpInfo& info)
{
    // A control's own context opens as a popup, whatever keys are held. The request counts as
    // handled even with no handler installed.
    if (info.contextId != 0) {
        if (Handler()) Handler()(info.contextId, HELP_CONTEXTPOPUP);
        return TRUE;
    }
    // As the framework does: with Shift, Ctrl or Alt held the request is dropped.
    if (QGuiApplication::queryKeyboardModifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return FALSE;
    // The dialog's topic is its template id above the base, so a dialog that picks its template
    // late needs SetTemplateId before help is asked for.
    if (Handler()) Handler()(HID_BASE_RESOURCE + m_nTemplateId, HELP_CONTEXT);
    return TRUE;
}

void CHelpDialog::SetDialogSize(int width, int height) { setFixedSize(m_units.Size(width, height)); }

void CHelpDialog::PlaceWidget(QWidget* control, int id, int x, int y, int width, int height)
{
    if (control->parentWidget() != this) control->setParent(this);
    if (id >= 0) control->setObjectName(QString::number(id));
    control->setGeometry(m_units.Rect(x, y, width, height));
}

QPushButton* CHelpDialog::AddButton(int id, const char* text, int x, int y, int width, int height, bool isDefault)
{
    auto* button = Place(new QPushButton(QString::fromUtf8(text), this), id, x, y, width, height);
    // Otherwise Qt would make a focused button the default, and Return on Help would open help
    // instead of running OnOK.
    button->setAutoDefault(false);
    button->setDefault(isDefault);
    return button;
}

QLabel* CHelpDialog::AddLabel(const char* text, int x, int y, int width, int height, QWidget* buddy, int id)
{
    auto* label = Place(new QLabel(QString::fromUtf8(text), this), id, x, y, width, height);
    if (buddy) label->setBuddy(buddy);
    return label;
}

void CHelpDialog::AddOkCancelHelp(int y, int okX, int cancelX, int helpX)
{
    QPushButton* ok = AddButton(IDOK, "OK", okX, y, 50, 14, true);
    QPushButton* cancel = AddButton(IDCANCEL, "Cancel", cancelX, y, 50, 14);
    QPushButton* help = AddButton(int(ID_HELP), "&Help", helpX, y, 50, 14);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
}

// Steps of 17 leave a gap of 3 between buttons 14 high: from y 7 they start at 7, 24 and 41.
void CHelpDialog::AddOkCancelHelpColumn(int x, int y)
{
    QPushButton* ok = AddButton(IDOK, "OK", x, y, 50, 14, true);
    QPushButton* cancel = AddButton(IDCANCEL, "Cancel", x, y + 17, 50, 14);
    QPushButton* help = AddButton(int(ID_HELP), "&Help", x, y + 34, 50, 14);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
}

// Empty text, trailing letters and numbers too large for an int fail the conversion and are
// refused like a value out of range. On failure `value` is unchanged, so callers can simply return
// and keep the dialog open.
BOOL CHelpDialog::ReadInt(QLineEdit* edit, int low, int high, int& value)
{
    bool ok = false;
    const int v = edit->text().trimmed().toInt(&ok);
    if (ok && v >= low && v <= high) {
        value = v;
        return TRUE;
    }
    AfxMessageBox(FormatString("Please enter an integer between %i and %i.", low, high), MB_OK | MB_ICONEXCLAMATION);
    edit->setFocus();
    edit->selectAll();
    return FALSE;
}

BOOL CHelpDialog::ReadDouble(QLineEdit* edit, double low, double high, double& value)
{
    bool ok = false;
    const double v = edit->text().trimmed().toDouble(&ok);
    // Both comparisons are false for a NaN, so typing "nan" is refused too.
    if (ok && v >= low && v <= high) {
        value = v;
        return TRUE;
    }
    AfxMessageBox(FormatString("Please enter a number between %g and %g.", low, high), MB_OK | MB_ICONEXCLAMATION);
    edit->setFocus();
    edit->selectAll();
    return FALSE;
}

void CHelpDialog::closeEvent(QCloseEvent* event)
{
    // The close box is a cancel; OnCancel decides whether the window goes.
    event->ignore();
    OnCancel();
}

void CHelpDialog::keyPressEvent(QKeyEvent* event)
{
    // Only a plain F1 is taken here. Other keys go to QDialog, whose Esc handling calls reject and
    // so reaches OnCancel.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        OnHelp();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Accepting the event without showing a menu keeps it from travelling on to the parent window.
void CHelpDialog::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }
