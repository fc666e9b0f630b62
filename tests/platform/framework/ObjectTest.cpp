/*
 * Checks lookup and creation of classes by name, and the string helpers for case and formatting.
 */
#include "platform/framework/Exception.h"
#include "platform/framework/String.h"

#include <gtest/gtest.h>

namespace {
class CShape : public CObject {
    DECLARE_DYNCREATE(CShape)
};
IMPLEMENT_DYNCREATE(CShape, CObject)
}

TEST(RuntimeClass, CreatesRegisteredClassesByName)
{
    const CRuntimeClass* cls = CRuntimeClass::FromName("CShape");
    ASSERT_EQ(cls, RUNTIME_CLASS(CShape));
    // The caller owns the new object and deletes it.
    CObject* ob = cls->CreateObject();
    EXPECT_TRUE(ob->IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(ob->IsKindOf(RUNTIME_CLASS(CException)));
    delete ob;
    EXPECT_EQ(CRuntimeClass::FromName("CNoSuchClass"), nullptr);
}

TEST(String, FoldsAsciiOnly)
{
    // The last two bytes are one UTF-8 letter; changing them singly could break the sequence, so
    // they pass through.
    EXPECT_EQ(AsciiLower("AbC\xc3\x89"), "abc\xc3\x89");
    EXPECT_EQ(CompareNoCase("Wipe", "wIPE"), 0);
    EXPECT_EQ(FormatString("%02i:%s", 7, "x"), "07:x");
}
