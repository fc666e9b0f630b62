#pragma once
// What the project reads of the application: the presets, the custom transitions
// with the transition tools, the insert preferences, the auto-play setting and the
// clip clipboard. The application object is one; a test installs a plain one.
#include <memory>
#include <vector>

#include "project/PaneSet.h"
#include "project/Preset.h"

class CDocument;
#include "transitions/CustomTransitions.h"
#include "transitions/TransitionToolList.h"

// The insert preferences, with their defaults.
struct InsertPreferences {
    int useAutoInsert = 1;
    int autoInsertOverlap = 10;
    // Index into the custom transitions, -1 for none; the transition itself is looked
    // up when used, so deleting one never leaves a dangling pointer.
    int autoInsertTransition = -1;
    int defaultTextLength = 30;
    int defaultPictureLength = 30;
    int defaultTransitionLength = 10;
    int sort = 0;
    int sortInvert = 0;
};

class CApplicationState {
public:
    CApplicationState() = default;
    virtual ~CApplicationState() = default;
    CApplicationState(const CApplicationState&) = delete;
    CApplicationState& operator=(const CApplicationState&) = delete;

    // The auto-insert custom transition, or none.
    CTransition* GetAutoInsertTransition() const;
    // TRUE when one of the document templates holds `doc` and nothing else.
    virtual BOOL HasSingleDocument(const CDocument* doc) const
    {
        (void)doc;
        return FALSE;
    }
    // An integer of the settings file, `defaultValue` when it has none.
    virtual int GetSettingInt(const CString& section, const CString& key, int defaultValue)
    {
        (void)section, (void)key;
        return defaultValue;
    }
    // An index outside the custom transitions becomes -1.
    void ResolveAutoInsertTransition();

    BOOL m_bAutoPlay = TRUE;
    std::vector<std::unique_ptr<CPreset>> m_presets;
    CTransitionArray m_customTransitions;
    InsertPreferences m_insertPreferences;
    CTransitionToolList m_transitionTools;
    // The clip clipboard of Cut, Copy and Paste: clones only, never a document's clips.
    CPaneSet m_clipboard;
};
