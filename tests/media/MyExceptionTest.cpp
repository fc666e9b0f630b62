/*
 * Checks that reporting an exception shows one plain message box with the text of its code, and
 * that codes of zero or below stay silent. A scripted prompter records the boxes instead of
 * showing them, so it has to exist before Report runs. Report uses up the heap object, while a
 * caught exception is deleted by its handler.
 */
#include "media/MyException.h"

#include "platform/framework/MessageBox.h"
#include "platform/framework/ScriptedPrompter.h"
#include "res/Strings.h"

#include <gtest/gtest.h>

#include <set>

TEST(MyException, ReportShowsTheTextOfItsCodeInAPlainBox)
{
    struct Case {
        LONG code;
        UINT stringId;
    };
    // String 315 is skipped: code 1 gives 314, but code 2 gives 316. Codes 9 and 1000 stand for
    // those without a text of their own, which fall back to 14.
    const Case cases[] = {{1, 314}, {2, 316}, {3, 317}, {4, 318}, {5, 319}, {6, 320},
                          {7, 321}, {8, 322}, {9, 14},  {1000, 14}};
    for (const Case c : cases) {
        SCOPED_TRACE(c.code);
        CScriptedPrompter prompter;
        // Report deletes the exception; the sanitizer flags a leak or a double delete.
        (new CMyException(c.code))->Report();
        ASSERT_EQ(prompter.Messages().size(), 1u);
        EXPECT_EQ(prompter.Messages()[0].text, LoadString(c.stringId));
        EXPECT_EQ(prompter.Messages()[0].type, MB_OK);
    }
}

TEST(MyException, EachCodeHasItsOwnText)
{
    std::set<CString> texts;
    for (UINT id : {314u, 316u, 317u, 318u, 319u, 320u, 321u, 322u}) {
        EXPECT_TRUE(HasString(id)) << id;
        texts.insert(LoadString(id));
    }
    EXPECT_EQ(texts.size(), 8u);
    EXPECT_EQ(LoadString(14), "Contact Frel support team.");
}

TEST(MyException, ReportOfCodeZeroOrBelowShowsNothing)
{
    CScriptedPrompter prompter;
    // The last value is the lowest 32-bit number, written as a subtraction because 2147483648 does
    // not fit an int.
    for (const LONG code : {0, -1, -2147483647 - 1}) (new CMyException(code))->Report();
    EXPECT_TRUE(prompter.Messages().empty());
}

TEST(MyException, IsAFrameworkExceptionThrownByPointer)
{
    try {
        throw new CMyException(7);
    } catch (CException* e) {
        ASSERT_TRUE(e->IsKindOf(RUNTIME_CLASS(CMyException)));
        EXPECT_EQ(static_cast<CMyException*>(e)->m_nCode, 7);
        EXPECT_TRUE(e->m_bAutoDelete);
        e->Delete();
    }
}
