/*
 * Exercises the preset manager against a real processor inside a scoped application-data folder,
 * with a logger capturing its messages. The fixture builds each manager with a callback that
 * records every name passed to onPresetChanged. Tests then drive loading, saving, renaming,
 * deleting, stepping and menu building, and check the parameter tree, the stored preset-name
 * property, the published names, the log lines and the files on disk. The list holds the 31
 * factory rows first and user files after them, so numFactory is both the factory count and the
 * index of the first user entry.
 */
#include "presets/PresetManager.h"
#include "presets/PresetTestSupport.h"
#include "processor/VelloxProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Number of factory rows, which is also the index of the first user entry.
constexpr int numFactory = 31;

class PresetManagerTest : public ::testing::Test
{
protected:
    // Reads a parameter's current value in its real units.
    float raw(const char* id) const { return processor.apvts.getRawParameterValue(id)->load(); }

    // Takes a value in real units and converts it to the 0..1 form before notifying the host.
    void setRaw(const char* id, float value)
    {
        auto* parameter = processor.apvts.getParameter(id);
        parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
    }

    // Converts the 0..1 default back to real units so it compares directly with raw().
    float defaultOf(const char* id) const
    {
        auto* parameter = processor.apvts.getParameter(id);
        return parameter->convertFrom0to1(parameter->getDefaultValue());
    }

    juce::String storedPresetName() const
    {
        return processor.apvts.state.getProperty("tavikPresetName").toString();
    }

    // Creates the preset folder if needed and writes the text under the exact given name plus the
    // preset extension, bypassing the manager's own name handling.
    juce::File writeUserFile(const juce::String& name, const juce::String& text)
    {
        folder.presetFolder().createDirectory();
        auto file = folder.presetFolder().getChildFile(name + ".velloxpreset");
        file.replaceWithText(text);
        return file;
    }

    std::unique_ptr<PresetManager> makeManager()
    {
        auto manager = std::make_unique<PresetManager>(processor.apvts, processor);
        // Records every published name in order, so a test can require exactly one publication, or
        // none.
        manager->onPresetChanged = [this](const juce::String& name)
        {
            published.add(name);
        };
        return manager;
    }

    // Linear search by entry name; returns -1 when the name is absent.
    int indexOf(const PresetManager& manager, const juce::String& name) const
    {
        for (size_t i = 0; i < manager.presets.size(); ++i)
            if (manager.presets[i].name == name)
                return static_cast<int>(i);
        return -1;
    }

    // Declared first, so the application-data folder is set up before the processor is constructed
    // and is destroyed after it.
    ScopedApplicationDataFolder folder;
    CapturingLogger logger;
    VelloxProcessor processor;
    juce::StringArray published;
};

// A preset text as a foreign tool might write it, parameter elements given as (id, value) pairs.
juce::String presetXml(const juce::String& root, const juce::String& rootAttributes,
                       std::initializer_list<std::pair<const char*, const char*>> params)
{
    // Ids, values and attributes are inserted without escaping, so a test can write values such as
    // nan or 80Hz exactly as given.
    juce::String text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + " " + rootAttributes + ">\n";
    for (const auto& [id, value] : params)
        text << "  <PARAM id=\"" << id << "\" value=\"" << value << "\"/>\n";
    return text + "</" + root + ">\n";
}
} // namespace

TEST_F(PresetManagerTest, FreshManagerListsFactoryPresetsAndNamesInit)
{
    auto manager = makeManager();
    ASSERT_EQ(manager->presets.size(), static_cast<size_t>(numFactory));
    EXPECT_EQ(manager->currentName, "Init");
    EXPECT_EQ(manager->currentIndex, -1);
    EXPECT_FALSE(manager->isCurrentPresetUser());
    // Construction alone publishes no name.
    EXPECT_TRUE(published.isEmpty());
    EXPECT_EQ(manager->getUserPresetFolder(), folder.presetFolder());
    EXPECT_FALSE(folder.presetFolder().exists()); // only saving creates it
}

