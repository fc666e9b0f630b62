/*
 * Checks how documents and views stay linked and how change hints spread. Recording views append
 * the updates they get to a log owned by the test, whose order and length show who was told and by
 * whom. The views keep a pointer to the log, so it is declared before them and outlives them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/framework/Document.h"
#include "platform/framework/View.h"

namespace {
struct Update {
    CView* view;
    CView* sender;
    LPARAM hint;
    CObject* object;
};

class CRecordingView : public CView {
public:
    explicit CRecordingView(std::vector<Update>* log) : m_log(log) {}
    void OnUpdate(CView* sender, LPARAM hint, CObject* object) override
    {
        m_log->push_back({this, sender, hint, object});
        // Runs after the entry is logged, so a callback that destroys views still leaves a record
        // of this update.
        if (onUpdate) onUpdate();
    }
    std::function<void()> onUpdate;

private:
    std::vector<Update>* m_log;
};

TEST(Document, HintsReachEveryViewButTheSenderInOrder)
{
    std::vector<Update> log;
    CDocument doc;
    CRecordingView a(&log), b(&log), c(&log);
    for (CView* v : {&a, &b, &c}) doc.AddView(v);
    doc.AddView(&a);  // once only
    EXPECT_EQ(doc.GetViews().size(), 3u);
    EXPECT_EQ(b.GetDocument(), &doc);

    CDocument other;
    doc.UpdateAllViews(&b, 4, &other);
    // b is the sender and gets nothing, which leaves a and c in the order they were added.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].view, &a);
    EXPECT_EQ(log[1].view, &c);
    EXPECT_EQ(log[1].sender, &b);
    EXPECT_EQ(log[1].hint, 4);
    EXPECT_EQ(log[1].object, &other);
}

TEST(Document, ViewsMayLeaveWhileAHintIsSent)
{
    std::vector<Update> log;
    CDocument doc;
    CRecordingView a(&log);
    auto b = std::make_unique<CRecordingView>(&log);
    a.onUpdate = [&] { b.reset(); };  // a closes b's window on the hint
    doc.AddView(&a);
    doc.AddView(b.get());
    doc.UpdateAllViews(nullptr, 0);
    // b was next in line when a's callback destroyed it. The walk has to notice that and not call
    // into the freed view.
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(doc.GetViews().size(), 1u);
}

TEST(Document, ViewsAndDocumentsForgetEachOther)
{
    std::vector<Update> log;
    CRecordingView view(&log);
    {
        CDocument first;
        first.AddView(&view);
        CDocument second;
        second.AddView(&view);  // moves over
        EXPECT_TRUE(first.GetViews().empty());
        EXPECT_EQ(view.GetDocument(), &second);
    }
    // The owning document is gone by now and must have cleared the view's pointer to it.
    EXPECT_EQ(view.GetDocument(), nullptr);
}

TEST(Document, ModifiedFlagTitleAndPath)
{
    CDocument doc;
    EXPECT_FALSE(doc.IsModified());
    doc.SetModifiedFlag();
    EXPECT_TRUE(doc.IsModified());
    doc.SetPathName("/films/holiday.frp");
    EXPECT_EQ(doc.GetTitle(), "holiday.frp");
    EXPECT_TRUE(doc.OnNewDocument());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(doc.GetPathName().empty());
}
}
