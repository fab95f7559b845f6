#pragma once

#include "gui/FilmstripCache.h"
#include "processor/ChannelMeters.h"
#include "processor/ChannelParameters.h"
#include "processor/ChannelState.h"
#include "processor/ParameterLayout.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

class VelloxVST3Extensions;

// JUCE's VST3 wrapper finds client extensions by casting the processor to juce::VST3ClientExtensions,
// so the processor derives from it and forwards the queries to the extension object it owns.
class VelloxProcessor : public juce::AudioProcessor, public juce::VST3ClientExtensions
{
public:
    VelloxProcessor();
    ~VelloxProcessor() override;

    // Page-table file name that an AAX host looks up.
    juce::String getPageFileName() const;
    const juce::String getName() const override;

    void prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    using juce::AudioProcessor::processBlock;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    juce::AudioProcessorParameter* getBypassParameter() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram(int index) override;
    const juce::String getProgramName(int index) override;
    void changeProgramName(int index, const juce::String& newName) override;

    void getStateInformation(juce::MemoryBlock& destData) override;
    void setStateInformation(const void* data, int sizeInBytes) override;

    juce::VST3ClientExtensions* getVST3ClientExtensions();
    int32_t queryIAudioProcessor(const Steinberg::TUID iid, void** obj) override;
    int32_t queryIEditController(const Steinberg::TUID iid, void** obj) override;

    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;

    // Stereo mode index 0 "Stereo", 1 "Dual Mono", 2 "M/S" from the raw "stereoMode" value.
    int getStereoMode() const;
    // True when channel B runs on its own "B" parameters (Dual Mono or M/S).
    bool isDualChannelMode() const;

    static constexpr int analyserSize = 4096;

    // ---- Shared with the editor, the GUI components and the presets ----
    juce::AudioProcessorValueTreeState apvts;
    // Keeps decoded images alive between editors of this processor.
    std::shared_ptr<FilmstripCacheImpl> filmstripCache;
    // Guards every copy and replacement of apvts.state and the preset name kept on its root: the host
    // saves and restores the state on a thread of its choice while the presets run on the message thread,
    // and the tree's own lock is not reachable from outside.
    juce::CriticalSection stateLock;
    // Above zero while a host restore or a preset load replaces the tree (ScopedStateReplacement): the
    // values then arrive as the new state has them, and the editor's A/B gang must not mirror them.
    std::atomic<int> stateReplacementCount{0};
    bool isReplacingState() const { return stateReplacementCount.load() > 0; }

    std::atomic<int> numMeterChannels{2};
    ChannelMeters meters[2];

    // Filtered detector signal of channels A and B. The audio thread writes the rings and then stores
    // analyserWriteIndex once per block; the display copies them without a lock, so the samples are
    // relaxed atomics: a copy may join two blocks but never reads a torn value.
    std::atomic<bool> analyserEnabled{false};
    std::atomic<int> analyserWriteIndex{0};
    std::array<std::atomic<float>, analyserSize> analyserBuffers[2]{};
    std::atomic<bool> sidechainListen{false};

    std::shared_ptr<std::atomic<float>> gainReductionShared;

    ChannelState channelA, channelB;
    // Where each block's parameter snapshot reads channel A's and channel B's values.
    ChannelParameterSources parameterSourcesA, parameterSourcesB;
    // The global parameters every block reads, resolved once, since a lookup by identifier searches a map.
    struct GlobalParameterSources
    {
        const std::atomic<float>*bypass = nullptr, *stereoMode = nullptr, *summedSidechain = nullptr,
              *sidechainSource = nullptr, *inputTrim = nullptr, *outputTrim = nullptr, *lookMode = nullptr;
    } globalSources;

    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> inputTrimGain{1.0f};
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> outputTrimGain{1.0f};

    juce::AudioBuffer<float> bypassDelayBuffer, inputCopy;
    // Written by updateLatency on any thread, read once per block by the bypass crossfade.
    std::atomic<int> bypassDelayTarget{0};
    int bypassChannels = 2;
    int bypassWriteIndex = 0;
    float bypassFade = 0.0f;
    float bypassFadeStep = 0.001f;
    int bypassDelayCurrent = 0;
    bool bypassDelayPrimed = false;

    double sampleRate = 48000.0;

    std::vector<float> detectorDelayLines[2], mainDelayLines[2];
    int delayLength = 0, delayMask = 0, delayWriteIndex = 0;
    // The look-ahead enters the reported latency, which the message and state threads also compute.
    std::atomic<int> lookAheadSamples{0};
    int lookBehindSamples = 0;

    bool dualWasActive = false;

    std::unique_ptr<juce::dsp::Oversampling<float>> mainOversamplers[3], dryOversamplers[3];
    juce::AudioBuffer<float> dryBuffer;
    int maxBlockSize = 512;

    int osSwitchState = 0; // 0 idle, 1 fading out, 2 fading in
    float osSwitchGain = 1.0f;
    int activeOsIndex = 0, pendingOsIndex = 0;
    bool osFadeOutDone = false;

    // Settings stored in the plug-in state; written by exchange on the message or state thread.
    std::atomic<int> osMode{1};
    std::atomic<int> osOffline{0};
    std::atomic<int> uiScale{100};
    std::atomic<int> detOs{0};

    int activeDetOs = 0, pendingDetOs = 0;
    double envelopeRate = 0.0, oversampledFilterRate = 0.0;
    bool detectorWasOversampled = false;
    std::unique_ptr<juce::dsp::Oversampling<float>> detectorOversamplers[3];
    juce::AudioBuffer<float> detectorBuffer;

    juce::AudioParameterFloat* grMeterParameter = nullptr;
    float lastHostGr = -1.0f;

    std::unique_ptr<VelloxVST3Extensions> vst3Extensions;

    // Preparation, look and latency.
    static std::unique_ptr<juce::dsp::Oversampling<float>> createOversampler(size_t numChannels,
                                                                             int numStages);
    // The oversampling index the settings ask for: 0 is 1x, 1..3 are 2x, 4x, 8x.
    int targetOsIndex() const;
    void updateLookDelays();
    // Safe on any thread: the audio thread (look-mode change), the message thread (oversampling
    // menus) and the host's state thread. Never blocks.
    void updateLatency();

private:
    static BusesProperties makeBuses();

    struct BlockContext;
    void growForBlock(int numSamples);
    void runInputStage(juce::AudioBuffer<float>& main, BlockContext& block);
    void runBlockStartLogic(BlockContext& block);
    void designChannelFilters(BlockContext& block);
    void runDetectorAndGain(juce::AudioBuffer<float>& main, BlockContext& block);
    void runSaturation(juce::AudioBuffer<float>& main, BlockContext& block);
    void runOutputStage(juce::AudioBuffer<float>& main, BlockContext& block);
    // The output trim times the oversampling-switch fade for the next count samples.
    void fillOutputGains(float* gains, int count);
    void publishMeters(const BlockContext& block);
    void applyBypassCrossfade(juce::AudioBuffer<float>& main, const BlockContext& block);
    void publishLatency();

    // Latencies of the main oversamplers, cached when they are built, so that updateLatency on
    // another thread never touches an oversampler that prepareToPlay may be replacing.
    std::atomic<float> mainOversamplerLatency[3]{};
    // Whoever holds the latency lock publishes; a caller that finds it taken leaves a request that
    // the holder picks up before it lets go, so no thread ever waits and no update is lost.
    std::atomic<bool> latencyUpdateRequested{false};
    std::atomic<bool> latencyPublishing{false};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VelloxProcessor)
};
