// Writes the seed corpora (corpus/<Target>/) with the project's own writers, and the
// regression inputs (regressions/<Target>/) of faults found by fuzzing, each built as the
// damaged or crafted file that showed it. Run as: frel_fuzz_seeds <this folder>.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <tuple>

#include "effects/filters/Filter.h"
#include "effects/filters/FilterCatalogue.h"
#include "effects/key/Transparency.h"
#include "effects/path/Path.h"
#include "effects/path/PathParameters.h"
#include "effects/text/TextParameters.h"
#include "fuzz/FuzzSupport.h"
#include "lib/Orvex97/Orvex97.h"
#include "media/FileRoutines.h"
#include "media/Image.h"
#include "media/WriteDIB.h"
#include "platform/win/Profile.h"
#include "project/FrelDoc.h"
#include "project/Groupper.h"
#include "project/PanePict.h"
#include "project/PaneDocSound.h"
#include "project/PaneDocVideo.h"
#include "project/PaneSeq.h"
#include "project/PaneText.h"
#include "project/PaneTransition.h"

namespace {
namespace fs = std::filesystem;
// Set once in main from the argument, before any of the writers that build their paths on it.
fs::path g_root;

using Bytes = std::vector<uint8_t>;

// Makes missing folders and replaces a file of the same name, so the tool can be run again over an
// existing corpus; two inputs with one target and name leave only the later.
void Put(const char* kind, const char* target, const char* name, const Bytes& bytes)
{
    const fs::path folder = g_root / kind / target;
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                         std::streamsize(bytes.size()));
}
void Seed(const char* target, const char* name, const Bytes& bytes) { Put("corpus", target, name, bytes); }
void Regression(const char* target, const char* name, const Bytes& bytes) { Put("regressions", target, name, bytes); }

// Joins the parts with nothing between them. A part written as {5} is one byte of value 5, not
// five bytes, because a braced list picks the vector's initializer-list constructor.
Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}
// Adds neither a length nor a closing NUL; callers put {0} or a length byte beside it where the
// format needs one.
Bytes Text(const CString& s) { return Bytes(s.begin(), s.end()); }
// Low byte first whatever the host's byte order: Int(96) gives 60 00 00 00 and Int(-1) four bytes
// of FF.
Bytes Int(int32_t v) { return {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)}; }

// The name is appended without a separator, so the folder text has to end in one.
CString Sample(const char* name) { return fuzz::Folder() + name; }

// Calls Serialize directly instead of going through WriteObject, which is why ClipRecords puts the
// class name in front itself. The parameter is a non-const reference, so temporaries must first be
// copied into a variable.
template <class Record>
Bytes RecordBytes(Record& record)
{
    return fuzz::Stored([&](CArchive& ar) { record.Serialize(ar); });
}

CPath TwoNodePath()
{
    CPath path;
    // Node 0 gets angle 0, scale 50, time 0; node 1 gets angle 30, scale 100, time 10000.
    for (int k = 0; k < 2; ++k) {
        auto node = std::make_unique<CPathParameters>();
        node->m_nAngle = 30 * k;
        node->m_nScale = 50 + 50 * k;
        node->m_nTime = 10000 * k;
        path.m_Nodes.push_back(std::move(node));
    }
    return path;
}

