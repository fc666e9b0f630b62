#pragma once
// One step of the thread's message loop, for long work done on the user-interface
// thread: the waiting messages are handled (paints, a Cancel button's click) and
// control comes back at once.

// Handles the messages waiting for this thread; nothing when no application runs.
void PumpWaitingMessages();
