#include "editor/RailTextFont.h"

#include "gui/EmbeddedFonts.h"

juce::String chooseRailTextFamily(const juce::StringArray& installedFamilies)
{
    for (const char* family : {"Arial", "Liberation Sans"})
        if (installedFamilies.contains(family, true))
            return family;
    return {};
}

juce::Font getRailTextFont(float height)
{
    // JUCE substitutes a regular default face for a missing family without saying so, so the choice is
    // made against the installed families rather than left to the font lookup.
    static const juce::String family = chooseRailTextFamily(juce::Font::findAllTypefaceNames());
    if (family.isEmpty())
        return getEmbeddedFont(height, true);
    return juce::Font(family, height, juce::Font::bold);
}
