#include "presets/ApplicationDataFolder.h"

#include <cstdlib>

namespace
{
juce::File absoluteFolderOrNone(const char* path)
{
    if (path == nullptr)
        return {};
    const auto text = juce::String::fromUTF8(path);
    // Relative values are invalid by the XDG rules and would resolve against the working directory.
    if (!juce::File::isAbsolutePath(text) || text.startsWithChar('~'))
        return {};
    return juce::File(text);
}
} // namespace

juce::File resolveXdgConfigFolder(const char* xdgConfigHome, const char* home)
{
    if (auto config = absoluteFolderOrNone(xdgConfigHome); config != juce::File())
        return config;
    if (auto homeFolder = absoluteFolderOrNone(home); homeFolder != juce::File())
        return homeFolder.getChildFile(".config");
    return {};
}

juce::File getUserApplicationDataFolder()
{
#if JUCE_WINDOWS || JUCE_MAC
    // JUCE resolves the shell's roaming application-data folder (CSIDL_APPDATA) and answers an empty
    // file when the shell cannot name it.
    return juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory);
#else
    // JUCE's own lookup ignores $XDG_CONFIG_HOME, so the rule is applied here.
    return resolveXdgConfigFolder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
#endif
}