TEST_F(PresetManagerTest, WithoutAnApplicationDataFolderThereAreNoUserPresetsAndSavingIsRefused)
{
    writeUserFile("Mine", presetXml("PARAMETERS", "", {{"input", "3"}}));
    // The user file exists on disk, but once the folders are removed the manager has no folder to
    // list it from.
    folder.removeAllFolders();

    auto manager = makeManager();
    EXPECT_EQ(manager->getUserPresetFolder(), juce::File());
    EXPECT_EQ(manager->presets.size(), static_cast<size_t>(numFactory));
    EXPECT_EQ(manager->getPresetFile("Mine"), juce::File());

    EXPECT_FALSE(manager->savePreset("Mine"));
    EXPECT_EQ(manager->currentName, "Init");
    EXPECT_TRUE(published.isEmpty());
    // A refused save must not fall back to writing into the working directory.
    EXPECT_FALSE(juce::File::getCurrentWorkingDirectory().getChildFile("Mine.velloxpreset").exists());
}

TEST_F(PresetManagerTest, FactoryLoadResetsThenSetsItsPairsAndLeavesSessionStateAlone)
{
    auto manager = makeManager();
    setRaw("grLimit", 50.0f);
    setRaw("scEqFreq2", 1000.0f);
    setRaw("stereoMode", 2.0f);
    setRaw("bypass", 1.0f);
    setRaw("lookMode", 3.0f);
    // The meter and the oversampling setting are also changed, to show that a load resets the
    // first and leaves the second alone.
    processor.grMeterParameter->setValueNotifyingHost(0.5f);
    processor.osMode.store(3);

    // Index 11 is the twelfth row; parameters outside its pairs, such as grLimit and scEqFreq2,
    // return to their defaults.
    manager->loadPreset(11); // "Parallel Punch (Rev A)"

    EXPECT_FLOAT_EQ(raw("mix"), 40.0f);
    EXPECT_FLOAT_EQ(raw("mixB"), 40.0f);
    EXPECT_FLOAT_EQ(raw("input"), 14.0f);
    EXPECT_FLOAT_EQ(raw("ratioB"), 3.0f);
    EXPECT_FLOAT_EQ(raw("revision"), 0.0f);
    EXPECT_FLOAT_EQ(raw("saturation"), 0.35f);
    EXPECT_FLOAT_EQ(raw("grLimit"), defaultOf("grLimit"));
    EXPECT_FLOAT_EQ(raw("scEqFreq2"), defaultOf("scEqFreq2"));
    EXPECT_FLOAT_EQ(processor.grMeterParameter->get(), 0.0f);

    // Stereo mode, bypass and look mode are session parameters that are not part of a preset, so
    // they keep their values.
    EXPECT_FLOAT_EQ(raw("stereoMode"), 2.0f);
    EXPECT_FLOAT_EQ(raw("bypass"), 1.0f);
    EXPECT_FLOAT_EQ(raw("lookMode"), 3.0f);
    EXPECT_EQ(processor.osMode.load(), 3);

    EXPECT_EQ(manager->currentIndex, 11);
    EXPECT_EQ(manager->currentName, "Parallel Punch (Rev A)");
    EXPECT_EQ(storedPresetName(), "Parallel Punch (Rev A)");
    EXPECT_EQ(published, juce::StringArray("Parallel Punch (Rev A)"));

    manager->loadPreset(29); // "SC Kick Focus (Rev LN)"
    EXPECT_FLOAT_EQ(raw("scEqGain1"), -8.0f);
    EXPECT_FLOAT_EQ(raw("scEqGain1B"), -8.0f);
    EXPECT_FLOAT_EQ(raw("mix"), 100.0f);

    // Both indices are out of range and leave the current entry as it was.
    manager->loadPreset(-1);
    manager->loadPreset(numFactory);
    EXPECT_EQ(manager->currentIndex, 29);
}

