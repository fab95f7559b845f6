/*
 * Keeps one flat list of presets, factory rows first and then the user's preset files, and
 * identifies the current one by name. currentName survives each refreshPresetList, and
 * currentIndex is looked up again from it, ending at -1 when nothing matches. Loading, saving,
 * renaming and deleting each end by publishing currentName into the state tree under the
 * processor's stateLock and telling onPresetChanged. User presets are applied only after their
 * text passes screening and safe parsing and, when tagged, carries this product's name.
 */
#include "presets/PresetManager.h"

#include "processor/XmlScreening.h"

#include "presets/ApplicationDataFolder.h"
#include "presets/FactoryPresets.h"
#include "presets/PresetFileIO.h"
#include "presets/PresetFileNames.h"
#include "presets/PresetScreening.h"
#include "presets/PresetState.h"
#include "processor/ScopedStateReplacement.h"
#include "processor/VelloxProcessor.h"

namespace
{
const juce::String userCategory{"User"};

juce::String quoted(const juce::String& text)
{
    return "\"" + text + "\"";
}
} // namespace

PresetManager::PresetManager(juce::AudioProcessorValueTreeState& stateTree, VelloxProcessor& owner)
    : apvts(stateTree), processor(owner)
{
    // Read under the lock because the host may be replacing the state tree; with no stored name
    // the "Init" default stays.
    juce::String storedName;
    {
        const juce::ScopedLock lock(processor.stateLock);
        storedName = apvts.state.getProperty(presetNameProperty).toString();
    }
    if (storedName.isNotEmpty())
        currentName = storedName;
    refreshPresetList();
}

PresetManager::~PresetManager()
{
    // A preset-menu answer arriving after this point must find no manager.
    masterReference.clear();
}

juce::String PresetManager::getProductName() const
{
    return processor.getName().trim();
}

juce::File PresetManager::getUserPresetFolder() const
{
    const auto applicationData = getUserApplicationDataFolder();
    const auto productFolderName = getProductName();
    if (applicationData == juce::File() || productFolderName.isEmpty() ||
        productFolderName != juce::File::createLegalFileName(productFolderName))
        return {};
    return applicationData.getChildFile("TAVIK Audio")
        .getChildFile(productFolderName)
        .getChildFile("Presets");
}

juce::File PresetManager::getPresetFile(const juce::String& name) const
{
    const auto baseName = makePresetFileBaseName(name);
    if (baseName.isEmpty())
        return {};
    return getPresetFileInFolder(getUserPresetFolder(), baseName);
}

juce::File PresetManager::getCurrentUserPresetFile() const
{
    if (!isCurrentPresetUser())
        return {};
    // Uses the listed name as it stands, not legalised, so the entry maps back to the very file it
    // was read from.
    return getPresetFileInFolder(getUserPresetFolder(), presets[static_cast<size_t>(currentIndex)].name);
}

int PresetManager::findIndexByName(const juce::String& name) const
{
    // The first match wins, so after a refresh a user file named like a factory preset resolves to
    // the factory entry.
    for (size_t i = 0; i < presets.size(); ++i)
        if (presets[i].name == name)
            return static_cast<int>(i);
    return -1;
}

void PresetManager::refreshPresetList()
{
    presets.clear();

    const auto factoryPresets = createFactoryPresets();
    for (size_t row = 0; row < factoryPresets.size(); ++row)
        presets.push_back(
            {factoryPresets[row].name, factoryPresets[row].category, {}, false, static_cast<int>(row)});

    for (const auto& file : findPresetFiles(getUserPresetFolder()))
        presets.push_back(
            {file.getFileNameWithoutExtension(), userCategory, readPresetFileText(file), true, -1});

    currentIndex = findIndexByName(currentName);
}

void PresetManager::resetParametersToDefaults()
{
    for (auto* processorParameter : processor.getParameters())
        if (auto* parameter = dynamic_cast<juce::RangedAudioParameter*>(processorParameter))
            if (!isNonPresetParameterId(parameter->paramID))
                parameter->setValueNotifyingHost(parameter->getDefaultValue());
}

