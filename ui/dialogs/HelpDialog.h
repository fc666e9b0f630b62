#pragma once
// The base of every dialog with a "&Help" button. Controls are laid out in dialog
// units of the dialog's font and named by their numeric ids. Esc, Cancel and the
// close box run OnCancel, OK and Return run OnOK, F1 and "&Help" run OnHelp.
// Setting a control's value notifies nothing, so handlers listen to clicked,
// activated and sliderMoved (a single-line edit's textChanged does fire on a set).
#include <QDialog>
#include <QString>
#include <functional>

#include "app/HelpPages.h"
#include "platform/framework/MessageBox.h"
#include "platform/win/WinTypes.h"
#include "ui/dialogs/DialogUnits.h"

class QLabel;
class QLineEdit;
class QPushButton;

constexpr UINT ID_HELP = 57670;

// What a help request carries: a control's help context, or 0 for the dialog.
struct HelpInfo {
    DWORD contextId = 0;
    int controlId = 0;
};

class CHelpDialog : public QDialog {
    Q_OBJECT
public:
    // Runs a dialog modally after its initialisation; returns IDOK or IDCANCEL.
    using ModalRunner = std::function<int(CHelpDialog& dialog)>;
    // Opens help: topic or popup context `data` with HELP_CONTEXT or HELP_CONTEXTPOPUP.
    using HelpHandler = std::function<void(DWORD data, UINT command)>;

    CHelpDialog(UINT templateId, QWidget* parent);
    // For a dialog that chooses its template later.
    explicit CHelpDialog(QWidget* parent = nullptr);

    UINT GetTemplateId() const { return m_nTemplateId; }
    void SetTemplateId(UINT templateId);

    // Fills the controls from the dialog's fields; callable without the modal run.
    virtual BOOL OnInitDialog() { return TRUE; }
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    BOOL OnHelp();
    BOOL OnHelpInfo(const HelpInfo& info);

    // OnInitDialog, then the modal run.
    int DoModal();
    void EndDialog(int result);

    // The modal run of every dialog (exec by default; tests drive dialogs instead).
    static void SetModalRunner(ModalRunner runner);
    static void SetHelpHandler(HelpHandler handler);

    const CDialogUnits& Units() const { return m_units; }
    // A control by its id.
    template <class T>
    T* Control(int id) const
    {
        return findChild<T*>(QString::number(id));
    }

protected:
    // Sizes the dialog in dialog units.
    void SetDialogSize(int width, int height);
    // Places `control` at a template rectangle and names it by `id` (none when negative).
    template <class T>
    T* Place(T* control, int id, int x, int y, int width, int height)
    {
        PlaceWidget(control, id, x, y, width, height);
        return control;
    }
    QPushButton* AddButton(int id, const char* text, int x, int y, int width, int height, bool isDefault = false);
    // A static text; `buddy` takes the focus of its mnemonic.
    QLabel* AddLabel(const char* text, int x, int y, int width, int height, QWidget* buddy = nullptr, int id = -1);
    // OK and Cancel wired to OnOK and OnCancel, and "&Help" to OnHelp.
    void AddOkCancelHelp(int y, int okX, int cancelX, int helpX);
    // OK, Cancel and "&Help" one below the other.
    void AddOkCancelHelpColumn(int x, int y);

    // The number in `edit` when it lies in [low, high]; otherwise the range is shown,
    // the edit takes the focus and FALSE comes back.
    BOOL ReadInt(QLineEdit* edit, int low, int high, int& value);
    BOOL ReadDouble(QLineEdit* edit, double low, double high, double& value);

    void reject() override { OnCancel(); }
    void accept() override { OnOK(); }
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void PlaceWidget(QWidget* control, int id, int x, int y, int width, int height);

    UINT m_nTemplateId = 0;
    CDialogUnits m_units;
};
