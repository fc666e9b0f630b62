#pragma once
// Stand-ins for the concrete clip classes: a picture clip and a sound clip with
// just enough behaviour to exercise the clip base, groups and the document.
#include <memory>
#include <vector>

#include "platform/framework/Archive.h"
#include "platform/framework/File.h"
#include "project/Pane.h"
#include "support/ArchiveBytes.h"

class CTestVideoClip : public CPane {
    DECLARE_SERIAL(CTestVideoClip)
public:
    CTestVideoClip() = default;
    CTestVideoClip(const CString& path, int rate) : CPane(path, rate, 0) {}
    CPane* Clone() const override { return new CTestVideoClip(*this); }
    BOOL HasPicture() const override { return TRUE; }
    BOOL AcceptsStrip(int strip) const override { return strip != 1; }
    int GetIconIndex() const override { return m_bVisible ? 0 : 1; }

protected:
    CTestVideoClip(const CTestVideoClip&) = default;
};

class CTestSoundClip : public CPane {
    DECLARE_SERIAL(CTestSoundClip)
public:
    CTestSoundClip() = default;
    CTestSoundClip(const CString& path, int rate) : CPane(path, rate, 0) {}
    CPane* Clone() const override { return new CTestSoundClip(*this); }
    BOOL HasSound() const override { return TRUE; }

protected:
    CTestSoundClip(const CTestSoundClip&) = default;
};

// A clip on the timeline at (start, strip) with in-point `in` and `length` frames.
template <class Clip>
std::unique_ptr<Clip> MakeClip(int start, int strip, int in, int length, int rate = 15000)
{
    auto clip = std::make_unique<Clip>("/media/clip.avi", rate);
    clip->m_marks[0] = DWORD(in);
    clip->m_marks[1] = DWORD(in + length);
    clip->SetPosition(CPoint(start, strip));
    clip->SetVisible(TRUE);
    return clip;
}

