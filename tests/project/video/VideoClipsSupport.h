#pragma once
// What the picture-clip tests share: scripted clip dialogs, a folder of generated
// pictures, the installed filter catalogue and archive helpers.
#include <functional>
#include <memory>
#include <vector>

#include "effects/filters/FilterCatalogue.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"
#include "project/services/ProjectServices.h"
#include "support/ArchiveBytes.h"

class CImage;

// Clip dialogs answered by the test's hooks; a dialog without a hook is cancelled.
class CClipDialogs : public CNullDialogFactory {
public:
    std::function<BOOL(CustomizeFiltersRequest&)> filters;
    std::function<int()> pathQuestion;
    std::function<BOOL(PathSettingsRequest&)> pathSettings;
    std::function<BOOL(TransparencyOptionsRequest&)> transparency;
    std::function<BOOL(ClipSpeedRequest&)> clipSpeed;
    std::function<BOOL(TuneSequenceRequest&)> tuneSequence;
    std::vector<int> missingAnswers;  // in order; Cancel once used up
    std::vector<CString> missingMessages;
    std::vector<int> infoTemplates;
    int calls = 0;

    BOOL RunCustomizeFilters(CustomizeFiltersRequest& r) override { return Call(filters, r); }
    int RunPathQuestion() override { return ++calls, pathQuestion ? pathQuestion() : kPathCancel; }
    BOOL RunPathSettings(PathSettingsRequest& r) override { return Call(pathSettings, r); }
    BOOL RunTransparencyOptions(TransparencyOptionsRequest& r) override { return Call(transparency, r); }
    BOOL RunClipSpeed(ClipSpeedRequest& r) override { return Call(clipSpeed, r); }
    BOOL RunTuneSequence(TuneSequenceRequest& r) override { return Call(tuneSequence, r); }
    int RunMissingFile(const CString& message) override;
    void RunClipInfo(int templateId, CPane*, CFrelDoc*) override { infoTemplates.push_back(templateId); }

private:
    template <class R> BOOL Call(const std::function<BOOL(R&)>& hook, R& r)
    {
        ++calls;
        return hook ? hook(r) : FALSE;
    }
};

// Installs the clip dialogs and a filter catalogue for the fixture's lifetime.
class ClipEnvironment {
public:
    ClipEnvironment();
    ~ClipEnvironment();
    CClipDialogs dialogs;
    CFilterCatalogue catalogue;

private:
    CProjectServicesScope m_scope;
};

// A fresh folder of pictures, removed with everything in it afterwards.
class PictureFolder {
public:
    PictureFolder();
    ~PictureFolder();
    PictureFolder(const PictureFolder&) = delete;
    PictureFolder& operator=(const PictureFolder&) = delete;

    // The folder, ending in '/'.
    const CString& Path() const { return m_path; }
    CString operator/(const CString& name) const { return m_path + name; }
    // A picture of one colour, left half `left` and right half `right` when given.
    CString Write(const CString& name, int width, int height, COLORREF left, COLORREF right);
    CString Write(const CString& name, int width, int height, COLORREF color) { return Write(name, width, height, color, color); }
    void Remove(const CString& name) const;

private:
    CString m_path;
};

// The pixel at column x of memory row y (row 0 is the bottom line).
COLORREF PixelAt(const CImage& image, int x, int y);
void Fill(CImage& image, COLORREF color);
std::vector<BYTE> PixelBytes(const CImage& image);
