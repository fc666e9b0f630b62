// The Insert commands: files chosen in the media open dialog or a file chooser, a
// new text clip, and the custom transitions of the transition strip's menu.
#include <memory>

#include "lib/Orvex97/Orvex97.h"
#include "media/SequenceNames.h"
#include "platform/framework/FileChooser.h"
#include "project/FrelDoc.h"
#include "project/PaneText.h"
#include "project/services/ProjectServices.h"
#include "res/Strings.h"

namespace {
// Binds the Insert menu commands to handlers that ask for a file, a text or a transition and then
// call the document's insert methods. Each handler notes the clip count just before inserting, and
// EndInsertCommand compares it afterwards to decide whether there is an edit to commit. Leaving a
// dialog without a choice returns before that, so the insert point stays set.
constexpr UINT kCmdInsertMovie = 32781;
constexpr UINT kCmdInsertText = 32783;
constexpr UINT kCmdInsertSound = 32789;
constexpr UINT kCmdInsertPicture = 32790;
constexpr UINT kCmdInsertSequence = 32793;
constexpr UINT kCmdInsertProject = 32856;
constexpr UINT kIdsProjectFilter = 311;
}

void CFrelDoc::RegisterInsertCommands()
{
    // The handlers keep `this`, so they may run only while the document exists.
    const auto insertMedia = [this](BOOL sound) {
        MediaOpenRequest request;
        request.sound = sound;
        if (!GetProjectServices().dialogs->RunMediaOpen(request) || request.files.empty()) return;
        const int clipsBefore = GetClipCount();
        InsertFiles(request.files, sound, request.markIn, request.markOut);
        EndInsertCommand(clipsBefore);
    };
    const auto mediaOpen = [] { return GetProjectServices().dialogs->HasDialog(kMediaOpenTemplate); };
    // The local lambdas are captured by copy, since they are gone once registration returns. The
    // dialog is looked for at each update, not once at registration.
    AddCommand(kCmdInsertMovie, [insertMedia] { insertMedia(FALSE); }, [mediaOpen](CCmdUI& ui) { ui.Enable(mediaOpen()); });
    AddCommand(kCmdInsertSound, [insertMedia] { insertMedia(TRUE); },
               [this, mediaOpen](CCmdUI& ui) { ui.Enable(m_bSoundOn && mediaOpen()); });

    const auto insertPicture = [this](BOOL sequence) {
        CString path;
        if (!Orv_SelectFileToRead(nullptr, path)) return;
        const int clipsBefore = GetClipCount();
        // A file with no successor in its numbering goes in as a single picture, even from the
        // sequence command.
        if (sequence && NextSequenceFileExists(path)) InsertSequenceFile(path);
        else InsertPictureFile(path);
        EndInsertCommand(clipsBefore);
    };
    AddCommand(kCmdInsertPicture, [insertPicture] { insertPicture(FALSE); });
    AddCommand(kCmdInsertSequence, [insertPicture] { insertPicture(TRUE); });

    AddCommand(kCmdInsertProject, [this] {
        FileChooserRequest request;
        request.filter = LoadString(kIdsProjectFilter);
        request.defaultExt = "frp";
        CString path;
        if (!ChooseFile(request, path) || path.empty()) return;
        const int clipsBefore = GetClipCount();
        InsertProjectFile(path);
        EndInsertCommand(clipsBefore);
    });

    AddCommand(kCmdInsertText, [this] {
        // The clip is owned here until Tune accepts it, so a cancelled dialog destroys it without
        // the document having seen it.
        auto text = std::make_unique<CPaneText>(CString(), m_nFrameRate, m_nDisplayMode);
        if (!text->Tune(this)) return;
        const int clipsBefore = GetClipCount();
        // PlaceVideoClip adds the clip before looking for its place, so ownership has passed even
        // when it returns FALSE.
        PlaceVideoClip(text.release());
        EndInsertCommand(clipsBefore);
    });

    // One handler for each id of the reserved range, with the id captured by value.
    // InsertCustomTransition turns it back into an index and ignores ids beyond the transitions
    // that exist.
    for (UINT id = kCmdFirstCustomTransition; id < kCmdFirstCustomTransition + UINT(kCustomTransitionCommands); ++id)
        AddCommand(id, [this, id] {
            const int clipsBefore = GetClipCount();
            InsertCustomTransition(int(id));
            EndInsertCommand(clipsBefore);
        });
}