// A project in the fuzz folder: a picture with filters, a sequence with a key and a path,
// both grouped inside a second group, and a transition between them.
struct Project {
    CFrelDoc doc{0};
    Project()
    {
        doc.SetProjectPath(fuzz::Folder() + "fuzz.frp");
        auto* pict = new CPanePict(Sample("still.png"), 15000, 0);
        pict->SetPosition(CPoint(0, 0));
        pict->SetVisible(TRUE);
        pict->m_marks[2] = 5;
        pict->m_filters.push_back(std::make_unique<CFilter>(5));
        pict->m_filters.push_back(std::make_unique<CFilter>(2));
        auto* seq = new CPaneSeq(Sample("pict0001.bmp"), 15000, 2);
        seq->SetPosition(CPoint(20, 2));
        seq->SetVisible(TRUE);
        seq->m_pPath = std::make_unique<CPath>(TwoNodePath());
        // Unlike the other three clips this one gets no SetPosition or SetVisible call, yet it
        // still joins the outer group and the document.
        auto* hidden = new CPanePict(Sample("still.png"), 15000, 1);
        auto* transition = new CPaneTransition(CTransition(0), 15000);
        transition->SetPosition(CPoint(25, 1));
        transition->SetVisible(TRUE);
        // Two levels of nesting: the picture and the sequence sit in inner, which sits in outer
        // beside the hidden clip. The transition belongs to no group.
        auto* inner = new CGroupper;
        inner->Add(pict);
        inner->Add(seq);
        auto* outer = new CGroupper;
        outer->Add(inner);
        outer->Add(hidden);
        // The grouped picture goes in first; Archives and ClipRecords ask clip 0 for its top
        // group.
        for (CPane* p : std::initializer_list<CPane*>{pict, seq, hidden, transition}) doc.AddVideoClip(p);
    }
    Bytes Saved() { return fuzz::Stored([&](CArchive& ar) { doc.Serialize(ar); }); }
    // Paths relative to the fuzz folder, as a project file holds them, for records
    // written on their own.
    void MakePathsRelative()
    {
        for (CPane* clip : doc.GetVideoClips()) StripPathPrefix(fuzz::Folder(), clip->m_strPath);
    }
};

// The settings block after the clip lists starts with the cell width, strip height and
// frames per cell (80, 60, 1 by default).
size_t SettingsAt(const Bytes& project)
{
    // Finds the block by content, as the clip lists before it vary in length. The first run of
    // these 12 bytes counts, so the project must still have the default values; without a match
    // the result is project.size().
    const Bytes pattern = Cat({Int(80), Int(60), Int(1)});
    return size_t(std::search(project.begin(), project.end(), pattern.begin(), pattern.end()) - project.begin());
}

void Documents()
{
    CFrelDoc empty(0);
    Seed("Document", "empty.frp", fuzz::Stored([&](CArchive& ar) { empty.Serialize(ar); }));
    Project project;
    const Bytes saved = project.Saved();
    Seed("Document", "grouped.frp", saved);

    // A group that names itself as its own group.
    {
        CFrelDoc doc(0);
        auto* clip = new CPanePict(Sample("still.png"), 15000, 0);
        auto* group = new CGroupper;
        group->Add(clip);
        // Set by hand after Add, so that following the group links from the clip comes back to the
        // same group for ever.
        group->m_pGroup = group;
        doc.AddVideoClip(clip);
        doc.SetProjectPath(fuzz::Folder() + "fuzz.frp");
        Regression("Document", "self-enclosing-group.frp", fuzz::Stored([&](CArchive& ar) { doc.Serialize(ar); }));
        // The loop is undone once the bytes are taken and before doc is destroyed at the end of
        // the block, so teardown does not meet it.
        group->m_pGroup = nullptr;
    }
    // Clips at the ends of the int range.
    {
        CFrelDoc doc(0);
        doc.SetProjectPath(fuzz::Folder() + "fuzz.frp");
        auto* far = new CPaneSeq(Sample("pict0001.bmp"), 15000, 2);
        // The fields are set directly to reach the ends of the range. From this start, adding as
        // little as 2 already passes INT_MAX, let alone a length of 15000.
        far->m_nStart = INT_MAX - 1;
        far->m_nStrip = INT_MAX;
        far->m_marks[1] = 0x7FFFFFFF;
        far->m_marks[2] = 1;
        far->SetVisible(TRUE);
        far->m_bSelected = TRUE;
        auto* low = new CPanePict(Sample("still.png"), 15000, 0);
        // The opposite end: INT_MIN has no positive counterpart in an int, and subtracting
        // anything from it overflows.
        low->m_nStart = INT_MIN;
        low->m_nStrip = -1;
        low->m_marks[1] = 0xFFFFFFFE;
        low->SetVisible(TRUE);
        doc.AddVideoClip(far);
        doc.AddVideoClip(low);
        Regression("Document", "clips-at-int-ends.frp", fuzz::Stored([&](CArchive& ar) { doc.Serialize(ar); }));
    }
    // Cell sizes no view can set.
    for (const auto& [name, width, height] : {std::tuple{"cell-width-1000000.frp", 1000000, 60},
                                             std::tuple{"strip-height-16000000.frp", 80, 16000000}}) {
        // Each case damages its own copy, so the valid project stays intact for the next one.
        Bytes damaged = saved;
        const size_t at = SettingsAt(damaged);
        // Only the width and height are overwritten, 8 bytes in place. The frames per cell after
        // them and the file's length stay as saved, so the rest still parses at the same offsets.
        const Bytes size = Cat({Int(width), Int(height)});
        std::copy(size.begin(), size.end(), damaged.begin() + ptrdiff_t(at));
        Regression("Document", name, damaged);
    }
    // A sequence whose name holds a NUL before more digits.
    {
        CFrelDoc doc(0);
        doc.SetProjectPath(fuzz::Folder() + "fuzz.frp");
        auto* seq = new CPaneSeq(Sample("pict0001.bmp"), 15000, 0);
        // Joined as a CString so that the NUL counts as a character: the name has 12 + 1 + 8 = 21
        // of them, while code that reads it as a C string sees just the first 12.
        seq->m_strPath = CString("pict0001.bmp") + '\0' + "pict0001";
        doc.AddVideoClip(seq);
        Regression("Document", "sequence-name-with-nul.frp", fuzz::Stored([&](CArchive& ar) { doc.Serialize(ar); }));
    }
}

