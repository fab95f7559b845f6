#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <pluginterfaces/base/funknown.h>
#include <pslextensions/ipslgainreduction.h>

#include <atomic>
#include <memory>

// Answers the component's query for the PreSonus gain-reduction interface with a new reporter.
class VelloxVST3Extensions : public juce::VST3ClientExtensions
{
public:
    explicit VelloxVST3Extensions(std::shared_ptr<std::atomic<float>> sharedGainReduction);
    ~VelloxVST3Extensions() override;

    int32_t queryIAudioProcessor(const Steinberg::TUID iid, void** obj) override;
    int32_t queryIEditController(const Steinberg::TUID iid, void** obj) override;

    std::shared_ptr<std::atomic<float>> gainReduction;
};

// One reporter per successful query, owned by the host through its reference count. It shares the
// gain-reduction value, so it keeps reading the last stored reduction after the processor is gone.
class GainReductionReporter final : public Presonus::IGainReductionInfo
{
public:
    explicit GainReductionReporter(std::shared_ptr<std::atomic<float>> sharedGainReduction);

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID targetIid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;
    double PLUGIN_API getGainReductionValueInDb() override;

    virtual ~GainReductionReporter();

    std::atomic<uint32_t> refCount{1};
    std::shared_ptr<std::atomic<float>> gainReduction;
};
