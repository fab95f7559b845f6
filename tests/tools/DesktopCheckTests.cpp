#include "DesktopCheck.h"

#include <juce_core/juce_core.h>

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
        for (int attempt = 0; attempt < 20; ++attempt)
        {
            const auto number = std::to_string(2000 + (::getpid() * 7 + attempt) % 5000);
            if (juce::File("/tmp/.X" + number + "-lock").exists())
                continue;
            std::string display = ":" + number;
            // -noreset: the server would otherwise reset, refusing connections, when its last client leaves.
            const char* argv[] = {"Xvfb", display.c_str(), "-nolisten", "tcp", "-noreset", "-screen",
                                  "0",    "64x64x24",      nullptr};
            if (!spawnQuietly(argv))
                return;
            const auto socket = juce::File("/tmp/.X11-unix/X" + number);
            bool running = true;
            for (int wait = 0; wait < 500 && running && !socket.exists(); ++wait)
            {
                juce::Thread::sleep(10);
                running = ::waitpid(server, nullptr, WNOHANG) == 0;
            }
            if (running && socket.exists())
            {
                name = display;
                return;
            }
            if (running)
                stop();
            server = 0; // exited (the display was taken meanwhile) and reaped above
        }
    }
    ~VirtualDisplay() { stop(); }

    std::string name;

private:
    bool spawnQuietly(const char* const* argv)
    {
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const auto result =
            ::posix_spawnp(&server, argv[0], &actions, nullptr, const_cast<char**>(argv), environ);
        ::posix_spawn_file_actions_destroy(&actions);
        if (result != 0)
            server = 0;
        return result == 0;
    }

    // Terminated, not killed, so that the server removes its lock file and socket.
    void stop()
    {
        if (server > 0)
        {
            ::kill(server, SIGTERM);
            ::waitpid(server, nullptr, 0);
        }
        server = 0;
    }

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
