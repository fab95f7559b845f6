#pragma once

#include "gui/DetentedKnob.h"
#include "gui/GlimmoVU.h"
#include "gui/GrLimitLamp.h"
#include "gui/VelloxButtonBank.h"

#include <array>
#include <memory>

// The components of one channel strip. Fields are destroyed last first, so the lamp goes before the
// knobs, the banks and finally the meter.
struct ChannelStrip
{
    std::unique_ptr<GlimmoVU> vu;
    std::unique_ptr<VelloxButtonBank> ratioBank;
    std::unique_ptr<VelloxButtonBank> revisionBank;
    std::unique_ptr<DetentedKnob> inputKnob;
    std::unique_ptr<DetentedKnob> outputKnob;
    std::unique_ptr<DetentedKnob> attackKnob;
    std::unique_ptr<DetentedKnob> releaseKnob;
    std::unique_ptr<DetentedKnob> mixKnob;
    std::unique_ptr<DetentedKnob> scHpfKnob;
    std::unique_ptr<DetentedKnob> grLimitKnob;
    std::unique_ptr<DetentedKnob> driveKnob;
    std::unique_ptr<GrLimitLamp> grLimitLamp;

    ChannelStrip() = default;
    ChannelStrip(ChannelStrip&&) = default;
    ChannelStrip& operator=(ChannelStrip&&) = default;
    ChannelStrip(const ChannelStrip&) = delete;
    ChannelStrip& operator=(const ChannelStrip&) = delete;

    // The eight knobs in the order input, output, attack, release, mix, scHpf, grLimit, drive; entries
    // may be null.
    std::array<DetentedKnob*, 8> knobs() const
    {
        return {inputKnob.get(), outputKnob.get(), attackKnob.get(),  releaseKnob.get(),
                mixKnob.get(),   scHpfKnob.get(),  grLimitKnob.get(), driveKnob.get()};
    }

    void setVisible(bool shouldBeVisible)
    {
        const auto show = [shouldBeVisible](juce::Component* c)
        {
            if (c != nullptr)
                c->setVisible(shouldBeVisible);
        };
        show(vu.get());
        show(ratioBank.get());
        show(revisionBank.get());
        for (auto* knob : knobs())
            show(knob);
        show(grLimitLamp.get());
    }
};