void PresetManager::applyFactoryPreset(int factoryIndex)
{
    // Reset first, so every parameter the row does not list ends at its default.
    resetParametersToDefaults();
    const auto factoryPresets = createFactoryPresets();
    if (factoryIndex >= static_cast<int>(factoryPresets.size()))
        return;
    for (const auto& [parameterId, value] : factoryPresets[static_cast<size_t>(factoryIndex)].values)
        if (auto* parameter = apvts.getParameter(parameterId))
            parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
}

void PresetManager::applyUserPreset(const PresetEntry& entry)
{
    if (entry.content.isEmpty())
        return;

    const auto text = getScreenedPresetText(entry.content);
    if (!text)
    {
        juce::Logger::writeToLog("PresetManager: rejected " + quoted(entry.name) +
                                 " -- Preset file rejected: malformed or unsafe content.");
        return;
    }

    // JUCE's parser reads past the end of some malformed texts; this one hands it only well-formed UTF-8.
    const auto xml = parseSafeXml(text->toRawUTF8(), text->getNumBytesAsUTF8());
    if (xml == nullptr)
        return;

    const auto savedBy = xml->getStringAttribute(presetProductProperty);
    // A preset without the product attribute is accepted; one tagged by another product is
    // refused.
    if (savedBy.isNotEmpty() && savedBy != getProductName())
    {
        juce::Logger::writeToLog("PresetManager: rejected " + quoted(entry.name) + " -- saved by " +
                                 quoted(savedBy) + ", not " + quoted(getProductName()));
        return;
    }

    // Built under the lock too: it reads the live tree's type, which a host restore may be replacing.
    const juce::ScopedLock lock(processor.stateLock);
    auto state = buildLoadedPresetState(*xml, apvts);
    // The listed name goes into the new state, so the restored tree carries it.
    state.setProperty(presetNameProperty, entry.name, nullptr);
    apvts.replaceState(state);
}

void PresetManager::loadPreset(int index)
{
    if (index < 0 || index >= static_cast<int>(presets.size()))
        return;

    // Copied: applying may call back into the owner, which must not see a dangling entry.
    const auto entry = presets[static_cast<size_t>(index)];
    {
        // The scoped guard keeps stateReplacementCount raised while parameters change and releases
        // it before publishing.
        const ScopedStateReplacement replacing(processor.stateReplacementCount);
        if (entry.factoryIndex >= 0)
            applyFactoryPreset(entry.factoryIndex);
        else if (entry.isUser)
            applyUserPreset(entry);
    }

    // Also a refused, empty or unreadable preset becomes current; its parameters simply did not change.
    currentIndex = index;
    currentName = entry.name;
    publishCurrentPreset();
}

void PresetManager::loadPreviousPreset()
{
    const int count = static_cast<int>(presets.size());
    if (count == 0)
        return;
    // With no current entry the base is count, so previous lands on count - 1; otherwise it wraps
    // from 0 to the last. Example: count 5, current 0, gives (0 + 4) % 5 = 4.
    const int base = currentIndex >= 0 ? currentIndex : count;
    loadPreset((base + count - 1) % count);
}

void PresetManager::loadNextPreset()
{
    const int count = static_cast<int>(presets.size());
    if (count == 0)
        return;
    const int next = currentIndex >= 0 ? currentIndex + 1 : 0;
    // Example: count 5, current 4, gives next 5 and (5 + 5) % 5 = 0.
    loadPreset((count + next) % count);
}

