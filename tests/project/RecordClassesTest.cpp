/*
 * Walks the table of record classes and checks that each can be found, created and read back by
 * its stored name, which loading depends on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "project/Pane.h"
#include "project/RecordClasses.h"
#include "support/ArchiveBytes.h"

namespace {
TEST(RecordClasses, EveryTableClassIsCreatableByTheNameAFileGives)
{
    RegisterRecordClasses();
    std::set<std::string> names;
    for (const CRuntimeClass* cls : RecordClasses()) {
        SCOPED_TRACE(cls->m_lpszClassName);
        // A repeated name would make lookup by name ambiguous.
        EXPECT_TRUE(names.insert(cls->m_lpszClassName).second);
        EXPECT_EQ(CRuntimeClass::FromName(cls->m_lpszClassName), cls);
        // In MFC this schema value marks a class without serialization support.
        EXPECT_NE(cls->m_wSchema, 0xFFFFu);
        std::unique_ptr<CObject> object(cls->CreateObject());
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetRuntimeClass(), cls);
        // What the archive writes for the class, it reads back by name.
        const auto bytes = ArchiveBytes([&](CArchive& ar) { ar.WriteClass(cls); });
        LoadBytes(bytes, [&](CArchive& ar) { EXPECT_EQ(ar.ReadClass(), cls); });
    }
    // Guards against an empty table, with which the loop would pass unnoticed.
    EXPECT_TRUE(names.count("CPanePict") && names.count("CGroupperAV") && names.count("CPaneTransition"));
}
}  // namespace
