#pragma once
// The application with its windows over a clean data folder, its services bound
// to those windows; the document manager is emptied after each test.
#include <filesystem>
#include <memory>
#include <gtest/gtest.h>

#include "app/FrelApp.h"
#include "platform/framework/ScriptedPrompter.h"
#include "platform/win/Folders.h"
#include "project/services/ProjectServices.h"
#include "ui/app/WidgetWindows.h"
#include "ui/commands/ActionRegistry.h"
#include "ui/frames/MainFrame.h"
#include "ui/services/WidgetDialogFactory.h"

class EditorFixture : public ::testing::Test {
protected:
    // Without the widget dialogs the services keep the dialog factory already installed.
    explicit EditorFixture(bool widgetDialogs = true) : m_widgetDialogs(widgetDialogs) {}

    void SetUp() override
    {
        std::filesystem::remove_all(GetDataFolder());
        std::filesystem::create_directories(GetDataFolder());
        ProjectServices services = GetProjectServices();
        services.mainFrame = &windows;
        if (m_widgetDialogs) services.dialogs = &dialogs;
        scope = std::make_unique<CProjectServicesScope>(services);
        app.SetWindows(&windows);
    }
    void TearDown() override { app.GetDocManager().CloseAllDocuments(); }

    CMainFrame& Frame() { return *windows.GetMainFrame(); }
    bool Run(UINT id) { return Frame().Actions().Execute(id); }

    CScriptedPrompter prompter;
    CFrelApp app;
    CWidgetWindows windows{app};
    CWidgetDialogFactory dialogs;
    std::unique_ptr<CProjectServicesScope> scope;

private:
    bool m_widgetDialogs;
};