TEST_F(PresetManagerTest, SaveListLoadRoundTrip)
{
    auto manager = makeManager();
    setRaw("input", 7.5f);
    setRaw("attackB", 0.2f);
    setRaw("scEqQ3", 3.0f);
    setRaw("stereoMode", 1.0f);
    setRaw("bypass", 1.0f);
    processor.uiScale.store(150);

    // Leading and trailing spaces are trimmed, so both the file and the entry are named My Vocal.
    ASSERT_TRUE(manager->savePreset("  My Vocal  "));

    const auto file = folder.presetFolder().getChildFile("My Vocal.velloxpreset");
    ASSERT_TRUE(file.existsAsFile());
    const auto text = file.loadFileAsString();
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PARAMETERS"));
    EXPECT_EQ(text.replace("\r\n", "").indexOfChar('\n'), -1) << "every line ends with CR LF";
    EXPECT_TRUE(text.endsWith("</PARAMETERS>\r\n"));
    EXPECT_TRUE(text.contains("tavikProduct=\"Vellox\""));
    // Session parameters, editor settings and the stored preset name never go into the file.
    for (const char* absent : {"\"stereoMode\"", "\"bypass\"", "\"sumSc\"", "\"dispMode\"", "\"lookMode\"",
                               "uiScale", "osMode", "osOffline", "detOs", "tavikPresetName"})
        EXPECT_FALSE(text.contains(absent)) << absent;
    EXPECT_TRUE(text.contains("<PARAM id=\"scEqQ3\" value=\"3"));

    EXPECT_EQ(manager->currentName, "My Vocal");
    // The saved file joins the list as one user entry after the factory rows and becomes current.
    ASSERT_EQ(manager->presets.size(), static_cast<size_t>(numFactory + 1));
    const auto& entry = manager->presets.back();
    EXPECT_EQ(entry.name, "My Vocal");
    EXPECT_EQ(entry.category, "User");
    EXPECT_TRUE(entry.isUser);
    EXPECT_EQ(entry.factoryIndex, -1);
    EXPECT_EQ(manager->currentIndex, numFactory);
    EXPECT_TRUE(manager->isCurrentPresetUser());
    EXPECT_EQ(storedPresetName(), "My Vocal");

    // Switching away, then changing session parameters before loading back, shows that the user
    // load keeps them.
    manager->loadPreset(0);
    setRaw("stereoMode", 2.0f);
    setRaw("bypass", 0.0f);
    manager->loadPreset(numFactory);

    EXPECT_FLOAT_EQ(raw("input"), 7.5f);
    EXPECT_FLOAT_EQ(raw("attackB"), 0.2f);
    EXPECT_FLOAT_EQ(raw("scEqQ3"), 3.0f);
    EXPECT_FLOAT_EQ(raw("stereoMode"), 2.0f);
    EXPECT_FLOAT_EQ(raw("bypass"), 0.0f);
    // uiScale was set before saving and is not in the file, so it keeps its value across the load.
    EXPECT_EQ(processor.uiScale.load(), 150);
    EXPECT_EQ(processor.apvts.state.getType().toString(), "PARAMETERS");
    EXPECT_EQ(storedPresetName(), "My Vocal");
    EXPECT_TRUE(logger.lines.isEmpty());

    // Saving again under the same name replaces the file without asking.
    setRaw("input", -2.0f);
    ASSERT_TRUE(manager->savePreset("My Vocal"));
    // Replacing the file adds no second entry.
    EXPECT_EQ(manager->presets.size(), static_cast<size_t>(numFactory + 1));
    EXPECT_TRUE(file.loadFileAsString().contains("<PARAM id=\"input\" value=\"-2"));
}

TEST_F(PresetManagerTest, SavingUnderAFactoryNameKeepsTheFactoryEntryCurrent)
{
    auto manager = makeManager();
    // The file is written, yet the current entry stays the factory row of that name at index 25.
    ASSERT_TRUE(manager->savePreset("Pump (Rev A)"));
    EXPECT_TRUE(folder.presetFolder().getChildFile("Pump (Rev A).velloxpreset").existsAsFile());
    EXPECT_EQ(manager->currentIndex, 25);
    EXPECT_FALSE(manager->isCurrentPresetUser());
}

TEST_F(PresetManagerTest, SaveOfTheCurrentEntryWritesItsOwnFile)
{
    // The name a#b cleans to the base name ab, the same as the second file, so a save that rebuilt
    // the path from the name would overwrite the wrong file.
    const auto own = writeUserFile("a#b", presetXml("PARAMETERS", "", {{"input", "1"}}));
    const auto other = writeUserFile("ab", presetXml("PARAMETERS", "", {{"input", "2"}}));
    const auto otherText = other.loadFileAsString();

    auto manager = makeManager();
    manager->loadPreset(indexOf(*manager, "a#b"));
    setRaw("input", 5.0f);
    ASSERT_TRUE(manager->savePreset(manager->currentName));

    // The other file is untouched, and the current entry's own file took the new value.
    EXPECT_EQ(other.loadFileAsString(), otherText);
    EXPECT_TRUE(own.loadFileAsString().contains("<PARAM id=\"input\" value=\"5"));
    EXPECT_EQ(manager->currentName, "a#b");
}