bool PresetManager::savePreset(const juce::String& name)
{
    // "Save" of a listed user preset writes its own file, even when its name would legalise differently.
    const bool savingCurrentEntry = isCurrentPresetUser() && name == currentName;
    const auto file = savingCurrentEntry ? getCurrentUserPresetFile() : getPresetFile(name);
    if (file == juce::File())
        return false;

    file.getParentDirectory().createDirectory();

    juce::ValueTree state;
    {
        const juce::ScopedLock lock(processor.stateLock);
        // Copied under the lock, then edited outside it on the copy.
        state = apvts.copyState();
    }
    stripNonPresetState(state);
    // The name is left out of the file; a loaded user preset takes its name from the file name
    // instead.
    state.removeProperty(presetNameProperty, nullptr);
    state.setProperty(presetProductProperty, getProductName(), nullptr);

    const auto xml = state.createXml();
    if (xml == nullptr || !writePresetFileText(file, xml->toString()))
    {
        juce::Logger::writeToLog("PresetManager: could not save " +
                                 quoted(file.getFileNameWithoutExtension()) + " to " +
                                 quoted(file.getFullPathName()));
        return false;
    }

    // Refreshes the list so the saved file is listed and becomes current by its base name.
    selectPresetFile(file);
    return true;
}

void PresetManager::selectPresetFile(const juce::File& file)
{
    currentName = file.getFileNameWithoutExtension();
    refreshPresetList();
    publishCurrentPreset();
}

bool PresetManager::renameCurrentPreset(const juce::String& newName)
{
    const auto source = getCurrentUserPresetFile();
    const auto target = getPresetFile(newName);
    if (source == juce::File() || target == juce::File())
        return false;
    // Paths equal ignoring case count as the same file, so a rename that only changes letter case
    // returns false.
    if (source.getFullPathName().equalsIgnoreCase(target.getFullPathName()))
        return false;
    // The move replaces another preset of the new name in one step; when it fails, both files stay.
    if (!movePresetFile(source, target))
        return false;
    selectPresetFile(target);
    return true;
}

void PresetManager::deleteCurrentPreset()
{
    if (!isCurrentPresetUser())
        return;
    // Deleted only when the path is still a regular file; the list is refreshed either way.
    if (const auto file = getCurrentUserPresetFile(); isRegularPresetFile(file))
        file.deleteFile();
    currentName = {};
    refreshPresetList();
    publishCurrentPreset();
}

bool PresetManager::isCurrentPresetUser() const
{
    return currentIndex >= 0 && currentIndex < static_cast<int>(presets.size()) &&
           presets[static_cast<size_t>(currentIndex)].isUser;
}

void PresetManager::publishCurrentPreset()
{
    {
        const juce::ScopedLock lock(processor.stateLock);
        // An invalid tree is left alone; listeners are still told the name, outside the lock.
        if (apvts.state.isValid())
            apvts.state.setProperty(presetNameProperty, currentName, nullptr);
    }
    if (onPresetChanged)
        onPresetChanged(currentName);
}

std::vector<PresetMenuSection> PresetManager::buildMenuSections()
{
    std::vector<PresetMenuSection> sections;
    juce::StringArray categories;
    for (const auto& entry : presets)
        if (!entry.isUser)
            categories.addIfNotAlreadyThere(entry.category);

    menuIdToPreset.clear();
    int nextId = 1;
    auto addSection = [&](const juce::String& title, auto&& belongs)
    {
        PresetMenuSection section{title, {}};
        for (size_t i = 0; i < presets.size(); ++i)
        {
            if (!belongs(presets[i]))
                continue;
            section.items.emplace_back(nextId, static_cast<int>(i));
            // Ids count up across all sections in the order items are added, not in list order.
            // Example: category A holding rows 0 and 2 and category B holding row 1 give ids 1 and
            // 2 to rows 0 and 2, id 3 to row 1, and id 4 to the first user file.
            menuIdToPreset[nextId++] = static_cast<int>(i);
        }
        // Empty sections are left out, so "User" appears only when there are user presets.
        if (!section.items.empty())
            sections.push_back(std::move(section));
    };

    for (const auto& category : categories)
        addSection(category, [&](const PresetEntry& e) { return !e.isUser && e.category == category; });
    addSection(userCategory, [](const PresetEntry& e) { return e.isUser; });
    return sections;
}