void Archives()
{
    Project project;
    project.MakePathsRelative();
    for (size_t i = 0; i < project.doc.GetVideoClips().size(); ++i) {
        CPane* clip = project.doc.GetVideoClips()[i];
        // Named by index, so both pictures of the project get a file of their own, clip0 to clip3
        // in all.
        Seed("Archive", FormatString("clip%zu", i).c_str(), fuzz::Stored([&](CArchive& ar) { ar.WriteObject(clip); }));
    }
    CFilter filter(13);
    CImage image(CSize(2, 2));
    // Three objects of different classes in one archive, so a reader has to carry its state from
    // one to the next.
    Seed("Archive", "objects", fuzz::Stored([&](CArchive& ar) {
             ar.WriteObject(&filter);
             ar.WriteObject(&image);
             ar.WriteObject(project.doc.GetVideoClips()[0]->GetTopGroup());
         }));
}

void ClipRecords()
{
    Project project;
    project.MakePathsRelative();
    for (CPane* clip : project.doc.GetVideoClips()) {
        // The class name is both the file name and the start of the input, closed by a NUL before
        // the record. The two CPanePict clips therefore share one file, and the later one stays.
        const char* name = clip->GetRuntimeClass()->m_lpszClassName;
        Seed("ClipRecord", name, Cat({Text(name), {0}, RecordBytes(*clip)}));
    }
    // Groups are not in the clip list, so the outer one is reached through a clip inside it.
    CGroupper* group = project.doc.GetVideoClips()[0]->GetTopGroup();
    Seed("ClipRecord", "CGroupper", Cat({Text("CGroupper"), {0}, RecordBytes(*group)}));
}

// A title, and another project's pictures and sound as clips, each record on its own.
void OtherClipRecords()
{
    // Declared before the clips that are given its document, and so destroyed after them.
    Project inner;
    CPaneText title(CString(), 15000, 0);
    CPaneDocVideo pictures(Sample("inner.frp"), 15000, 0, inner.doc);
    CPaneDocSound sound(Sample("inner.frp"), 15000, 0, inner.doc);
    for (CPane* clip : std::initializer_list<CPane*>{&title, &pictures, &sound}) {
        StripPathPrefix(fuzz::Folder(), clip->m_strPath);
        const char* name = clip->GetRuntimeClass()->m_lpszClassName;
        // Each clip is stored in two forms: its bare record behind the class name here, and the
        // whole object through WriteObject below.
        Seed("ClipRecord", name, Cat({Text(name), {0}, RecordBytes(*clip)}));
        Seed("Archive", name, fuzz::Stored([&](CArchive& ar) { ar.WriteObject(clip); }));
    }
}