TEST_F(PresetManagerTest, UnstorableNamesAndFailedWritesChangeNothing)
{
    auto manager = makeManager();
    manager->loadPreset(3);
    published.clear();

    // None of these names yields a base name, so nothing is saved, the current entry stays and no
    // folder is created.
    for (const juce::String name : {"", "   ", "<>?*", "CON", "nul.txt"})
    {
        EXPECT_FALSE(manager->savePreset(name)) << name;
        EXPECT_EQ(manager->currentIndex, 3);
    }
    EXPECT_FALSE(folder.presetFolder().exists());

    // The preset folder cannot be created: a file sits where its parent should be.
    folder.root.getChildFile("TAVIK Audio").replaceWithText("in the way");
    // The save fails because a plain file blocks the directory; the current entry, stored name and
    // published names stay as they were, and exactly one line is logged.
    EXPECT_FALSE(manager->savePreset("Blocked"));
    EXPECT_EQ(manager->currentName, "Vocal Warm Drive (Rev AE)");
    EXPECT_EQ(manager->currentIndex, 3);
    EXPECT_EQ(storedPresetName(), "Vocal Warm Drive (Rev AE)");
    EXPECT_TRUE(published.isEmpty());
    ASSERT_EQ(logger.lines.size(), 1);
    EXPECT_TRUE(logger.lines[0].startsWith("PresetManager: could not save \"Blocked\""));
}

TEST_F(PresetManagerTest, HostileNamesNeverLeaveThePresetFolder)
{
    auto manager = makeManager();
    juce::String cyrillic;
    for (int i = 0; i < 128; ++i)
        cyrillic += juce::String::charToString(static_cast<juce::juce_wchar>(0x0436));

    // Tildes, dot segments, separators, an absolute path and an over-long name all save into the
    // preset folder.
    for (const auto& name :
         juce::StringArray{"~", "~root", "..", "../escape", "/tmp/abs", "..\\win", cyrillic})
    {
        ASSERT_TRUE(manager->savePreset(name)) << name;
        ASSERT_TRUE(manager->isCurrentPresetUser()) << name;
        const auto file = manager->getPresetFile(name);
        EXPECT_EQ(file.getParentDirectory(), folder.presetFolder()) << name;
        EXPECT_TRUE(file.existsAsFile()) << name;
    }
    ASSERT_TRUE(manager->savePreset("~"));
    // The slash is dropped, so the renamed file is ~x inside the folder.
    ASSERT_TRUE(manager->renameCurrentPreset("~/x"));
    // Looked up by hand: getChildFile itself would read "~x" as a home folder.
    EXPECT_TRUE(juce::File(folder.presetFolder().getFullPathName() + "/~x.velloxpreset").existsAsFile());

    // Everything written went into the folder and nowhere else.
    EXPECT_EQ(folder.root.getChildFile("TAVIK Audio")
                  .findChildFiles(juce::File::findFilesAndDirectories, true)
                  .size(),
              2 + folder.presetFolder().getNumberOfChildFiles(juce::File::findFiles, "*"));
    // The data root itself holds only the single entry created beneath it.
    EXPECT_EQ(folder.root.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);
}

