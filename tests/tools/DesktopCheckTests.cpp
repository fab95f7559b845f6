#include "DesktopCheck.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Last: Xlib's macros (None, Bool...) would break the headers above.
#include <X11/Xlib.h>

namespace
{
// Sets DISPLAY (or unsets it, for nullopt) for the scope.
class ScopedDisplayVariable
{
public:
    explicit ScopedDisplayVariable(const std::optional<std::string>& value)
    {
        if (const char* old = std::getenv("DISPLAY"))
            saved = old;
        set(value);
    }
    ~ScopedDisplayVariable() { set(saved); }

private:
    static void set(const std::optional<std::string>& value)
    {
        if (value)
            ::setenv("DISPLAY", value->c_str(), 1);
        else
            ::unsetenv("DISPLAY");
    }

    std::optional<std::string> saved;
};

// A private virtual X server with no window manager on it.
class VirtualDisplay
{
public:
    VirtualDisplay()
    {
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0)
            return;
        // -displayfd: the server takes a free display and writes its number once it accepts clients.
        // -noreset: it would otherwise reset, refusing connections, when its last client leaves.
        const char* argv[] = {"Xvfb",     "-displayfd", "3", "-nolisten", "tcp",
                              "-noreset", "-screen",    "0", "64x64x24",  nullptr};
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        ::posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
        if (::posix_spawnp(&server, argv[0], &actions, nullptr, const_cast<char**>(argv), environ) != 0)
            server = 0;
        ::posix_spawn_file_actions_destroy(&actions);
        ::close(ready[1]);

        // Ends at the newline, or at end of file when the server could not start.
        std::string number;
        for (char c; server > 0 && ::read(ready[0], &c, 1) == 1 && c != '\n';)
            number += c;
        ::close(ready[0]);
        if (!number.empty())
            name = ":" + number;
    }

    // Terminated, not killed, so that the server removes its lock file and socket.
    ~VirtualDisplay()
    {
        if (server > 0)
        {
            ::kill(server, SIGTERM);
            ::waitpid(server, nullptr, 0);
        }
    }

    std::string name;

private:
    pid_t server = 0;
};
} // namespace

TEST(DesktopCheck, NamesWhatIsMissingWithoutADisplay)
{
    const struct
    {
        std::optional<std::string> display;
        std::string problem;
    } cases[] = {
        {std::nullopt, "no display: DISPLAY is not set"},
        {"", "no display: DISPLAY is not set"},
        {":1999.0", "cannot open display :1999.0"},
    };
    for (const auto& c : cases)
    {
        ScopedDisplayVariable display(c.display);
        EXPECT_EQ(vellox::desktop::windowManagerProblem(), c.problem) << c.display.value_or("(unset)");
    }
}

TEST(DesktopCheck, SeesWhetherAClientManagesTheRootWindow)
{
    VirtualDisplay server;
    ASSERT_FALSE(server.name.empty()) << "could not start Xvfb";
    ScopedDisplayVariable display(server.name);
    EXPECT_EQ(vellox::desktop::windowManagerProblem(), "no window manager on display " + server.name);

    // Taking the redirection of the root's children is what makes a client the window manager.
    Display* manager = XOpenDisplay(server.name.c_str());
    ASSERT_NE(manager, nullptr);
    XSelectInput(manager, DefaultRootWindow(manager), SubstructureRedirectMask);
    XSync(manager, False);
    EXPECT_EQ(vellox::desktop::windowManagerProblem(), "");

    XCloseDisplay(manager);
    EXPECT_EQ(vellox::desktop::windowManagerProblem(), "no window manager on display " + server.name);
}
