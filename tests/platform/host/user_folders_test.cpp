/*
 * Checks that UserConfigFolder and UserDataFolders are built from HOME and the XDG variables. A
 * set absolute variable wins, with trailing and doubled slashes trimmed. Empty or relative values
 * fall back to the defaults under HOME. Without a usable home, only the folders the variables name
 * are left.
 */
#include "platform/host/user_folders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scoped_environment.h"

namespace {

// A null variable is unset. An empty Config means no config folder is expected, as in the case
// with no HOME.
struct FolderCase {
    const char* Home;
    const char* ConfigHome;
    const char* DataHome;
    const char* DataDirs;
    std::string Config;
    std::vector<std::string> Data;
};

TEST(UserFolders, FollowTheVariablesAndTheirDefaults) {
    const FolderCase cases[] = {
        {"/home/a",
         nullptr,
         nullptr,
         nullptr,
         "/home/a/.config",
         {"/home/a/.local/share", "/usr/local/share", "/usr/share"}},
        {"/home/a/", "/cfg/", "/data//", "/x:/y/", "/cfg", {"/data", "/x", "/y"}},
        // Empty and relative values count as unset.
        {"/home/a",
         "",
         "",
         "",
         "/home/a/.config",
         {"/home/a/.local/share", "/usr/local/share", "/usr/share"}},
        {"/home/a",
         "cfg",
         "data",
         "rel:/abs::",
         "/home/a/.config",
         {"/home/a/.local/share", "/abs"}},
        // Without a home only what the variables name.
        {nullptr, nullptr, nullptr, "/x", "", {"/x"}},
        {"relative", "/cfg", nullptr, "/x", "/cfg", {"/x"}},
        {"/", nullptr, nullptr, "/x", "/.config", {"/.local/share", "/x"}},
    };
    // The defaults /usr/local/share and /usr/share appear only when XDG_DATA_DIRS gives no
    // absolute entry; "rel:/abs::" keeps just "/abs".
    for (const FolderCase& c : cases) {
        ScopedVariable home("HOME", c.Home);
        ScopedVariable configHome("XDG_CONFIG_HOME", c.ConfigHome);
        ScopedVariable dataHome("XDG_DATA_HOME", c.DataHome);
        ScopedVariable dataDirs("XDG_DATA_DIRS", c.DataDirs);
        // A null HOME or XDG_DATA_DIRS can't go into a std::string, so the label uses a
        // placeholder for it.
        const std::string label = std::string(c.Home ? c.Home : "(no home)") + " " +
                                  (c.DataDirs ? c.DataDirs : "(no dirs)");
        EXPECT_EQ(UserConfigFolder(), c.Config) << label;
        EXPECT_EQ(UserDataFolders(), c.Data) << label;
    }
}

} // namespace
