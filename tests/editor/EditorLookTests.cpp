/*
 * Checks what the editor shows: per-revision colours and ratio labels on each strip, needle and
 * lamp ballistics, power and bypass state on the panel, bank bindings and the preset button text.
 * Rendering uses component snapshots at scale 1. These are compared pixel by pixel with a
 * tolerance of 8 per channel, or sampled for brightness at fixed logical points. Each test sets
 * parameters before calling the fixture's openEditor where the starting state matters. Revision
 * changes show only after a manual timerCallback, and the needle and lamp move only on direct
 * update calls.
 */
#include "editor/EditorTestSupport.h"
#include "gui/ControlTestSupport.h"

#include <algorithm>
#include <cmath>

namespace
{
// Knob and bank colours that the revision cases expect.
const juce::Colour black{0xff000000};
const juce::Colour light{0xffe2e4e8};

juce::Image render(juce::Component& component)
{
    // The snapshot includes child components at scale 1.0, so pixel positions follow the editor's
    // own scaling.
    return component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f);
}

// Pixels whose channels differ by more than a rounding step; size mismatches count every pixel.
int countDifferingPixels(const juce::Image& a, const juce::Image& b)
{
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight())
        return a.getWidth() * a.getHeight();
    int count = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt(x, y), q = b.getPixelAt(x, y);
            const int d = std::max({std::abs(p.getRed() - q.getRed()), std::abs(p.getGreen() - q.getGreen()),
                                    std::abs(p.getBlue() - q.getBlue())});
            // Only the largest of the three colour channel differences matters, and alpha is
            // ignored; up to 8 steps absorbs rounding in antialiased drawing.
            count += d > 8 ? 1 : 0;
        }
    return count;
}

float brightness(const juce::Image& image, int x, int y)
{
    // The brightness of a juce Colour lies between 0 and 1.
    return image.getPixelAt(x, y).getBrightness();
}
} // namespace

TEST_F(EditorFixture, RevisionLookSetsKnobAndBankColoursAndRatioLabels)
{
    struct LookCase
    {
        int revision;
        juce::Colour knobColour, bankColour;
        juce::StringArray ratioLabels;
    };
    const juce::StringArray standard{"ALL", "20", "12", "8", "4"};
    // Revisions 0 to 4. Only revision 1 relabels the ratio bank, with "2" in place of "12".
    // Revisions 0 and 4 draw knobs in black, and only revision 4 draws the banks in black.
    const LookCase cases[] = {{0, black, light, standard},
                              {1, light, light, {"ALL", "20", "8", "4", "2"}},
                              {2, light, light, standard},
                              {3, light, light, standard},
                              {4, black, black, standard}};

    auto& e = openEditor();
    // Ratio index 2 is set once before the cases and checked unchanged after all of them.
    setRaw("ratio", 2.0f);
    for (const auto& c : cases)
    {
        setRaw("revision", static_cast<float>(c.revision));
        // The editor takes up a new revision only on its timer tick.
        e.timerCallback();
        ASSERT_EQ(e.getShownRevision(), c.revision);
        for (int s = 0; s < 2; ++s)
        {
            for (auto* knob : e.getStrip(s).knobs())
            {
                EXPECT_EQ(knob->labelColour, c.knobColour) << c.revision;
                EXPECT_EQ(knob->tickColour, c.knobColour) << c.revision;
                EXPECT_EQ(knob->endLabelColour, c.knobColour) << c.revision;
                EXPECT_EQ(knob->valueTextColour, c.knobColour) << c.revision;
            }
            EXPECT_EQ(e.getStrip(s).ratioBank->textColour, c.bankColour) << c.revision;
            EXPECT_EQ(e.getStrip(s).revisionBank->textColour, c.bankColour) << c.revision;

            // The bank draws exactly what a bank built with the expected labels draws.
            auto& bank = *e.getStrip(s).ratioBank;
            const auto referenceWith = [&](const juce::StringArray& labels)
            {
                // The reference bank maps its labels to the values 4 down to 0 and reports the
                // shown bank's current value, so the same button is highlighted. Its click handler
                // does nothing.
                VelloxButtonBank reference(
                    labels, {4, 3, 2, 1, 0}, [value = bank.getCurrentValue()] { return value; }, [](int) {},
                    -1, false);
                reference.setCaption("RATIO");
                reference.textColour = c.bankColour;
                reference.setBounds(bank.getLocalBounds());
                return render(reference);
            };
            const auto shown = render(bank);
            EXPECT_EQ(countDifferingPixels(shown, referenceWith(c.ratioLabels)), 0) << c.revision;
            if (c.ratioLabels != standard)
            {
                // For the relabelled revision, the standard labels must differ by more than 20
                // pixels, so the zero-difference check above cannot pass by accident.
                EXPECT_GT(countDifferingPixels(shown, referenceWith(standard)), 20) << c.revision;
            }
        }
        // Both panel images of every revision, with each value of the second argument, must load.
        EXPECT_TRUE(e.getPanelImage(c.revision, false).isValid());
        EXPECT_TRUE(e.getPanelImage(c.revision, true).isValid());
    }
    // Relabelling never touches the ratio choice.
    EXPECT_EQ(dynamic_cast<juce::AudioParameterChoice*>(processor.apvts.getParameter("ratio"))->getIndex(),
              2);
    // The trims keep their own colours.
    EXPECT_EQ(e.getTrimKnob(0)->labelColour, light);
}

