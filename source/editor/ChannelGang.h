#pragma once

#include "editor/PerThreadFlag.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

class VelloxProcessor;

// The eight per-channel identifiers kept equal to their "B" twins while the channels are linked, in
// slot order; a twin is the identifier followed by "B".
juce::StringArray getGangedParameterIds();

// Keeps channel B's eight ganged parameters equal to channel A's while the stereo mode is linked, in both
// directions, and lets the host see a gesture on the twin whenever the user's gesture runs on one of them.
// Lives as long as the editor: it registers its listeners on construction and, when destroyed, removes
// them and ends every gesture it still holds open for the host.
//
// Values are mirrored on whatever thread changed them; gestures are opened and ended only on the message
// thread. Changes made while the processor replaces its whole state (host restore, preset load) are not
// mirrored: they arrive as that state has them.
class ChannelGang : private juce::AudioProcessorValueTreeState::Listener
{
public:
    static constexpr int numSlots = 16;

    // Forwards the gestures of one ganged parameter to the gang; values it leaves to the tree listener.
    class GangGestureTap : public juce::AudioProcessorParameter::Listener
    {
    public:
        explicit GangGestureTap(ChannelGang& ownerGang) : gang(&ownerGang) {}
        void parameterValueChanged(int, float) override {}
        void parameterGestureChanged(int parameterIndex, bool gestureIsStarting) override;

    private:
        ChannelGang* gang;
    };

    explicit ChannelGang(VelloxProcessor& processorToGang);
    ~ChannelGang() override;

    // The slot 0..15 of a parameter identifier (slot i + 8 is the twin of slot i), or -1.
    int findGangSlot(const juce::String& parameterId) const;
    void beginGangGesture(int slot);
    void endGangGesture(int slot);
    void endAllGangGestures();
    // The gesture protocol: a user gesture on one twin opens (in a linked mode) and ends (in every mode)
    // the gang's gesture on the other. Gestures reported off the message thread are ignored.
    void handleGangGesture(int parameterIndex, bool gestureIsStarting);
    // The value mirror; runs on whichever thread changed the parameter.
    void parameterChanged(const juce::String& parameterId, float newValue) override;
    // Sets every twin whose normalised value differs from channel A's by 1e-6 or more to channel A's value,
    // as a complete gesture the host sees, or inside a gesture already running on the twin.
    void copyChannelAToB();

    juce::RangedAudioParameter* getGangParameter(int slot) const;
    bool isUserGestureActive(int slot) const;
    bool isGangGestureOpen(int slot) const;

private:
    static int partnerSlot(int slot)
    {
        return slot < numSlots / 2 ? slot + numSlots / 2 : slot - numSlots / 2;
    }
    static bool isValidSlot(int slot) { return slot >= 0 && slot < numSlots; }
    void callGestureSuppressed(juce::RangedAudioParameter& parameter, bool begin);

    VelloxProcessor& processor;
    GangGestureTap gangTap{*this};
    std::array<juce::RangedAudioParameter*, numSlots> gangParameters{};
    std::array<std::atomic<bool>, numSlots> userGestureActive{};
    std::array<std::atomic<bool>, numSlots> gangGestureOpen{};
    // Set while one thread mirrors a twin pair. The parameter tree calls listeners under each parameter's
    // own lock, so two threads mirroring a pair in opposite directions would each hold one twin's lock and
    // wait for the other's; a thread that finds the pair busy leaves it to the one already mirroring.
    std::array<std::atomic<bool>, numSlots / 2> pairBusy{};
    // Set while the gang begins or ends a gesture itself, so that its own tap ignores the call.
    bool gangSuppress = false;
    // Set on a thread while the gang writes a twin there, so that the twin's change does not mirror back;
    // per thread, so that a mirror running on another thread at the same time is not lost.
    PerThreadFlag isMirroring;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChannelGang)
};
