/*
 * Checks how the user application-data folder is chosen: an absolute XDG config value is used as
 * given, otherwise an absolute home folder gives home/.config, otherwise an empty File means there
 * is no folder. getUserApplicationDataFolder follows whatever environment the scoped folder sets
 * up.
 */
#include "presets/ApplicationDataFolder.h"
#include "presets/PresetTestSupport.h"

#include <gtest/gtest.h>

TEST(ApplicationDataFolder, XdgConfigHomeThenHomeConfigElseNone)
{
    struct Case
    {
        const char* xdg;
        const char* home;
        const char* expected; // empty for no folder
    };
    // Relative, empty and tilde-prefixed XDG values fall back to the home folder; a relative home
    // gives no folder at all, as in the last row.
    const Case cases[] = {
        {"/data/config", "/home/ann", "/data/config"},
        {"relative/config", "/home/ann", "/home/ann/.config"},
        {"", "/home/ann", "/home/ann/.config"},
        {"~/config", "/home/ann", "/home/ann/.config"},
        {nullptr, "/home/ann", "/home/ann/.config"},
        {nullptr, nullptr, ""},
        {"", "", ""},
        {nullptr, "home/ann", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolveXdgConfigFolder(c.xdg, c.home).getFullPathName(), c.expected)
            << (c.xdg ? c.xdg : "(unset)") << " / " << (c.home ? c.home : "(unset)");
}

TEST(ApplicationDataFolder, FollowsTheEnvironment)
{
    ScopedApplicationDataFolder folder;
    EXPECT_EQ(getUserApplicationDataFolder(), folder.root);

    // With the folders removed, the lookup yields an empty File rather than a path.
    folder.removeAllFolders();
    EXPECT_EQ(getUserApplicationDataFolder(), juce::File());
}