TEST_F(EditorFixture, NeedleEasesTowardsTheReductionThenSettlesWithoutRepaints)
{
    auto& e = openEditor();
    auto& meter = *e.getStrip(0).vu;
    // The needle moves 11 % of the remaining distance each tick.
    ASSERT_FLOAT_EQ(meter.smoothingCoefficient, 0.11f);
    ASSERT_TRUE(meter.skipUnchangedRepaints);

    processor.meters[0].grDb = 6.0f;
    e.updateVuMeter(meter, 0);
    // From 0 towards 6 dB: 0 + 6 * 0.11 = 0.66.
    EXPECT_NEAR(meter.shownDb, 0.66f, 1e-5f);
    e.updateVuMeter(meter, 0);
    // The second step: 0.66 + 5.34 * 0.11 = 1.2474.
    EXPECT_NEAR(meter.shownDb, 0.66f + (6.0f - 0.66f) * 0.11f, 1e-5f);
    EXPECT_FLOAT_EQ(meter.targetDb, 6.0f);

    int ticks = 2;
    // Capped at 500 ticks. The test expects the needle to land exactly on 6.0, which a pure
    // proportional approach would not reach.
    while (meter.shownDb != 6.0f && ticks < 500)
    {
        e.updateVuMeter(meter, 0);
        ++ticks;
    }
    EXPECT_FLOAT_EQ(meter.shownDb, 6.0f);
    EXPECT_LT(ticks, 500);

    // Once settled the key stays: nothing more to repaint.
    const auto key = meter.lastNeedleKey;
    for (int i = 0; i < 5; ++i)
        e.updateVuMeter(meter, 0);
    EXPECT_EQ(meter.lastNeedleKey, key);
    // settleTicks counts updates without change, so after five more of them it is at least 2.
    EXPECT_GE(meter.settleTicks, 2);

    // Readings that mean no reduction send the needle home.
    for (float reading : {std::nanf(""), INFINITY, 0.0005f})
    {
        // NaN, infinity and 0.0005 dB each target 0, as sanitiseGainReduction maps them.
        processor.meters[0].grDb = reading;
        e.updateVuMeter(meter, 0);
        EXPECT_FLOAT_EQ(meter.targetDb, 0.0f) << reading;
    }

    // The meter is always put back into gain-reduction mode.
    meter.levelMode = true;
    meter.modeLabel = "VU";
    e.updateVuMeter(meter, 0);
    EXPECT_FALSE(meter.levelMode);
    EXPECT_EQ(meter.modeLabel, "GR");
}

TEST_F(EditorFixture, GrLimitLampFollowsTheCeilingReduction)
{
    auto& e = openEditor();
    auto& strip = e.getStrip(0);
    processor.meters[0].grLimitDb = 3.0f;
    e.updateGrLimitLamp(strip, 0);
    // 3 dB over the 6 dB span gives 0.5, and the lamp lights at once rather than easing.
    EXPECT_FLOAT_EQ(strip.grLimitLamp->targetLevel, 0.5f);
    EXPECT_FLOAT_EQ(strip.grLimitLamp->shownLevel, 0.5f);

    processor.meters[0].grLimitDb = 0.0f;
    e.updateGrLimitLamp(strip, 0);
    // The fade is 12 % per tick: 0.5 * 0.88 = 0.44.
    EXPECT_NEAR(strip.grLimitLamp->shownLevel, 0.44f, 1e-6f);
    for (int i = 0; i < 60; ++i)
        e.updateGrLimitLamp(strip, 0);
    // Sixty more ticks go past the 44 that bring 0.5 under the 0.002 cutoff, so the level snaps to
    // 0.
    EXPECT_FLOAT_EQ(strip.grLimitLamp->shownLevel, 0.0f);
}

