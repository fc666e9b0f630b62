#pragma once
// One kind of transition as the program offers it. A module tool renders through its
// module's "Execute" and then draws the border along the edge the module marked; the
// built-in classes render themselves. Tools also make the palette's thumbnails.
#include <array>
#include <memory>

#include "platform/framework/Geometry.h"
#include "platform/framework/Object.h"
#include "platform/framework/String.h"
#include "platform/win/Library.h"
#include "transitions/TransitionParameters.h"

class CImage;

// Bitmap resources of the two sample pictures (A and B) of the thumbnails.
constexpr UINT kSampleBitmapA = 180;
constexpr UINT kSampleBitmapB = 182;
constexpr int kPreviewPhases = 25;

class CTransitionTool : public CObject {
    DECLARE_DYNCREATE(CTransitionTool)
public:
    // A tool without a module: no name, renders nothing until a class overrides Execute.
    CTransitionTool();
    // Both records and the name from the block the module declared.
    CTransitionTool(HMODULE module, const TransitionParamBlock& block);
    // The module stays loaded; the last tool takes the sample pictures with it.
    ~CTransitionTool() override;
    CTransitionTool(const CTransitionTool&) = delete;
    CTransitionTool& operator=(const CTransitionTool&) = delete;

    CString GetName() const { return m_strName; }
    HMODULE GetModule() const { return m_hModule; }
    static int GetInstanceCount();

    // Renders frame `position` of a `count`-frame course with `params` (A and B
    // exchanged when it says reverse) and keeps `params` as the working record.
    // Frames without pixels, of another size than A, or a destination that is A or B
    // are refused with CMyException code 2 before anything is touched.
    void RenderStep(CImage* a, CImage* b, int count, double position, const CTransitionParameters& params,
                    CImage* dst);
    // Progress 0..10000 of `position` over the working record's course.
    int StepToProgress(int count, double position) const;
    // One frame at `progress`: the module's "Execute" and the edge-mask step.
    virtual void Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst);

    // The palette's thumbnail of `phase` (0..24) at `size`, built on first request;
    // it stays the tool's.
    CImage* GetPreviewFrame(int phase, CSize size);
    void BuildPreviewFrame(int phase, CSize size);
    // Drops every thumbnail and the shared sample pictures.
    void FreePreviewFrames();

    // Draws the border along the edge marked in `mask` (one byte a pixel, rows of
    // (width + 3) / 4 * 4 bytes, bottom-up): widens it by the border size, softens it
    // by the smoothing, then paints the border colour or blends in a blurred copy.
    // The mask is used as work space.
    static void ApplyEdgeMask(CImage* dst, BYTE* mask, const CTransitionParameters& params);

    HMODULE m_hModule = nullptr;
    CString m_strName;
    std::array<std::unique_ptr<CImage>, kPreviewPhases> m_thumbnails;
    CTransitionParameters m_params;    // working record: the most recent render's
    CTransitionParameters m_defaults;  // what the module declared

protected:
    // For the built-in classes: the name from string `nameId`, the supported flags and
    // custom count that renderer `baseName` declares, into the working record.
    void DeclareBuiltIn(const char* baseName, UINT nameId);
    // Renders with renderer `baseName` as the module built from it does, border and all.
    static void ExecuteBuiltIn(const char* baseName, CImage* a, CImage* b, int progress,
                               const CTransitionParameters& params, CImage* dst);

private:
    static void FreeSamplePictures();
};

// The transition frames `a`, `b` and `dst` can be rendered: pixels, A's size, and a
// destination apart from both sources.
bool TransitionFramesFit(const CImage* a, const CImage* b, const CImage* dst);
