/*
 * Checks how the editor is wired to the processor. Opening it in linked mode copies channel A onto
 * B, and restoring a dual session leaves both channels as saved. Stereo menu choices relabel the
 * mode button, and option menu choices change oversampling, latency and UI scale.
 */
#include "editor/EditorTestSupport.h"
#include "support/GestureRecorder.h"

namespace
{
class EditorWiringTest : public EditorFixture
{
protected:
    // Reads the parameter's raw plain value, not its normalised one.
    float plain(const juce::String& id) { return processor.apvts.getRawParameterValue(id)->load(); }

    // Records the processor's gestures and latency reports for the whole case.
    GestureRecorder recorder{processor};
};
} // namespace

TEST_F(EditorWiringTest, OpeningLinkedCopiesChannelAOntoBAsCompleteGestures)
{
    // The host automated "mix" only while the panel was closed.
    setRaw("mix", 35.0f);
    // Opening in linked mode copies "mix" onto "mixB" as one complete gesture.
    openEditor();
    EXPECT_EQ(recorder.gestures(), (std::vector<juce::String>{"begin mixB", "end mixB"}));
    EXPECT_FLOAT_EQ(plain("mixB"), 35.0f);

    // In a dual mode the channels stay as they are.
    editor.reset();
    // stereoMode 2 is a dual mode ("Mid-Side"), so reopening copies nothing and "mixB" keeps 35.
    setRaw("stereoMode", 2.0f);
    setRaw("mix", 60.0f);
    recorder.clear();
    openEditor();
    EXPECT_TRUE(recorder.gestures().empty());
    EXPECT_FLOAT_EQ(plain("mixB"), 35.0f);
}

TEST_F(EditorWiringTest, RestoringADualSessionWithThePanelOpenKeepsBothChannels)
{
    // The blob comes from a second processor set to "Dual Mono" with its two inputs at different
    // values.
    VelloxProcessor saved;
    for (const auto& [id, value] : {std::pair{"stereoMode", 1.0f}, {"input", 3.0f}, {"inputB", -5.0f}})
    {
        auto* p = saved.apvts.getParameter(id);
        p->setValueNotifyingHost(p->convertTo0to1(value));
    }
    juce::MemoryBlock blob;
    saved.getStateInformation(blob);

    auto& e = openEditor();
    ASSERT_EQ(e.getStereoSelection(), 0);
    // Restoring while the gang is open in linked mode must not copy or mirror "input" onto
    // "inputB".
    processor.setStateInformation(blob.getData(), static_cast<int>(blob.getSize()));

    EXPECT_FLOAT_EQ(plain("input"), 3.0f);
    EXPECT_FLOAT_EQ(plain("inputB"), -5.0f);
    // The mode button's label follows the stereo state only at the editor's next tick.
    e.timerCallback();
    EXPECT_EQ(e.getModeButton().getButtonText(), "Dual Mono");
}

TEST_F(EditorWiringTest, StereoSelectionRelabelsTheModeButtonAndClosingEndsTheGangsGesture)
{
    auto& e = openEditor();
    // Menu item ids are the selection plus one: item 4 chooses selection 3, and item 0, a
    // dismissed menu, changes nothing.
    e.stereoMenuItemChosen(4);
    EXPECT_EQ(e.getStereoSelection(), 3);
    EXPECT_EQ(e.getModeButton().getButtonText(), "Mid-Side");
    e.stereoMenuItemChosen(0); // dismissed
    EXPECT_EQ(e.getStereoSelection(), 3);

    e.stereoMenuItemChosen(1);
    EXPECT_EQ(e.getModeButton().getButtonText(), "Stereo");
    recorder.clear();
    auto* input = processor.apvts.getParameter("input");
    input->beginChangeGesture();
    input->setValueNotifyingHost(0.7f);
    // Closing the editor mid-gesture ends the gang's "inputB" gesture before the user's own
    // gesture ends.
    editor.reset();
    input->endChangeGesture();
    EXPECT_EQ(recorder.gestures(),
              (std::vector<juce::String>{"begin inputB", "begin input", "end inputB", "end input"}));
}

TEST_F(EditorWiringTest, OversamplingChoiceReportsTheNewLatencyAndUiScaleResizes)
{
    processor.prepareToPlay(48000.0, 512);
    auto& e = openEditor();
    processor.osMode = 0;
    processor.updateLatency();
    const auto latencyAt1x = processor.getLatencySamples();
    recorder.clear();

    // Item 103 sets osMode 3, which raises the latency and reports it to the host exactly once.
    e.optionsMenuItemChosen(103);
    EXPECT_EQ(processor.osMode.load(), 3);
    EXPECT_GT(processor.getLatencySamples(), latencyAt1x);
    EXPECT_EQ(recorder.latencyReports(), 1);

    // The detector's oversampling leaves the latency alone.
    const auto latencyAt8x = processor.getLatencySamples();
    // Item 741 sets detOs 1 and the latency is unchanged, so the report count stays at one.
    e.optionsMenuItemChosen(741);
    EXPECT_EQ(processor.detOs.load(), 1);
    EXPECT_EQ(processor.getLatencySamples(), latencyAt8x);
    EXPECT_EQ(recorder.latencyReports(), 1);

    // Rendering offline at "Same as Realtime" keeps the real-time factor; a factor of its own replaces it.
    processor.setNonRealtime(true);
    e.optionsMenuItemChosen(201);
    EXPECT_EQ(processor.osOffline.load(), 1);
    EXPECT_EQ(processor.getLatencySamples(), latencyAt1x);
    processor.setNonRealtime(false);

    const auto width = e.getWidth();
    // Item 450 sets uiScale 150, a factor of 150 × 1.25 / 100 = 1.875. The width is the unscaled
    // editor width times that factor, and the height is 584 × 1.875 = 1095.
    e.optionsMenuItemChosen(450);
    EXPECT_EQ(processor.uiScale.load(), 150);
    EXPECT_EQ(e.getWidth(), juce::roundToInt(static_cast<float>(e.getEditorWidth()) * 1.875f));
    EXPECT_EQ(e.getHeight(), juce::roundToInt(584.0f * 1.875f));
    EXPECT_NE(e.getWidth(), width);
}
