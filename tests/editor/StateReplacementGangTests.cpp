#include "editor/GangTestSupport.h"
#include "presets/PresetManager.h"
#include "presets/PresetTestSupport.h"

// With the panel open in "Stereo", a whole state arriving from the host or from a preset keeps both
// channels as that state has them; the gang must not copy one onto the other meanwhile.
TEST_F(GangFixture, HostRestoreOfADualSessionKeepsBothChannels)
{
    for (const int savedMode : {1, 2})
    {
        VelloxProcessor saved;
        saved.apvts.getParameter("stereoMode")->setValueNotifyingHost(static_cast<float>(savedMode) / 2.0f);
        for (const auto& [id, value] : {std::pair{"input", 3.0f}, {"inputB", -5.0f}, {"grLimit", 20.0f}})
        {
            auto* p = saved.apvts.getParameter(id);
            p->setValueNotifyingHost(p->convertTo0to1(value));
        }
        juce::MemoryBlock blob;
        saved.getStateInformation(blob);

        setStereoControls(0, false);
        openGang();
        processor.setStateInformation(blob.getData(), static_cast<int>(blob.getSize()));

        EXPECT_FLOAT_EQ(plain("input"), 3.0f) << savedMode;
        EXPECT_FLOAT_EQ(plain("inputB"), -5.0f) << savedMode;
        EXPECT_FLOAT_EQ(plain("grLimit"), 20.0f) << savedMode;
        EXPECT_FLOAT_EQ(plain("grLimitB"), 0.0f) << savedMode;
        EXPECT_FALSE(processor.isReplacingState());
        gang.reset();
    }

    // Once the state is in, the gang works again.
    setStereoControls(0, false);
    openGang();
    setPlain("input", 1.0f);
    EXPECT_FLOAT_EQ(plain("inputB"), 1.0f);
}

TEST_F(GangFixture, UserPresetWithDifferentChannelsLoadsAsSaved)
{
    ScopedApplicationDataFolder folder;
    PresetManager presets(processor.apvts, processor);

    setStereoControls(1, false);
    setPlain("attack", 0.2f);
    setPlain("attackB", 0.9f);
    ASSERT_TRUE(presets.savePreset("Split"));

    setStereoControls(0, false);
    setPlain("attack", 0.5f);
    setPlain("attackB", 0.5f);
    openGang();

    presets.refreshPresetList();
    const auto found = std::find_if(presets.presets.begin(), presets.presets.end(),
                                    [](const auto& entry) { return entry.name == "Split"; });
    ASSERT_NE(found, presets.presets.end());
    presets.loadPreset(static_cast<int>(found - presets.presets.begin()));

    EXPECT_FLOAT_EQ(plain("attack"), 0.2f);
    EXPECT_FLOAT_EQ(plain("attackB"), 0.9f);
    EXPECT_FALSE(processor.isReplacingState());
}