void EffectRecords()
{
    CFilter filter(7);
    filter.m_values.m_nKneeX = 2000;
    CTransparency key;
    CPath path = TwoNodePath();
    CFilterParameters values = CFilter(14).m_values;
    CTranspParameters keyValues;
    // The second node is taken because its angle and time are not zero, unlike the first one's.
    CPathParameters node = *path.m_Nodes[1];
    CTextParameters text;
    const Bytes records[] = {RecordBytes(filter), RecordBytes(key),  RecordBytes(path), RecordBytes(values),
                             RecordBytes(keyValues), RecordBytes(node), RecordBytes(text)};
    const char* names[] = {"filter", "key", "path", "filter-values", "key-values", "path-node", "text"};
    // The index leads the input and tells the record kinds apart, so both arrays must keep the
    // same order: the path, at index 2, is written as a byte 2 and then its record.
    for (int k = 0; k < 7; ++k) Seed("EffectRecord", names[k], Cat({{BYTE(k)}, records[k]}));
}

void PathFiles()
{
    const CPath path = TwoNodePath();
    // SaveFile writes the file itself, without Put, so the folder has to be made here.
    fs::create_directories(g_root / "corpus" / "PathFile");
    path.SaveFile((g_root / "corpus" / "PathFile" / "two-nodes.frh").string());
}

void Profiles()
{
    const fs::path folder = g_root / "corpus" / "Profile";
    fs::create_directories(folder);
    CProfile& p = CProfile::ForFile((folder / "Frel30.INI").string());
    p.WriteProfileString("MISC", "AUTOPLAY", "1");
    p.WriteProfileInt("PREFERENCES", "DEFPICTSIZE", 30);
    // The blanks at both ends belong to the value; a profile that trimmed them would give back
    // another text.
    p.WriteProfileString("NotePaper", "Level", " spaced ");
    // Lines that end in CR before their LF, and CRLF lines, are given back as they were.
    Regression("Profile", "crlf-and-cr.ini", Text("[A]\r\nx=1\r\nkeep=v\r\r\n[B\r]\n\nlast=2"));
}

void ColorSchemes()
{
    // Magic number, adaptive flag, one scheme of 13 colours.
    Bytes file = Cat({Int(0x12345678), Int(0), Int(1), Int(13), {5}, Text("Ocean")});
    // Thirteen colours to match the count above, 0x00102030 to 0x0010203C. The file comes to 16 +
    // 1 + 5 + 52 = 74 bytes, the byte 5 being the length of the name.
    for (int i = 0; i < 13; ++i) file = Cat({file, Int(0x00102030 + i)});
    Seed("ColorScheme", "ocean.cs", file);
}

