#pragma once

#include <juce_core/juce_core.h>

// The current user's application-data folder, where per-user settings and presets belong: the roaming
// AppData folder on Windows, $XDG_CONFIG_HOME (when set to an absolute path) or else $HOME/.config on
// Linux. Returns an empty juce::File when no such folder can be determined; callers must then not
// read or write user files at all (never fall back to a relative path or the file-system root).
juce::File getUserApplicationDataFolder();

// The Linux rule on its own, for given environment values (either may be null).
juce::File resolveXdgConfigFolder(const char* xdgConfigHome, const char* home);
