/*
 * Lets pending Qt events run in the middle of long work.
 */
#include "platform/win/MessagePump.h"

#include <QCoreApplication>

void PumpWaitingMessages()
{
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}
