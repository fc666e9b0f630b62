/*
 * Checks how message boxes are answered without a user. AfxMessageBox asks the installed prompter
 * or, if there is none, a default that prints the text to stderr and picks the cautious button. A
 * scripted prompter is installed for its lifetime, hands out its queued answers in order and
 * records the messages.
 */
#include "platform/framework/MessageBox.h"
#include "platform/framework/ScriptedPrompter.h"

#include <gtest/gtest.h>

// With nobody to ask, the answer must never be the affirmative one.
TEST(DefaultPrompter, TakesTheCautiousAnswerAndShowsTheText)
{
    struct Case {
        UINT type;
        int answer;
    };
    // Cancel is preferred to No where both exist, the icon flags don't change the answer, and a
    // lone OK leaves no choice.
    const Case cases[] = {
        {MB_OK, IDOK},
        {MB_OK | MB_ICONHAND, IDOK},
        {MB_OKCANCEL | MB_ICONQUESTION, IDCANCEL},
        {MB_YESNOCANCEL | MB_ICONEXCLAMATION, IDCANCEL},
        {MB_YESNO, IDNO},
        {MB_YESNO | MB_ICONASTERISK, IDNO},
    };
    for (const Case& c : cases) {
        // Captured per case, so that text printed for an earlier case can't satisfy the check.
        testing::internal::CaptureStderr();
        int answer = AfxMessageBox("Overwrite the file?", c.type);
        EXPECT_EQ(answer, c.answer) << "type " << c.type;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("Overwrite the file?"), std::string::npos);
    }
}

TEST(ScriptedPrompter, AnswersInOrderAndRecordsEveryMessage)
{
    CScriptedPrompter prompter;
    prompter.Answer(IDYES);
    prompter.Answer(IDCANCEL);
    EXPECT_EQ(AfxMessageBox("first", MB_YESNO), IDYES);
    EXPECT_EQ(AfxMessageBox("second", MB_YESNOCANCEL | MB_ICONQUESTION), IDCANCEL);
    // Past the script it falls back to the cautious answer rather than agreeing.
    EXPECT_EQ(AfxMessageBox("third", MB_YESNO), IDNO);

    ASSERT_EQ(prompter.Messages().size(), 3u);
    EXPECT_EQ(prompter.Messages()[1].text, "second");
    EXPECT_EQ(prompter.Messages()[1].type, MB_YESNOCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(prompter.PendingAnswers(), 0u);
}

TEST(ScriptedPrompter, NestedScriptsRestoreTheOuterOne)
{
    CScriptedPrompter outer;
    {
        // Displaces outer until the end of this block, so prompters must go in the reverse order
        // of their creation, as nested scopes ensure.
        CScriptedPrompter inner;
        EXPECT_EQ(GetPrompter(), &inner);
        AfxMessageBox("inner");
        EXPECT_EQ(inner.Messages().size(), 1u);
    }
    EXPECT_EQ(GetPrompter(), &outer);
    AfxMessageBox("outer");
    // One entry shows that the message sent in the inner scope did not reach outer.
    ASSERT_EQ(outer.Messages().size(), 1u);
    EXPECT_EQ(outer.Messages()[0].text, "outer");
}