TEST_F(EditorFixture, PowerSwitchWritesBypassAsCompleteGesturesAndThePanelFollows)
{
    auto& e = openEditor();
    control_test::HostGestureLog log(processor);
    auto* bypass = processor.apvts.getParameter("bypass");

    const auto expectPanel = [&](bool on)
    {
        EXPECT_EQ(e.isPowered(), on);
        EXPECT_EQ(e.getPowerToggle().isOn, on);
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(e.getPowerLamp(i)->level, on ? 1.0f : 0.0f);
        EXPECT_EQ(e.getDisplay()->active, on);
        EXPECT_EQ(e.getBarMeters()->active, on);
        EXPECT_EQ(e.getStrip(0).vu->lit, on);
        EXPECT_EQ(e.getStrip(1).vu->lit, on);
    };

    expectPanel(true);
    e.getPowerToggle().onClick();
    EXPECT_FLOAT_EQ(bypass->getValue(), 1.0f);
    // Each click logs the same three-event sequence, one whole gesture.
    EXPECT_EQ(log.events, "bse");
    expectPanel(false);

    e.getPowerToggle().onClick();
    EXPECT_FLOAT_EQ(bypass->getValue(), 0.0f);
    EXPECT_EQ(log.events, "bsebse");
    expectPanel(true);

    // Host automation reaches the panel through the attachment too.
    bypass->setValueNotifyingHost(1.0f);
    // No timer tick is needed; the panel follows the parameter at once.
    expectPanel(false);
}

TEST_F(EditorFixture, EditorOpenedWhileBypassedShowsThePanelOff)
{
    setRaw("bypass", 1.0f);
    auto& e = openEditor();
    EXPECT_FALSE(e.isPowered());
    EXPECT_FALSE(e.getPowerToggle().isOn);
    EXPECT_FLOAT_EQ(e.getPowerLamp(0)->level, 0.0f);
    EXPECT_FALSE(e.getDisplay()->active);
    EXPECT_FALSE(e.getBarMeters()->active);
    EXPECT_FALSE(e.getStrip(0).vu->lit);
}

TEST_F(EditorFixture, BypassDimsOnlyTheStripArea)
{
    // This is set before the editor is built, so the panel is laid out with one meter channel.
    processor.numMeterChannels = 1;
    auto& e = openEditor();
    const auto on = render(e);
    e.getPowerToggle().onClick();
    const auto off = render(e);

    // At 100 % one logical unit is 1.25 pixels. A point inside the strip area darkens; the header and
    // the right column stay as they were.
    const auto px = [](int logical)
    {
        // For example, logical 40 becomes 50 pixels and 75 becomes 94 (93.75 rounded).
        return juce::roundToInt(logical * 1.25f);
    };
    // The strip point must lose more than 0.05 of brightness.
    EXPECT_LT(brightness(off, px(40), px(75)), brightness(on, px(40), px(75)) - 0.05f);
    EXPECT_EQ(off.getPixelAt(px(100), px(20)), on.getPixelAt(px(100), px(20)));
    EXPECT_EQ(off.getPixelAt(px(440), px(80)), on.getPixelAt(px(440), px(80)));
}

TEST_F(EditorFixture, BanksBindToTheirChannelsAndTheGlobalRevision)
{
    // In "Dual Mono" the gang leaves channel B's bank alone.
    setRaw("stereoMode", 1.0f);
    auto& e = openEditor();
    control_test::HostGestureLog log(processor);
    auto* ratioB = dynamic_cast<juce::AudioParameterChoice*>(processor.apvts.getParameter("ratioB"));
    auto* revision = dynamic_cast<juce::AudioParameterChoice*>(processor.apvts.getParameter("revision"));

    // A click on the top row of strip B's ratio bank selects "All" on channel B only.
    auto& bankB = *e.getStrip(1).ratioBank;
    // This is 2 units below the top of row 0, so the click lands inside the first row. The
    // expected index 4 is the top button's value.
    const auto top = bankB.computeLayout().rowY(0) + 2.0f;
    bankB.mouseDown(control_test::mouseEventAt(bankB, {10.0f, top}, {10.0f, top}));
    EXPECT_EQ(ratioB->getIndex(), 4);
    EXPECT_EQ(log.events, "bse");

    // Clicking the selected button again still sends a complete gesture.
    bankB.mouseDown(control_test::mouseEventAt(bankB, {10.0f, top}, {10.0f, top}));
    // The same spot is clicked again, on a button that is already selected.
    EXPECT_EQ(log.events, "bsebse");

    // Either strip's revision bank sets the one global revision; both show it after a tick.
    auto& revisionA = *e.getStrip(0).revisionBank;
    // Row 1 holds revision 1.
    const auto row = revisionA.computeLayout().rowY(1) + 2.0f;
    revisionA.mouseDown(control_test::mouseEventAt(revisionA, {30.0f, row}, {30.0f, row}));
    EXPECT_EQ(revision->getIndex(), 1);
    e.timerCallback();
    EXPECT_EQ(e.getStrip(1).revisionBank->getCurrentValue(), 1);
    EXPECT_EQ(e.getStrip(0).driveKnob->getNormalisedValue(), e.getStrip(1).driveKnob->getNormalisedValue());
}

TEST_F(EditorFixture, PresetButtonShowsTheCurrentPresetFromTheStart)
{
    auto& e = openEditor();
    // The name is set in the constructor, before any timer tick.
    EXPECT_EQ(e.getPresetButton().getButtonText(), e.getPresetManager()->currentName);
    // An empty name shows the placeholder text.
    e.updatePresetButtonText({});
    EXPECT_EQ(e.getPresetButton().getButtonText(), "(no preset)");
}
