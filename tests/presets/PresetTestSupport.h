#pragma once

#include <unistd.h>

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <optional>
#include <string>

// Points the user's application-data folder at a fresh temporary folder (through $XDG_CONFIG_HOME) for
// the life of the object, and restores the environment afterwards. Never touches the real ~/.config.
class ScopedApplicationDataFolder
{
public:
    ScopedApplicationDataFolder()
        : savedXdg(read("XDG_CONFIG_HOME")), savedHome(read("HOME")),
          root(juce::File::getSpecialLocation(juce::File::tempDirectory)
                   // ctest runs tests in parallel processes: the name must be unique per process.
                   .getNonexistentChildFile("vellox-presets-test-" + juce::String(::getpid()) + "-" +
                                                juce::String::toHexString(juce::Random::getSystemRandom().nextInt64()),
                                            {}, false))
    {
        root.createDirectory();
        ::setenv("XDG_CONFIG_HOME", root.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedApplicationDataFolder()
    {
        restore("XDG_CONFIG_HOME", savedXdg);
        restore("HOME", savedHome);
        root.deleteRecursively();
    }

    // Leaves no way to find an application-data folder.
    void removeAllFolders()
    {
        ::unsetenv("XDG_CONFIG_HOME");
        ::unsetenv("HOME");
    }

    juce::File presetFolder() const { return root.getChildFile("TAVIK Audio/Vellox/Presets"); }

    const std::optional<std::string> savedXdg, savedHome;
    const juce::File root;

private:
    static std::optional<std::string> read(const char* name)
    {
        if (const char* value = std::getenv(name))
            return std::string(value);
        return std::nullopt;
    }

    static void restore(const char* name, const std::optional<std::string>& value)
    {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
};

// Collects the lines written to juce::Logger while installed.
class CapturingLogger : public juce::Logger
{
public:
    CapturingLogger() { juce::Logger::setCurrentLogger(this); }
    ~CapturingLogger() override { juce::Logger::setCurrentLogger(nullptr); }

    void logMessage(const juce::String& message) override { lines.add(message); }

    juce::StringArray lines;
};
