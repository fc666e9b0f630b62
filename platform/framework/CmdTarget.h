#pragma once
// Command routing: a target keeps a handler per command id and an update handler
// that enables or checks the command's user-interface items. A command whose
// target has no handler is not handled here and stays disabled.
#include <functional>
#include <unordered_map>

#include "platform/framework/Object.h"

// What an update handler sets on one command's menu entries and buttons.
class CCmdUI {
public:
    explicit CCmdUI(UINT id = 0) : m_nID(id) {}
    virtual ~CCmdUI() = default;
    virtual void Enable(BOOL on = TRUE) { m_bEnabled = on ? TRUE : FALSE; }
    virtual void SetCheck(int check = 1) { m_nCheck = check; }

    UINT m_nID;
    BOOL m_bEnabled = FALSE;
    int m_nCheck = 0;
};

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;
    ~CCmdTarget() override = default;

    // Runs the handler of `id`; FALSE when this target has none.
    virtual BOOL OnCommand(UINT id);
    // Lets the update handler of `ui.m_nID` set `ui`; a command with a handler and
    // no update handler is enabled. FALSE when this target has no handler.
    virtual BOOL OnUpdateCommand(CCmdUI& ui);

protected:
    void AddCommand(UINT id, std::function<void()> handler, std::function<void(CCmdUI&)> update = {});

private:
    struct Entry {
        std::function<void()> handler;
        std::function<void(CCmdUI&)> update;
    };
    std::unordered_map<UINT, Entry> m_commands;
};
