// The Filter, Path and Transparency commands of a picture clip. Each dialog works
// on the clip's own records or on copies, so that Cancel leaves the clip as it was.
#include "effects/filters/FilterCatalogue.h"
#include "project/FrelDoc.h"
#include "project/PaneVideo.h"
#include "project/services/ProjectServices.h"

// The dialog edits `working`, a list of separately allocated filters, so a cancelled dialog has
// nothing to undo in m_filters. Entries of m_filters must not be null, since they are dereferenced
// here without a test.
BOOL CPaneVideo::EditFilters(CFrelDoc*)
{
    std::vector<std::unique_ptr<CFilter>> working;
    working.reserve(m_filters.size());
    for (const auto& filter : m_filters) working.push_back(std::make_unique<CFilter>(*filter));

    CustomizeFiltersRequest request;
    request.clip = this;
    request.filters = &working;
    request.catalogue = GetFilterCatalogue();
    if (!GetProjectServices().dialogs->RunCustomizeFilters(request)) return FALSE;

    // Copies again, so the clip owns nothing the dialog may still refer to.
    std::vector<std::unique_ptr<CFilter>> taken;
    taken.reserve(working.size());
    // The dialog may leave empty slots in the list; dropping them keeps m_filters free of nulls,
    // which ApplyEffects relies on.
    for (const auto& filter : working)
        if (filter) taken.push_back(std::make_unique<CFilter>(*filter));
    m_filters = std::move(taken);
    return TRUE;
}

// Without a path one is made and opened for editing; with one, the user is first asked whether to
// edit or delete it. Deleting returns TRUE at once, and any answer other than edit returns FALSE
// with the path untouched.
BOOL CPaneVideo::EditPath(CFrelDoc* doc)
{
    const CRect frame = doc ? CRect(CPoint(0, 0), doc->GetFrameSize()) : CRect();
    bool made = false;
    if (!m_pPath) {
        auto path = std::make_unique<CPath>();
        const CSize source = GetFrameSize();
        // A source without a size cannot be fitted, so the new path then keeps its constructed
        // state.
        if (source.cx > 0 && source.cy > 0) {
            const CRect sourceRect(0, 0, source.cx, source.cy);
            path->FitToFrame(&frame, &sourceRect);
        }
        m_pPath = std::move(path);
        made = true;
    } else {
        const int answer = GetProjectServices().dialogs->RunPathQuestion();
        if (answer == kPathDelete) {
            m_pPath.reset();
            return TRUE;
        }
        if (answer != kPathEdit) return FALSE;
    }

    // Taken before the dialog gets the pointer to the live path, because the dialog works on that
    // object directly.
    const CPath backup(*m_pPath);
    PathSettingsRequest request;
    request.clip = this;
    request.frameRate = m_nRate;
    request.doc = doc;
    request.frame = frame;
    request.path = m_pPath.get();
    request.smooth = m_pPath->m_bSmooth;
    if (GetProjectServices().dialogs->RunPathSettings(request)) {
        // The smooth flag travels in the request and reaches the path only when the dialog is
        // confirmed.
        m_pPath->m_bSmooth = request.smooth ? TRUE : FALSE;
        return TRUE;
    }
    // A path made for this call is removed again on Cancel; an older one gets its former contents
    // back in the same object.
    if (made)
        m_pPath.reset();
    else
        *m_pPath = backup;
    return FALSE;
}

BOOL CPaneVideo::EditTransparency(CFrelDoc* doc)
{
    // The dialog edits the live key parameters, so this copy is what Cancel puts back.
    const CTranspParameters saved(m_key.m_Params);
    TransparencyOptionsRequest request;
    request.doc = doc;
    request.params = &m_key.m_Params;
    request.clip = this;
    request.preview = CRect(0, 0, 320, 200);
    if (GetProjectServices().dialogs->RunTransparencyOptions(request)) return TRUE;
    m_key.m_Params = saved;
    return FALSE;
}
