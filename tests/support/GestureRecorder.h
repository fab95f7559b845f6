#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <mutex>
#include <vector>

// Listens to a processor as the host's wrapper does and records what the host is told: gesture begins
// and ends ("begin input", "end inputB"), value changes and latency reports. Callable from any thread.
class GestureRecorder : public juce::AudioProcessorListener
{
public:
    explicit GestureRecorder(juce::AudioProcessor& processorToWatch) : processor(processorToWatch)
    {
        processor.addListener(this);
    }
    ~GestureRecorder() override { processor.removeListener(this); }

    // Gesture begins and ends only, in the order the host saw them.
    std::vector<juce::String> gestures() const
    {
        const std::lock_guard<std::mutex> lock(mutex);
        return gestureEvents;
    }

    // Identifiers of every value change the host saw, in order.
    std::vector<juce::String> valueChanges() const
    {
        const std::lock_guard<std::mutex> lock(mutex);
        return changedIds;
    }

    int latencyReports() const
    {
        const std::lock_guard<std::mutex> lock(mutex);
        return latencyChanges;
    }

    void clear()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        gestureEvents.clear();
        changedIds.clear();
        latencyChanges = 0;
    }

    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float) override
    {
        const std::lock_guard<std::mutex> lock(mutex);
        changedIds.push_back(idOf(index));
    }

    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails& details) override
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (details.latencyChanged)
            ++latencyChanges;
    }

    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index) override
    {
        const std::lock_guard<std::mutex> lock(mutex);
        gestureEvents.push_back("begin " + idOf(index));
    }

    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index) override
    {
        const std::lock_guard<std::mutex> lock(mutex);
        gestureEvents.push_back("end " + idOf(index));
    }

private:
    juce::String idOf(int index) const
    {
        if (auto* withId =
                dynamic_cast<juce::AudioProcessorParameterWithID*>(processor.getParameters()[index]))
            return withId->paramID;
        return "#" + juce::String(index);
    }

    juce::AudioProcessor& processor;
    mutable std::mutex mutex;
    std::vector<juce::String> gestureEvents, changedIds;
    int latencyChanges = 0;
};

// Every parameter's gestures strictly alternate begin/end and none is left open.
inline bool gesturesAreBalanced(const std::vector<juce::String>& gestures)
{
    juce::StringArray open;
    for (const auto& event : gestures)
    {
        const auto id = event.fromFirstOccurrenceOf(" ", false, false);
        if (event.startsWith("begin "))
        {
            if (open.contains(id))
                return false;
            open.add(id);
        }
        else
        {
            if (!open.contains(id))
                return false;
            open.removeString(id);
        }
    }
    return open.isEmpty();
}
