#pragma once
// What the project-file, undo and auto-save tests share: a fixture with clip
// dialogs, a picture folder and a scripted prompter, a filled project and small
// stand-in clips.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "media/Image.h"
#include "platform/framework/ScriptedPrompter.h"
#include "project/FrelDoc.h"
#include "project/PanePict.h"
#include "project/video/VideoClipsSupport.h"

// A sound clip with the base record only.
class CStubSnd1 : public CPane {
    DECLARE_SERIAL(CStubSnd1)
public:
    CStubSnd1() = default;
    CPane* Clone() const override { return new CStubSnd1(*this); }
    BOOL HasSound() const override { return TRUE; }

protected:
    CStubSnd1(const CStubSnd1&) = default;
};

// A picture clip that cannot be stored.
class CThrowingClip : public CPane {
    DECLARE_SERIAL(CThrowingClip)
public:
    BOOL HasPicture() const override { return TRUE; }
    void Serialize(CArchive& ar) override;
};

// A picture clip that, when read, removes the file its path names: what the
// clips after it see of that file is what the load remembered.
class CFileRemover : public CPane {
    DECLARE_SERIAL(CFileRemover)
public:
    BOOL HasPicture() const override { return TRUE; }
    void Serialize(CArchive& ar) override;
};

std::vector<BYTE> FileBytes(const CString& path);

struct ProjectFixture : testing::Test {
    ClipEnvironment env;
    PictureFolder folder;
    CScriptedPrompter prompter;
    CImage keep{CSize(1, 1)};  // keeps the resampler's table alive
    CFrelDoc doc;

    // A visible 10-frame picture clip of `name` (written when missing) at (start, strip).
    std::unique_ptr<CPanePict> Picture(const CString& name, int start, int strip, int length = 10);
    // Two picture clips with filters, key and path, a picture sequence, a transition,
    // a bin-only clip and a sound clip; a group of two linked to the sound clip; settings off
    // their defaults.
    void FillProject(CFrelDoc& target);
    // Something else entirely, to see a failed load change nothing.
    void FillOther(CFrelDoc& target);
    CString WriteFile(const CString& name, const std::vector<BYTE>& bytes);
};
