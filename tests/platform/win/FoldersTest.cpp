/*
 * Checks where the program and data folders are found and that the data folder is created on
 * demand. The tests point environment variables at a temporary folder, ask for the path, then look
 * at the permission bits on disk. Guards put the variables back afterwards.
 */
#include "platform/win/Folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TempFolder.h"

namespace {
// Gives the permission bits of a folder, or 0 when the path is missing or is not a folder, so one
// comparison checks both existence and mode.
unsigned ModeOf(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? unsigned(st.st_mode & 0777) : 0u;
}

// Restores an environment variable when the test ends.
class EnvGuard {
public:
    explicit EnvGuard(const char* name) : m_name(name)
    {
        const char* v = std::getenv(name);
        m_had = v != nullptr;
        // The text is copied because a later setenv may invalidate the pointer getenv returned.
        if (v) m_value = v;
    }
    ~EnvGuard()
    {
        if (m_had)
            setenv(m_name, m_value.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; the callers pass literals.
    const char* m_name;
    bool m_had;
    std::string m_value;
};
}

TEST(Folders, ProgramFolderHoldsTheRunningExecutable)
{
    CString folder = GetProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/');
    EXPECT_EQ(folder.back(), '/');
    EXPECT_EQ(access((folder + "test_win_Folders").c_str(), X_OK), 0) << folder;
}

TEST(Folders, DataFolderIsMadePrivateWithItsMissingParents)
{
    TempFolder dir;
    EnvGuard guard("XDG_DATA_HOME");
    // The trailing slash must not show up doubled in the result.
    setenv("XDG_DATA_HOME", (dir.Path() + "/a/b/").c_str(), 1);
    CString folder = GetDataFolder();
    EXPECT_EQ(folder, dir.Path() + "/a/b/Frel30/");
    EXPECT_EQ(ModeOf(dir.Path() + "/a"), 0700u);
    EXPECT_EQ(ModeOf(dir.Path() + "/a/b/Frel30"), 0700u);
    // Asking again finds the folder in place.
    EXPECT_EQ(GetDataFolder(), folder);
}

TEST(Folders, DataFolderFallsBackToHomeWhenXdgIsUnsetOrRelative)
{
    TempFolder dir;
    EnvGuard xdg("XDG_DATA_HOME"), home("HOME");
    setenv("HOME", dir.Path().c_str(), 1);
    // Null stands for an unset variable; a relative value must be ignored in the same way.
    for (const char* value : {static_cast<const char*>(nullptr), "relative/data"}) {
        if (value)
            setenv("XDG_DATA_HOME", value, 1);
        else
            unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(GetDataFolder(), dir.Path() + "/.local/share/Frel30/");
        EXPECT_EQ(ModeOf(dir.Path() + "/.local/share/Frel30"), 0700u);
    }
}