TEST_F(PresetManagerTest, RefusedPresetsWriteOneExactLineChangeNoParameterAndStillBecomeCurrent)
{
    // A four-byte marker followed by a 32-bit length; the expected outcome is refusal as malformed
    // content.
    juce::MemoryOutputStream frameWithZeroInLength;
    frameWithZeroInLength.write("VC2!", 4);
    frameWithZeroInLength.writeInt(0x100);

    writeUserFile("Foreign", presetXml("PARAMETERS", "tavikProduct=\"Other Comp\"", {{"input", "9"}}));
    // The product attribute is compared without trimming, so padding spaces make it foreign.
    writeUserFile("Nested Trim", presetXml("PARAMETERS", "tavikProduct=\" Vellox \"", {{"input", "9"}}));
    writeUserFile("Malformed",
                  "<PARAMETERS tavikProduct=\"Vellox\"><PARAM id=\"input\" value=9/></PARAMETERS>");
    writeUserFile("Doctype", "<!DOCTYPE x [<!ENTITY e \"boom\">]><PARAMETERS/>");
    // Pushes the text past 1048576 bytes, the limit the listing test below shows being read to one
    // byte over, so the file is refused.
    writeUserFile("Oversized",
                  presetXml("PARAMETERS", "", {{"input", "9"}}) + juce::String::repeatedString(" ", 1048576));
    writeUserFile("Frame", frameWithZeroInLength.toString());
    writeUserFile("Not Xml", "just some words");

    auto manager = makeManager();
    const struct
    {
        const char* name;
        const char* line; // nullptr when no line is expected
    } cases[] = {
        {"Foreign", "PresetManager: rejected \"Foreign\" -- saved by \"Other Comp\", not \"Vellox\""},
        {"Nested Trim", "PresetManager: rejected \"Nested Trim\" -- saved by \" Vellox \", not \"Vellox\""},
        {"Malformed",
         "PresetManager: rejected \"Malformed\" -- Preset file rejected: malformed or unsafe content."},
        {"Doctype",
         "PresetManager: rejected \"Doctype\" -- Preset file rejected: malformed or unsafe content."},
        {"Oversized",
         "PresetManager: rejected \"Oversized\" -- Preset file rejected: malformed or unsafe content."},
        {"Frame", "PresetManager: rejected \"Frame\" -- Preset file rejected: malformed or unsafe content."},
        {"Not Xml", nullptr},
    };
    for (const auto& c : cases)
    {
        logger.lines.clear();
        published.clear();
        const int index = indexOf(*manager, c.name);
        // User entries sit at or after numFactory, so this also shows each file was listed.
        ASSERT_GE(index, numFactory) << c.name;
        manager->loadPreset(index);

        if (c.line != nullptr)
            EXPECT_EQ(logger.lines, juce::StringArray(c.line)) << c.name;
        else
            EXPECT_TRUE(logger.lines.isEmpty()) << c.name;
        // No file here changes input, which stays at 0, yet each entry still becomes current, is
        // stored and is published once.
        EXPECT_FLOAT_EQ(raw("input"), 0.0f) << c.name;
        EXPECT_EQ(manager->currentIndex, index) << c.name;
        EXPECT_EQ(manager->currentName, c.name);
        EXPECT_EQ(storedPresetName(), c.name);
        EXPECT_EQ(published, juce::StringArray(c.name));
    }
}

TEST_F(PresetManagerTest, LoadedPresetsAreRebuiltFromKnownParametersOnly)
{
    setRaw("bypass", 0.0f);
    setRaw("stereoMode", 1.0f);
    // The root is not PARAMETERS and carries extra attributes and a stored name, and its elements
    // hold unparsable, out-of-range, padded and repeated values, session parameters and an unknown
    // id.
    writeUserFile("Hostile",
                  presetXml("EVIL", "junk=\"&amp;&amp;&amp;\" osMode=\"3\" tavikPresetName=\"Spoof\"",
                            {{"input", "nan"},
                             {"output", "5"},
                             {"output", "-7"},
                             {"mix", "1e9"},
                             {"attack", "0.25 "},
                             {"release", "inf"},
                             {"scHpf", "80Hz"},
                             {"bypass", "1"},
                             {"bypass", "1"},
                             {"stereoMode", "2"},
                             {"unknownParam", "3"}}));
    auto manager = makeManager();
    // Set after construction, so each expected default below shows a value that was replaced
    // rather than left alone.
    setRaw("input", 3.0f);
    setRaw("release", 0.9f);
    setRaw("grLimit", 20.0f);

    manager->loadPreset(indexOf(*manager, "Hostile"));

    EXPECT_TRUE(logger.lines.isEmpty());
    EXPECT_FLOAT_EQ(raw("input"), defaultOf("input"));
    EXPECT_FLOAT_EQ(raw("output"), 5.0f); // the first element of an id counts
    EXPECT_FLOAT_EQ(raw("mix"), 100.0f);  // clamped to the range
    EXPECT_FLOAT_EQ(raw("attack"), 0.25f);
    // inf and 80Hz are not taken as numbers and fall back to the defaults, as nan did for input.
    EXPECT_FLOAT_EQ(raw("release"), defaultOf("release"));
    EXPECT_FLOAT_EQ(raw("scHpf"), defaultOf("scHpf"));
    EXPECT_FLOAT_EQ(raw("grLimit"), defaultOf("grLimit")); // absent from the preset
    // bypass and stereo mode in the file are ignored as session parameters.
    EXPECT_FLOAT_EQ(raw("bypass"), 0.0f);
    EXPECT_FLOAT_EQ(raw("stereoMode"), 1.0f);

    // The rebuilt tree takes neither the file's root name nor its attributes, and the stored name
    // is the entry's name rather than the one inside the file.
    const auto& state = processor.apvts.state;
    EXPECT_EQ(state.getType().toString(), "PARAMETERS");
    EXPECT_FALSE(state.hasProperty("junk"));
    EXPECT_FALSE(state.hasProperty("osMode"));
    EXPECT_EQ(storedPresetName(), "Hostile");
    // Exactly the processor's 50 parameters, with the unknown id dropped.
    EXPECT_EQ(state.getNumChildren(), 50);
    EXPECT_FALSE(state.getChildWithProperty("id", "unknownParam").isValid());

    // The processor still accepts its own saved state afterwards.
    juce::MemoryBlock blob;
    // A round trip through the host state into a new processor shows the rebuilt tree is still one
    // it accepts.
    processor.getStateInformation(blob);
    VelloxProcessor restored;
    restored.setStateInformation(blob.getData(), static_cast<int>(blob.getSize()));
    EXPECT_FLOAT_EQ(restored.apvts.getRawParameterValue("output")->load(), 5.0f);
    EXPECT_EQ(restored.apvts.state.getProperty("tavikPresetName").toString(), "Hostile");
}

