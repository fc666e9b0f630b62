#pragma once
// The one set of QActions, keyed by command id. Menus and toolbars share the
// actions; triggering one routes the command, and the update pass enables and
// checks every action through the same routing.
#include <QObject>
#include <functional>
#include <map>

#include "platform/framework/CmdTarget.h"
#include "platform/framework/String.h"

class QAction;

class CActionRegistry : public QObject {
    Q_OBJECT
public:
    // Runs the command; false when nobody handles it.
    using CommandRouter = std::function<bool(UINT id)>;
    // Lets the handler of ui.m_nID set `ui`; false when nobody handles it.
    using UpdateRouter = std::function<bool(CCmdUI& ui)>;

    explicit CActionRegistry(QObject* parent = nullptr);

    void SetRouters(CommandRouter command, UpdateRouter update);
    // The action of `id`, made on first use with `text` (the menu text, "\t" and the
    // key text cut off), the keys of table 113 and the prompt of the string table.
    QAction* Action(UINT id, const CString& text = CString());
    QAction* Find(UINT id) const;
    const std::map<UINT, QAction*>& Actions() const { return m_actions; }

    // One update: a command nobody handles is disabled and unchecked.
    void UpdateAction(UINT id);
    void UpdateAll();
    // Runs `id` after updating it; a disabled command does not run.
    bool Execute(UINT id);

private:
    std::map<UINT, QAction*> m_actions;
    CommandRouter m_route;
    UpdateRouter m_update;
};
