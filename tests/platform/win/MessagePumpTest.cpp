#include "platform/win/MessagePump.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMetaObject>

namespace {

TEST(MessagePump, HandlesWhatIsWaitingAndReturns)
{
    PumpWaitingMessages();  // no application yet: nothing to do, nothing breaks

    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    int handled = 0;
    QMetaObject::invokeMethod(&app, [&] { ++handled; }, Qt::QueuedConnection);
    EXPECT_EQ(handled, 0);
    PumpWaitingMessages();
    EXPECT_EQ(handled, 1);
    PumpWaitingMessages();  // an empty queue returns at once
    EXPECT_EQ(handled, 1);
}

}  // namespace