TEST_F(PresetManagerTest, FramedAndProductlessPresetsLoad)
{
    const auto xml = presetXml("PARAMETERS", "", {{"input", "4.5"}});
    // Text files cannot hold zero bytes, so a framed preset declares a length without any (larger than
    // the text, which cuts it to the text).
    juce::MemoryOutputStream framed;
    framed.write("VC2!", 4);
    framed.writeInt(0x7f7f7f7f);
    framed << xml;
    writeUserFile("Framed", framed.toString());
    // An empty product attribute is accepted, unlike a wrong or padded one.
    writeUserFile("Plain", presetXml("PARAMETERS", "tavikProduct=\"\"", {{"input", "-4.5"}}));

    auto manager = makeManager();
    manager->loadPreset(indexOf(*manager, "Framed"));
    EXPECT_FLOAT_EQ(raw("input"), 4.5f);
    manager->loadPreset(indexOf(*manager, "Plain"));
    EXPECT_FLOAT_EQ(raw("input"), -4.5f);
    EXPECT_TRUE(logger.lines.isEmpty());
}

TEST_F(PresetManagerTest, ListingSkipsSpecialFilesAndReadsAtMostOneByteOverTheLimit)
{
    folder.presetFolder().createDirectory();
    const auto fifo = folder.presetFolder().getChildFile("Pipe.velloxpreset");
    // A named pipe: opening it for reading would block until a writer appeared, so the listing
    // must skip it.
    ASSERT_EQ(::mkfifo(fifo.getFullPathName().toRawUTF8(), 0600), 0);
    // A link to /dev/zero, which never ends when read.
    ASSERT_TRUE(juce::File("/dev/zero")
                    .createSymbolicLink(folder.presetFolder().getChildFile("Zero.velloxpreset"), false));
    folder.presetFolder().getChildFile("Folder.velloxpreset").createDirectory();
    // A 3 MiB file is listed, but only its first 1048577 bytes are read, one over the limit.
    writeUserFile("Huge", juce::String::repeatedString("x", 3 * 1048576));
    writeUserFile(".Hidden", presetXml("PARAMETERS", "", {}));
    // An empty preset file is still listed, while other.txt lacks the preset extension and is not.
    writeUserFile("Other", "").getSiblingFile("other.txt").replaceWithText("x");

    auto manager = makeManager();
    juce::StringArray names;
    for (const auto& entry : manager->presets)
        if (entry.isUser)
            names.add(entry.name);
    // A case-sensitive sort puts .Hidden first; the pipe, the link and the directory are absent.
    names.sort(false);
    EXPECT_EQ(names, juce::StringArray(".Hidden", "Huge", "Other"));
    EXPECT_EQ(manager->presets[static_cast<size_t>(indexOf(*manager, "Huge"))].content.getNumBytesAsUTF8(),
              1048577u);
}

