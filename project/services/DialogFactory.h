#pragma once
// The dialogs the project opens, reached through a factory so that the model runs
// without windows. Each request carries the dialog's fields in and, on OK, out.
#include <deque>
#include <vector>

#include "platform/framework/String.h"
#include "platform/win/WinTypes.h"

// "General properties": the project's output settings and, for a new project, the
// preset list (index 0 keeps the current settings, i >= 1 picks preset i - 1).
struct GeneralPropertiesRequest {
    BOOL soundOn = TRUE;
    int soundStrips = 2;
    int overlayStrips = 1;
    int frameHeight = 240;
    int frameWidth = 320;
    int fieldsMode = 0;
    double framesPerSecond = 15.0;
    BOOL withPresets = FALSE;
    int presetIndex = 0;
};

// "Set alias": the display name shown, and the alias edited.
struct SetAliasRequest {
    CString displayName;
    CString alias;
};

class IDialogFactory {
public:
    virtual ~IDialogFactory() = default;
    // Each returns TRUE on OK with the results in the request, FALSE on Cancel.
    virtual BOOL RunGeneralProperties(GeneralPropertiesRequest& request) = 0;
    virtual BOOL RunSetAlias(SetAliasRequest& request) = 0;
};

// Without windows every dialog is cancelled.
class CNullDialogFactory : public IDialogFactory {
public:
    BOOL RunGeneralProperties(GeneralPropertiesRequest&) override { return FALSE; }
    BOOL RunSetAlias(SetAliasRequest&) override { return FALSE; }
};

// Answers from queues; an empty queue cancels. Records what each dialog was shown.
class CScriptedDialogFactory : public IDialogFactory {
public:
    // Queues an OK that hands back `result`.
    void AnswerGeneralProperties(const GeneralPropertiesRequest& result) { m_general.push_back({true, result}); }
    void CancelGeneralProperties() { m_general.push_back({false, {}}); }
    void AnswerSetAlias(const CString& alias) { m_alias.push_back({true, alias}); }
    void CancelSetAlias() { m_alias.push_back({false, {}}); }

    BOOL RunGeneralProperties(GeneralPropertiesRequest& request) override
    {
        m_generalShown.push_back(request);
        if (m_general.empty()) return FALSE;
        auto [ok, result] = m_general.front();
        m_general.pop_front();
        if (ok) request = result;
        return ok;
    }
    BOOL RunSetAlias(SetAliasRequest& request) override
    {
        m_aliasShown.push_back(request);
        if (m_alias.empty()) return FALSE;
        auto [ok, alias] = m_alias.front();
        m_alias.pop_front();
        if (ok) request.alias = alias;
        return ok;
    }

    std::vector<GeneralPropertiesRequest> m_generalShown;
    std::vector<SetAliasRequest> m_aliasShown;

private:
    std::deque<std::pair<bool, GeneralPropertiesRequest>> m_general;
    std::deque<std::pair<bool, CString>> m_alias;
};
