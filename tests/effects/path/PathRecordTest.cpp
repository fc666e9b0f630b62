// The path record's bytes, round trips through records and ".frh" files, and
// damaged records and files being refused with the old path kept.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "effects/path/Path.h"
#include "platform/framework/Archive.h"
#include "support/ArchiveBytes.h"

namespace {

// Cuts each value to 32 bits and writes the lowest byte first, whatever the host's byte order. The
// int64_t list takes negative numbers and unsigned colours alike: -1 gives FF FF FF FF and
// 0x050607 gives 07 06 05 00.
std::vector<BYTE> Int32s(std::initializer_list<int64_t> values)
{
    std::vector<BYTE> bytes;
    for (int64_t v : values) {
        const auto u = uint32_t(v);
        for (int k = 0; k < 4; ++k) bytes.push_back(BYTE(u >> (8 * k)));
    }
    return bytes;
}

// The path cannot be const: Serialize is also the loading method, which changes the nodes.
std::vector<BYTE> Store(CPath& path)
{
    return ArchiveBytes([&](CArchive& ar) { path.Serialize(ar); });
}

// Loads `bytes` into `path`; the archive exception's cause, or -1 when none was thrown.
int Load(CPath& path, const std::vector<BYTE>& bytes)
{
    return LoadCause(bytes, [&](CArchive& ar) { path.Serialize(ar); });
}

// A path of three nodes whose every field differs.
CPath ThreeNodes()
{
    CPath path;
    // A new path already holds two nodes; without the clear the three below would follow them.
    path.m_Nodes.clear();
    // The last node gets angle -28, scale 152, delay 200, time 10000 and corner 3 at (302, 8698),
    // so a swapped or repeated node shows.
    for (LONG k = 0; k < 3; ++k) {
        auto n = std::make_unique<CPathParameters>();
        n->m_nAngle = -30 + k;
        n->m_nScale = 150 + k;
        n->m_nDelay = 100 * k;
        n->m_nTime = 5000 * k;
        n->m_crOutframe = RGB(10 + k, 20, 30);
        n->m_ptPosition = CPoint(1000 + k, 2000 - k);
        for (int c = 0; c < 4; ++c) n->m_ptCorner[c] = CPoint(100 * c + k, 9000 - 100 * c - k);
        n->m_ptAnchor = CPoint(4000 + k, 6000 + k);
        path.m_Nodes.push_back(std::move(n));
    }
    // The loading tests expect TRUE afterwards, so FALSE here would show if the record carried the
    // flag.
    path.m_bSmooth = FALSE;
    return path;
}

void ExpectSameNodes(const CPath& a, const CPath& b)
{
    // Returns before the loop could index past the shorter list. The loop then compares what the
    // pointers lead to, not the addresses.
    ASSERT_EQ(a.m_Nodes.size(), b.m_Nodes.size());
    for (size_t i = 0; i < a.m_Nodes.size(); ++i) EXPECT_EQ(*a.m_Nodes[i], *b.m_Nodes[i]) << "node " << i;
}

// The count, then 17 values for each node: 4 + 2 * 17 * 4 = 140 bytes.
const std::vector<BYTE> kNewPathRecord = [] {
    std::vector<BYTE> r = Int32s({2});
    // The time doubles as the x position, so the two nodes differ in just these two values.
    for (int64_t time : {0, 10000}) {
        // angle, scale, delay, time, colour, position, corners, anchor
        const auto node = Int32s({0, 100, 0, time, 0, time, 5000, 0, 0, 0, 10000, 10000, 10000, 10000, 0, 5000,
                                  5000});
        r.insert(r.end(), node.begin(), node.end());
    }
    return r;
}();

class PathFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder = std::filesystem::path(testing::TempDir()) / "pathfiles";
        // Clears what a run that ended before TearDown may have left, as the file count in the
        // save test needs a folder that starts empty.
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    CString PathOf(const char* name) const { return (m_folder / name).string(); }

    void WriteBytes(const CString& path, const std::vector<BYTE>& bytes) const
    {
        // The stream is a temporary that closes at the end of this statement, so the bytes are
        // written out before LoadFile opens the file. Binary mode keeps 0x0A bytes unchanged on
        // Windows.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    std::vector<BYTE> ReadBytes(const CString& path) const
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path m_folder;
};

}  // namespace

TEST(PathRecord, NewPathRecordBytes)
{
    CPath path;
    EXPECT_EQ(Store(path), kNewPathRecord);
    EXPECT_EQ(kNewPathRecord.size(), 4u + 2 * kPathNodeRecordSize);
}