TEST_F(PresetManagerTest, RenameMovesTheFileAndReplacesAnotherPresetOfThatName)
{
    writeUserFile("First", presetXml("PARAMETERS", "", {{"input", "1"}}));
    writeUserFile("Second", presetXml("PARAMETERS", "", {{"input", "2"}}));
    auto manager = makeManager();

    EXPECT_FALSE(manager->renameCurrentPreset("Anything")); // "Init" is no user preset

    manager->loadPreset(indexOf(*manager, "First"));
    ASSERT_TRUE(manager->renameCurrentPreset("Renamed"));
    EXPECT_FALSE(folder.presetFolder().getChildFile("First.velloxpreset").exists());
    EXPECT_EQ(manager->currentName, "Renamed");
    EXPECT_TRUE(manager->isCurrentPresetUser());
    EXPECT_EQ(storedPresetName(), "Renamed");

    EXPECT_FALSE(manager->renameCurrentPreset("RENAMED")); // differs only in letter case
    EXPECT_FALSE(manager->renameCurrentPreset("  "));
    EXPECT_EQ(manager->currentName, "Renamed");

    // Renaming onto an existing name replaces that file; one file remains, and it holds First's
    // content.
    ASSERT_TRUE(manager->renameCurrentPreset("Second"));
    EXPECT_EQ(folder.presetFolder().getNumberOfChildFiles(juce::File::findFiles), 1);
    EXPECT_TRUE(
        folder.presetFolder().getChildFile("Second.velloxpreset").loadFileAsString().contains("value=\"1\""));
}

TEST_F(PresetManagerTest, FailedRenameLeavesEveryFileAndTheNameAsTheyWere)
{
    const auto source = writeUserFile("Source", presetXml("PARAMETERS", "", {{"input", "1"}}));
    const auto target = writeUserFile("Target", presetXml("PARAMETERS", "", {{"input", "2"}}));
    auto manager = makeManager();
    manager->loadPreset(indexOf(*manager, "Source"));
    published.clear();

    source.deleteFile(); // vanished behind the list's back
    // The rename fails once the source is gone, and the target keeps its content.
    EXPECT_FALSE(manager->renameCurrentPreset("Target"));
    EXPECT_TRUE(target.loadFileAsString().contains("value=\"2\""));
    EXPECT_EQ(manager->currentName, "Source");
    EXPECT_TRUE(published.isEmpty());
}

TEST_F(PresetManagerTest, DeleteRemovesTheFileAndClearsTheName)
{
    const auto file = writeUserFile("Doomed", presetXml("PARAMETERS", "", {}));
    auto manager = makeManager();

    manager->deleteCurrentPreset(); // not a user preset: nothing happens
    EXPECT_TRUE(file.existsAsFile());

    manager->loadPreset(indexOf(*manager, "Doomed"));
    published.clear();
    // Deleting publishes an empty name and drops the entry, leaving only the factory rows.
    manager->deleteCurrentPreset();
    EXPECT_FALSE(file.exists());
    EXPECT_EQ(manager->currentName, "");
    EXPECT_EQ(manager->currentIndex, -1);
    EXPECT_EQ(storedPresetName(), "");
    EXPECT_EQ(published, juce::StringArray(""));
    EXPECT_EQ(manager->presets.size(), static_cast<size_t>(numFactory));
}

TEST_F(PresetManagerTest, SteppingWrapsAndStartsFromTheEndsWithoutACurrentEntry)
{
    writeUserFile("Only User", presetXml("PARAMETERS", "", {}));
    auto manager = makeManager();
    const int count = numFactory + 1;

    // With no current entry, next starts at the first row.
    manager->loadNextPreset();
    EXPECT_EQ(manager->currentIndex, 0);
    // Previous from the first row wraps to the last, the single user entry.
    manager->loadPreviousPreset();
    EXPECT_EQ(manager->currentIndex, count - 1);
    EXPECT_EQ(manager->currentName, "Only User");
    manager->loadNextPreset();
    EXPECT_EQ(manager->currentIndex, 0);

    // Setting the name to Init and refreshing leaves no current entry, so previous starts from the
    // end.
    manager->currentName = "Init";
    manager->refreshPresetList();
    manager->loadPreviousPreset();
    EXPECT_EQ(manager->currentIndex, count - 1);
}

