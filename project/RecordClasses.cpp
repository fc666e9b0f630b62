/*
 * Keeps one constant table of record classes and either lends it out as a span or registers its
 * entries for creation by name. Both functions read the same table, so a class listed there is
 * covered by both. Registration has to come before an archive creates objects by class name.
 */
#include "project/RecordClasses.h"

#include "effects/filters/Filter.h"
#include "effects/filters/FilterParameters.h"
#include "effects/filters/IntParam.h"
#include "effects/key/TranspParameters.h"
#include "effects/key/Transparency.h"
#include "effects/path/Path.h"
#include "effects/path/PathParameters.h"
#include "effects/text/TextParameters.h"
#include "media/Image.h"
#include "transitions/Transition.h"
#include "transitions/TransitionParameters.h"
#include "project/GroupMember.h"
#include "project/Groupper.h"
#include "project/Pane.h"
#include "project/PaneAVI.h"
#include "project/PaneDocSound.h"
#include "project/PaneDocVideo.h"
#include "project/PanePict.h"
#include "project/PaneSeq.h"
#include "project/PaneSound.h"
#include "project/PaneText.h"
#include "project/PaneTransition.h"
#include "project/PaneVideo.h"
#include "project/Preset.h"

namespace {
// A new record class adds its line here.
const CRuntimeClass* const kRecordClasses[] = {
    RUNTIME_CLASS(CImage),
    RUNTIME_CLASS(CIntParam),
    RUNTIME_CLASS(CFilterParameters),
    RUNTIME_CLASS(CFilter),
    RUNTIME_CLASS(CTranspParameters),
    RUNTIME_CLASS(CTransparency),
    RUNTIME_CLASS(CPathParameters),
    RUNTIME_CLASS(CPath),
    RUNTIME_CLASS(CTextParameters),
    RUNTIME_CLASS(CGroupMember),
    RUNTIME_CLASS(CGroupper),
    RUNTIME_CLASS(CGroupperAV),
    RUNTIME_CLASS(CPane),
    RUNTIME_CLASS(CPaneVideo),
    RUNTIME_CLASS(CPaneAVI),
    RUNTIME_CLASS(CPanePict),
    RUNTIME_CLASS(CPaneSeq),
    RUNTIME_CLASS(CPaneSound),
    RUNTIME_CLASS(CTransitionParameters),
    RUNTIME_CLASS(CTransition),
    RUNTIME_CLASS(CPaneTransition),
    RUNTIME_CLASS(CPreset),
    RUNTIME_CLASS(CPaneText),
    RUNTIME_CLASS(CPaneDocVideo),
    RUNTIME_CLASS(CPaneDocSound),
};
}

// The span points at static storage, so it stays valid for the whole run and the caller owns
// nothing.
std::span<const CRuntimeClass* const> RecordClasses() { return kRecordClasses; }

void RegisterRecordClasses()
{
    // A local static is initialized once, even when threads arrive together, so the loop runs on
    // the first call only. The lambda returns true just to give the static a value; nothing tests
    // it.
    static const bool registered = [] {
        for (const CRuntimeClass* cls : kRecordClasses) CRuntimeClass::Register(cls);
        return true;
    }();
    (void)registered;
}