void Pictures()
{
    const auto image = fuzz::SampleImage(5, 3);
    for (const char* name : {"sample.bmp", "sample.png", "sample.jpg"}) {
        const CString path = fuzz::Folder() + name;
        CWriteDIB writer(&image->GetInfo()->bmiHeader, image->GetBits());
        int state = 0;
        // The extension selects the format. One that cannot be written here is skipped, and since
        // no error text is asked for there is none to free.
        if (!Orv_WriteFile(&writer, nullptr, path.c_str(), &state, nullptr, nullptr, 1)) continue;
        std::ifstream in(path, std::ios::binary);
        Seed("Picture", name, Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
}

// Scripts in the order the ReadDIB target reads them. The first byte of a step picks the call: 0 a
// size, 1 a type, 2 a row index and its fill byte, 3 a resolution. In {1, 1} the second byte is
// odd, which selects ORV_TYPE_RGB24.
void ReadDIBScripts()
{
    // Size 3 x 2, type 16, two rows, a resolution.
    Seed("ReadDIB", "size-type-rows",
         Cat({{0}, Int(3), Int(2), {1, 1}, {2}, Int(0), {0x40}, {2}, Int(1), {0x80}, {3}, Int(96), Int(96)}));
    // The type comes before the size here, and of the four rows only row 3 is sent, the top one
    // since rows count from the bottom.
    Seed("ReadDIB", "type-then-size", Cat({{1, 1}, {0}, Int(4), Int(4), {2}, Int(3), {7}}));
}

void Tools()
{
    // A tool is named in the input by its place in this list, so the targets must use the same
    // list in the same order.
    const std::vector<CString> names = fuzz::ToolNames();
    const CFilterCatalogue* catalogue = GetFilterCatalogue();
    for (int i = 0; i < catalogue->GetCount(); ++i) {
        const CFilterParameters& def = catalogue->GetAt(i)->m_def;
        // Filters without a tool, or without a function that builds its value string, have nothing
        // to seed.
        if (def.m_strTool.empty() || !def.m_pfnBuild) continue;
        const BYTE at = BYTE(std::find(names.begin(), names.end(), def.m_strTool) - names.begin());
        // The second byte chooses the picture's depth and the third its palette step: i = 3 gives
        // 8 bits and step 3, i = 4 gives 24 bits. The template and the values follow, each closed
        // by a NUL.
        const Bytes input =
            Cat({{at, BYTE(i % 2), BYTE(i)}, Text(def.m_strTemplate), {0}, Text(def.m_pfnBuild(def, 0)), {0}});
        Seed("ToolValues", def.m_strTool.c_str(), input);
        // Tool, image flag, a count of 2 parameters, then number 0 with 32 equal bytes and number
        // 1 with 32 zero bytes: 4 + 32 + 1 + 32 = 69 bytes.
        Bytes raw = {at, BYTE(i % 2), 2, 0};
        raw.resize(raw.size() + 32, BYTE(3 + i));
        raw.push_back(1);
        raw.resize(raw.size() + 32, 0);
        Seed("ToolParameters", def.m_strTool.c_str(), raw);
    }
    // A filter record naming the host's paste tool: its numbers must never become buffers.
    const BYTE paste = BYTE(names.size() - 1);
    // The paste tool is the last in the list, which is also why the ToolParameters target takes
    // its first byte modulo the size less one.
    Regression("ToolValues", "paste-tool-from-a-record",
               Cat({{paste, 0, 0}, Text("%d,%d,%d,%d"), {0}, Text("7,7,0,0"), {0}}));
}

void TimeTexts()
{
    // The four units that exist. The even second byte makes the target take its rate from the
    // third: 1000 * (1 + 24) = 25000.
    for (int units = 0; units < 4; ++units)
        Seed("TimeText", FormatString("units%d", units).c_str(),
             Cat({{BYTE(units), 0, 24}, Int(90061), Text("1:00:01:01")}));
}

void PathRoutines()
{
    Seed("PathRoutines", "avi", Cat({{BYTE(12 + 16), 0, BYTE(128 + 1)}, Text("/home/user/clip01.avi"), {0},
                                     Text("/home/"), {0}}));
    Seed("PathRoutines", "sequence", Cat({{BYTE(40 + 16), 1}, Int(-1), Text("frames/img0099.bmp"), {0}}));
    // A name ending in a lone dot, shortened to one character, stays as it is.
    Regression("PathRoutines", "lone-dot", Cat({{BYTE(1 + 16), 0, BYTE(128 + 1)}, Text("ab."), {0}}));
}

void DropPayloads()
{
    // One line of each sort: a comment, a file URL with an escaped blank, one with a host, a URL
    // that is no file, and a bare name. Lines end in CRLF, as in text/uri-list.
    Seed("DropPayload", "file-list",
         Cat({{0}, Text("# dropped\r\nfile:///home/user/clip%2001.avi\r\nfile://localhost/tmp/a.wav\r\n"
                        "http://example.com/b.avi\r\nrelative.bmp\r\n")}));
    Seed("DropPayload", "project", Cat({{1}, Int(1)}));
    Seed("DropPayload", "transition", Cat({{2}, Int(0)}));
    // A raw NUL inside a file: URL once ended the name early inside the program.
    Regression("DropPayload", "raw-nul", Cat({{0}, Text("file:///tmp/a."), {0, 0}, Text("http://example.com/b.avi")}));
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <fuzz folder>\n", argv[0]);
        return 2;
    }
    g_root = argv[1];
    // Has to come ahead of the writers, which rely on the sample folder, the filter catalogue and
    // the tool list.
    fuzz::Initialise();
    Documents();
    Archives();
    ClipRecords();
    OtherClipRecords();
    EffectRecords();
    PathFiles();
    Profiles();
    ColorSchemes();
    Pictures();
    ReadDIBScripts();
    Tools();
    TimeTexts();
    PathRoutines();
    DropPayloads();
    return 0;
}