TEST_F(PresetManagerTest, MenuSectionsFollowCategoriesThenUserWithIdsFromOne)
{
    writeUserFile("Zed", presetXml("PARAMETERS", "", {}));
    auto manager = makeManager();
    const auto sections = manager->buildMenuSections();

    juce::StringArray titles;
    for (const auto& section : sections)
        titles.add(section.title);
    EXPECT_EQ(titles, juce::StringArray(
                          {"Vocal", "Drums", "Bass", "Guitar", "Bus", "Master", "FX", "Sidechain", "User"}));
    // Items are (menu id, preset index) pairs with ids one above indices: the first row is (1, 0),
    // the last Sidechain row is (31, 30), and the user entry is (32, 31).
    EXPECT_EQ(sections.front().items.front(), std::make_pair(1, 0));
    EXPECT_EQ(sections[7].items.back(), std::make_pair(31, 30));
    EXPECT_EQ(sections.back().items, (std::vector<std::pair<int, int>>{{32, numFactory}}));
    EXPECT_EQ(manager->menuIdToPreset.size(), static_cast<size_t>(numFactory + 1));
    EXPECT_EQ(manager->menuIdToPreset.at(32), numFactory);
    // The save and reset command ids are pinned at compile time.
    static_assert(presetMenuSave == 9001 && presetMenuResetToInit == 9005);

    folder.presetFolder().getChildFile("Zed.velloxpreset").deleteFile();
    // With no user files left, the User section disappears and only the eight category sections
    // remain.
    manager->refreshPresetList();
    EXPECT_EQ(manager->buildMenuSections().size(), 8u);
}

TEST_F(PresetManagerTest, PresetNameTravelsWithTheHostStateToTheNextManager)
{
    auto manager = makeManager();
    // Index 4 is Modern Vocal; its name travels in the host state, and a new manager finds it
    // again at the same index.
    manager->loadPreset(4);
    juce::MemoryBlock blob;
    processor.getStateInformation(blob);

    VelloxProcessor restored;
    restored.setStateInformation(blob.getData(), static_cast<int>(blob.getSize()));
    PresetManager next(restored.apvts, restored);
    EXPECT_EQ(next.currentName, "Modern Vocal (Rev F)");
    EXPECT_EQ(next.currentIndex, 4);

    // A name without an entry is kept as it is.
    restored.apvts.state.setProperty("tavikPresetName", "Gone Preset", nullptr);
    // A stored name that matches no entry is kept, with no current index.
    PresetManager orphan(restored.apvts, restored);
    EXPECT_EQ(orphan.currentName, "Gone Preset");
    EXPECT_EQ(orphan.currentIndex, -1);
}

TEST_F(PresetManagerTest, HostStateCallsOnAnotherThreadAlwaysSeeAWholeTree)
{
    auto manager = makeManager();
    ASSERT_TRUE(manager->savePreset("Saved"));
    juce::MemoryBlock initial;
    processor.getStateInformation(initial);

    std::atomic<bool> stop{false};
    std::atomic<int> refusedBlobs{0};
    // The host thread repeatedly captures the state, restores it into a fresh processor, counts
    // blobs that come back without a stored name, and then resets the shared processor to the
    // initial state.
    std::thread host(
        [&]
        {
            while (!stop.load())
            {
                juce::MemoryBlock blob;
                processor.getStateInformation(blob);
                VelloxProcessor check;
                check.setStateInformation(blob.getData(), static_cast<int>(blob.getSize()));
                // Every load below sets a name and the initial state carries Saved, so an empty
                // name means a blob was incomplete or refused.
                if (check.apvts.state.getProperty("tavikPresetName").toString().isEmpty())
                    refusedBlobs.fetch_add(1);
                processor.setStateInformation(initial.getData(), static_cast<int>(initial.getSize()));
            }
        });

    // Even steps load factory rows and odd steps load the user entry Saved.
    for (int i = 0; i < 200; ++i)
        manager->loadPreset(i % 2 == 0 ? i % numFactory : numFactory);
    stop.store(true);
    host.join();

    EXPECT_EQ(refusedBlobs.load(), 0);
    // The tree still holds all 50 parameters after the concurrent loads and restores.
    EXPECT_EQ(processor.apvts.state.getNumChildren(), 50);
}
