#include "project/video/ProjectFileSupport.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/framework/Archive.h"
#include "project/Groupper.h"
#include "project/PaneSeq.h"
#include "project/PaneTransition.h"

IMPLEMENT_SERIAL(CStubSnd1, CPane, VERSIONABLE_SCHEMA | 3)
static const CClassRegistrar registerStubSnd1(RUNTIME_CLASS(CStubSnd1));
IMPLEMENT_SERIAL(CThrowingClip, CPane, VERSIONABLE_SCHEMA | 3)
static const CClassRegistrar registerThrowingClip(RUNTIME_CLASS(CThrowingClip));
IMPLEMENT_SERIAL(CFileRemover, CPane, VERSIONABLE_SCHEMA | 3)
static const CClassRegistrar registerFileRemover(RUNTIME_CLASS(CFileRemover));

void CThrowingClip::Serialize(CArchive& ar)
{
    CPane::Serialize(ar);
    // The base record is already in the archive at this point, so a save fails halfway through and
    // not before its first byte.
    if (ar.IsStoring()) AfxThrowArchiveException(CArchiveException::generic);
}

void CFileRemover::Serialize(CArchive& ar)
{
    CPane::Serialize(ar);
    // The base class has to read its record first, because that is what fills the path to remove.
    if (ar.IsLoading()) std::remove(m_strPath.c_str());
}

std::vector<BYTE> FileBytes(const CString& path)
{
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators take each byte as it is, whitespace included. A file that can't be
    // opened gives an empty vector.
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

std::unique_ptr<CPanePict> ProjectFixture::Picture(const CString& name, int start, int strip, int length)
{
    // An existing file is left alone, so several clips can share one picture, and a test that
    // removed it gets it back with the next call.
    if (!std::ifstream(folder / name).good()) folder.Write(name, 8, 6, RGB(200, 30, 10), RGB(10, 30, 200));
    auto clip = std::make_unique<CPanePict>(folder / name, 15000, 0);
    clip->m_marks[1] = DWORD(length);
    clip->SetPosition(CPoint(start, strip));
    clip->SetVisible(TRUE);
    return clip;
}

void ProjectFixture::FillProject(CFrelDoc& target)
{
    auto a = Picture("p.png", 0, 0, 20);
    a->m_filters.push_back(std::make_unique<CFilter>(4));
    a->m_filters.back()->m_strAlias = "Poster";
    a->m_key.m_Params.m_nKind = kKeyChroma;
    a->m_key.m_Params.m_crKey = RGB(0, 200, 10);
    a->m_pPath = std::make_unique<CPath>();
    a->m_pPath->m_Nodes[0]->m_nAngle = 30;
    a->m_strAlias = "opening";
    auto b = Picture("p.png", 20, 2, 15);
    b->m_filters.push_back(std::make_unique<CFilter>(0));
    b->m_marks[4] = 3;
    b->m_pPath = std::make_unique<CPath>();
    // Three numbered files let the sequence count three pictures from s1.png.
    for (int k = 1; k <= 3; ++k) folder.Write(FormatString("s%d.png", k), 4, 4, RGB(10 * k, 0, 0));
    auto seq = std::make_unique<CPaneSeq>(folder / "s1.png", 15000, 0);
    seq->SetPosition(CPoint(5, 3));
    seq->SetVisible(TRUE);
    seq->m_key.m_Params.m_nKind = kKeyChroma;
    CTransition dissolve;
    dissolve.m_params.m_strToolName = "Cross dissolve";
    dissolve.m_params.m_nAngle = 45;
    auto transition = std::make_unique<CPaneTransition>(dissolve, 15000);
    transition->SetPosition(CPoint(15, 1));
    transition->SetVisible(TRUE);
    auto binOnly = Picture("q.png", 0, 0);
    // Picture makes its clip visible, so this has to come after it.
    binOnly->SetVisible(FALSE);
    auto sound = std::make_unique<CStubSnd1>();
    sound->m_strPath = "/elsewhere/voice.wav";
    sound->m_marks[1] = 30;
    sound->SetPosition(CPoint(0, 1));
    sound->SetVisible(TRUE);

    // Grouping comes before the release calls below, after which get() would return null. The
    // first clip is in both groups, which puts it and the sound under one top group.
    auto* group = new CGroupper;
    group->Add(a.get());
    group->Add(b.get());
    auto* link = new CGroupperAV;
    link->Add(a.get());
    link->Add(sound.get());
    target.AddVideoClip(a.release());
    target.AddVideoClip(b.release());
    target.AddVideoClip(seq.release());
    target.AddVideoClip(transition.release());
    target.AddVideoClip(binOnly.release());
    target.AddSoundClip(sound.release());
    target.m_nCurrentFrame = 17;
    const int range[2] = {3, 40};
    target.SetTimeSelection(range);
    target.m_nOverlayStrips = 2;
    target.m_nFieldsMode = 1;
}

void ProjectFixture::FillOther(CFrelDoc& target)
{
    target.AddVideoClip(Picture("other.png", 50, 2).release());
    target.m_nFrameWidth = 640;
    target.m_nCurrentFrame = 99;
}

CString ProjectFixture::WriteFile(const CString& name, const std::vector<BYTE>& bytes)
{
    const CString path = folder / name;
    // The stream closes when the function returns, so the bytes are on disk before the caller
    // opens the path.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}
