#include "res/MessageBoxId.h"
#include "res/Strings.h"

#include "platform/framework/ScriptedPrompter.h"

#include <gtest/gtest.h>
#include <map>

// Each area keeps its own list; two of them claiming one number would make one text
// silently shadow the other.
TEST(StringTable, NoIdIsDefinedTwice)
{
    std::map<UINT, int> seen;
    for (UINT id : StringTableIds()) ++seen[id];
    for (const auto& [id, count] : seen) EXPECT_EQ(count, 1) << "string " << id << " is defined " << count << " times";
}

TEST(StringTable, UnknownIdsHaveNoText)
{
    std::map<UINT, int> ids;
    for (UINT id : StringTableIds()) ids[id] = 1;
    // The end marker of the table is not an entry.
    if (!ids.count(0)) {
        EXPECT_FALSE(HasString(0));
    }
    UINT unused = 1;
    while (ids.count(unused)) ++unused;
    EXPECT_FALSE(HasString(unused));
    EXPECT_EQ(LoadString(unused), "");
}

TEST(StringTable, MessageBoxByIdShowsTheTableText)
{
    std::vector<UINT> ids = StringTableIds();
    if (ids.empty()) GTEST_SKIP() << "the table is empty";
    CScriptedPrompter prompter;
    prompter.Answer(IDYES);
    EXPECT_EQ(AfxMessageBox(ids.front(), MB_YESNO), IDYES);
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(prompter.Messages()[0].text, LoadString(ids.front()));
    EXPECT_EQ(prompter.Messages()[0].type, MB_YESNO);
}
