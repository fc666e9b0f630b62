#pragma once
// Command routing: a target keeps a handler per command id and an update handler
// that enables or checks the command's user-interface items. A command whose
// target has no handler is not handled here and stays disabled.
#include <functional>
#include <unordered_map>
#include <vector>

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

// The targets a window offers a command to, in order (preview, palette, active
// view, document, frame, application): the first with a handler takes it.
class CCmdRouteChain {
public:
    // Null targets are skipped, so a window without a palette or view leaves a gap.
    explicit CCmdRouteChain(std::vector<CCmdTarget*> targets) : m_targets(std::move(targets)) {}

    // FALSE when no target handles `id`.
    BOOL Route(UINT id) const;
    // Sets `ui` from the first target with a handler; with none it stays disabled.
    BOOL Update(CCmdUI& ui) const;

private:
    std::vector<CCmdTarget*> m_targets;
};
