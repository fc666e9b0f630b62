#pragma once
// Dialog 207 "Color properties": edits, saves, deletes and applies the colour
// schemes of "frel.cs" with a live miniature of the main window. Its changes reach
// the application only through Apply (also run by OK).
#include <functional>
#include <vector>

#include "app/ColorSchemeFile.h"
#include "ui/dialogs/HelpDialog.h"

class QCheckBox;
class QComboBox;
class CColorButton;
class CColorSchemePreview;

class CColorPropertiesDlg : public CHelpDialog {
    Q_OBJECT
public:
    enum {
        IDD = 207,
        IDC_PREVIEW = 1047,
        IDC_SCHEME = 1049,
        IDC_ADAPTIVE = 1056,
        IDC_SAVE = 1073,
        IDC_DELETE = 1077,
        IDC_ITEM = 1053,
        IDC_SWATCH = 1063,
        IDC_APPLY = 1045
    };

    // `colors`: the application's colours, changed by Apply; `applied` redraws the
    // windows in them; `path`: the scheme file.
    CColorPropertiesDlg(CInterfaceColors& colors, std::function<void()> applied, const CString& path,
                        QWidget* parent = nullptr);
    ~CColorPropertiesDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnAdaptive();
    void OnSchemeSelected();
    void OnItemSelected();
    void OnSwatchChanged();
    void OnSaveScheme();
    void OnDeleteScheme();
    void OnApply();

    int m_nAdaptive = 0;
    std::vector<ColorScheme> m_schemes;
    // Empty: a custom, unsaved colour set.
    CString m_strCurrentName;
    std::array<COLORREF, kInterfaceColorCount> m_workColors{};

    const CColorSchemePreview& Preview() const { return *m_pPreview; }

private:
    void ReadSchemes();
    void WriteSchemes();
    void UpdateControls();
    void SelectScheme(const CString& name);
    void AddSchemeEntry(const CString& name);
    void ShowSwatch();
    ColorScheme* FindScheme(const CString& name);
    std::array<COLORREF, kInterfaceColorCount> ApplicationColors() const;

    CInterfaceColors& m_colors;
    std::function<void()> m_applied;
    CString m_strPath;
    // The file there could not be read: it is set aside before the first write.
    bool m_bKeepUnreadable = false;

    CColorSchemePreview* m_pPreview;
    QComboBox* m_pScheme;
    QComboBox* m_pItem;
    QCheckBox* m_pAdaptive;
    CColorButton* m_pSwatch;
    QPushButton* m_pSave;
    QPushButton* m_pDelete;
};
