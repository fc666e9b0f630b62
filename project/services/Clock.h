#pragma once
// Time as the project reads it: the millisecond tick count and the local time.
#include "platform/win/WinTypes.h"

struct LocalTime {
    int second = 0;  // 0..59
    int minute = 0;  // 0..59
    int day = 1;     // day of the month, 1..31
};

class IClock {
public:
    virtual ~IClock() = default;
    virtual DWORD GetTickCount() = 0;
    virtual LocalTime GetLocalTime() = 0;
    virtual void Sleep(DWORD ms) = 0;
};

// The system's clock.
class CSystemClock : public IClock {
public:
    DWORD GetTickCount() override;
    LocalTime GetLocalTime() override;
    void Sleep(DWORD ms) override;
};

// A clock that moves only when told to; Sleep advances it.
class CScriptedClock : public IClock {
public:
    DWORD GetTickCount() override { return m_nTicks; }
    LocalTime GetLocalTime() override { return m_time; }
    void Sleep(DWORD ms) override { m_nTicks += ms; }
    DWORD m_nTicks = 0;
    LocalTime m_time;
};