// The values rise by one in record order, so a misplaced field shows at once. RGB puts red in the
// low byte, which makes RGB(7, 6, 5) the number 0x050607.
TEST(PathRecord, NodeFieldsInRecordOrder)
{
    CPathParameters n;
    n.m_nAngle = 1;
    n.m_nScale = 2;
    n.m_nDelay = 3;
    n.m_nTime = 4;
    n.m_crOutframe = RGB(7, 6, 5);
    n.m_ptPosition = CPoint(8, 9);
    for (int c = 0; c < 4; ++c) n.m_ptCorner[c] = CPoint(10 + 2 * c, 11 + 2 * c);
    n.m_ptAnchor = CPoint(-18, -19);
    CPath path;
    path.m_Nodes.clear();
    path.m_Nodes.push_back(std::make_unique<CPathParameters>(n));
    EXPECT_EQ(Store(path), Int32s({1, 1, 2, 3, 4, 0x050607, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, -18, -19}));
}

TEST(PathRecord, RoundTripKeepsNodesButNotTheSmoothingFlag)
{
    CPath written = ThreeNodes();
    CPath read;
    EXPECT_EQ(Load(read, Store(written)), -1);
    ExpectSameNodes(read, written);
    EXPECT_TRUE(read.m_bSmooth);
}

TEST(PathRecord, DamagedRecordsAreRefusedAndTheOldNodesKept)
{
    std::vector<BYTE> cut = kNewPathRecord;
    // Drops the last value and one byte of the value before it, leaving 135 of 140 bytes.
    cut.resize(cut.size() - 5);
    std::vector<BYTE> countTooBig = kNewPathRecord;
    // Turns the count's low byte from 2 into 3: 208 bytes are then promised and 140 are there.
    countTooBig[0] = 3;
    const struct {
        const char* what;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"no node", Int32s({0})},
        {"count beyond the bytes", countTooBig},
        {"huge count", Int32s({-1, 0, 100})},
        {"cut inside a node", cut},
        {"cut inside the count", {2, 0}},
        {"empty", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new path for each case, so nodes changed by one case cannot affect the next.
        CPath path = ThreeNodes();
        EXPECT_NE(Load(path, c.bytes), -1);
        ExpectSameNodes(path, ThreeNodes());
    }
}

TEST_F(PathFileTest, SavedFileHoldsExactlyTheRecordAndLoadsBack)
{
    CPath fresh;
    fresh.SaveFile(PathOf("new.frh"));
    EXPECT_EQ(ReadBytes(PathOf("new.frh")), kNewPathRecord);

    CPath written = ThreeNodes();
    written.SaveFile(PathOf("new.frh"));  // replaces the earlier file
    CPath read;
    read.LoadFile(PathOf("new.frh"));
    ExpectSameNodes(read, written);
    EXPECT_TRUE(read.m_bSmooth);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder), {}), 1) << "no temporary left behind";
}

TEST_F(PathFileTest, DamagedFilesAreRefusedAndTheOldNodesKept)
{
    std::vector<BYTE> trailing = kNewPathRecord;
    trailing.push_back(0);
    std::vector<BYTE> countTooBig = kNewPathRecord;
    countTooBig[0] = 3;
    // Read as a record, the first four bytes 42 4D 36 00 are a count of 3558722, with 14 bytes
    // left for the nodes.
    std::vector<BYTE> bitmap = {'B', 'M', 0x36, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0, 40, 0, 0, 0};
    const struct {
        const char* what;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"empty", {}}, {"shorter than the count", {1, 0}}, {"no node", Int32s({0})},
        {"trailing byte", trailing}, {"count beyond the bytes", countTooBig}, {"a bitmap file", bitmap},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(PathOf("bad.frh"), c.bytes);
        CPath path = ThreeNodes();
        bool refused = false;
        try {
            path.LoadFile(PathOf("bad.frh"));
        } catch (CArchiveException* e) {
            refused = true;
            // MFC exceptions caught by pointer are released through Delete. Another exception type
            // is not caught here and fails the test.
            e->Delete();
        }
        EXPECT_TRUE(refused);
        ExpectSameNodes(path, ThreeNodes());
    }
}

TEST_F(PathFileTest, MissingFilesAndFoldersRaiseTheFileException)
{
    CPath path = ThreeNodes();
    // Reports whether the action threw a CFileException, as opposed to the CArchiveException that
    // damaged contents raise.
    const auto expectFileException = [](auto action) {
        try {
            action();
        } catch (CFileException* e) {
            e->Delete();
            return true;
        }
        return false;
    };
    EXPECT_TRUE(expectFileException([&] { path.LoadFile(PathOf("missing.frh")); }));
    ExpectSameNodes(path, ThreeNodes());
    EXPECT_TRUE(expectFileException([&] { path.SaveFile(PathOf("no/such/folder.frh")); }));
    EXPECT_TRUE(expectFileException([&] { path.LoadFile(m_folder.string()); })) << "a folder is not a path file";
}
