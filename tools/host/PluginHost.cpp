/*
 * Hosts a VST3 plug-in through JUCE. loadVst3 creates the instance; findParameter and
 * setParameterFromText set parameters by string id or by the wrapper's numeric id; render prepares
 * the instance, feeds it input and sidechain block by block, and then releases it. Pending
 * message-thread callbacks are dispatched after preparing and again after the last block, so the
 * latency read at the end reflects any change the plug-in posted. Gain reduction is read after
 * rendering by a visitor that asks the VST3 component for the PreSonus gain-reduction interface.
 */
#include "PluginHost.h"

#include <pluginterfaces/vst/ivstcomponent.h>
#include <pslextensions/ipslgainreduction.h>

namespace vellox::host
{
namespace
{
// Extensions visitor that stays empty unless the instance is a VST3 client whose component answers
// the gain-reduction interface; non-VST3 instances never reach visitVST3Client.
class GainReductionQuery final : public juce::ExtensionsVisitor
{
public:
    void visitVST3Client(const VST3Client& client) override
    {
        auto* component = client.getIComponentPtr();
        if (component == nullptr)
            return;

        // queryInterface hands back a counted reference on success, which is why release() follows
        // the read.
        Presonus::IGainReductionInfo* info = nullptr;
        if (component->queryInterface(Presonus::IGainReductionInfo_iid, reinterpret_cast<void**>(&info)) ==
                Steinberg::kResultOk &&
            info != nullptr)
        {
            value = info->getGainReductionValueInDb();
            info->release();
        }
    }

    std::optional<double> value;
};

// A VST3 plug-in reports latency changes through restartComponent, which JUCE's wrapper posts to the
// message thread; a DAW's message loop delivers them, so this host lets them through too.
void deliverPendingMessages()
{
    // Dispatches only when a message manager exists and this is its thread; elsewhere it does
    // nothing rather than pumping a loop it does not own.
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager != nullptr && messageManager->isThisTheMessageThread())
        messageManager->runDispatchLoopUntil(20);
}
} // namespace

std::unique_ptr<juce::AudioPluginInstance> loadVst3(const juce::File& bundle, double sampleRate,
                                                    int blockSize, juce::String& errorMessage)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> descriptions;
    // Only the first class found in the bundle is loaded; createInstanceFromDescription fills
    // errorMessage itself when it fails.
    format.findAllTypesForFile(descriptions, bundle.getFullPathName());
    if (descriptions.isEmpty())
    {
        errorMessage = "no VST3 plug-in class found in " + bundle.getFullPathName();
        return {};
    }

    return format.createInstanceFromDescription(*descriptions[0], sampleRate, blockSize, errorMessage);
}

std::optional<double> queryReportedGainReduction(juce::AudioPluginInstance& instance)
{
    GainReductionQuery query;
    instance.getExtensions(query);
    return query.value;
}

juce::String vst3ParameterNumberFor(const juce::String& parameterId)
{
    // The wrapper's Studio One compatible numbering: the id's hash with the top bit cleared.
    return juce::String(static_cast<juce::uint32>(parameterId.hashCode()) & 0x7fffffffu);
}

juce::AudioProcessorParameter* findParameter(juce::AudioPluginInstance& instance, const juce::String& id)
{
    const auto number = vst3ParameterNumberFor(id);
    // The first parameter matching either the string id or its derived number wins; parameters
    // without an id are skipped.
    for (auto* parameter : instance.getParameters())
        if (auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*>(parameter))
            if (withId->getParameterID() == id || withId->getParameterID() == number)
                return parameter;
    return nullptr;
}

bool setParameterFromText(juce::AudioPluginInstance& instance, const juce::String& id,
                          const juce::String& text)
{
    auto* parameter = findParameter(instance, id);
    if (parameter == nullptr)
        return false;

    // The gesture brackets the change as a single complete edit; getValueForText turns the text
    // into the normalised value that setValueNotifyingHost expects.
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost(parameter->getValueForText(text));
    parameter->endChangeGesture();
    return true;
}

RenderResult render(juce::AudioPluginInstance& instance, const juce::AudioBuffer<float>& input,
                    const juce::AudioBuffer<float>* sidechain, double sampleRate, int blockSize)
{
    instance.prepareToPlay(sampleRate, blockSize);
    deliverPendingMessages();

    // One buffer serves for input and output, processed in place, so it needs the larger of the
    // two channel counts; sidechain channels sit after the main input channels.
    const int totalChannels =
        juce::jmax(instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels());
    const int mainChannels = instance.getMainBusNumOutputChannels();
    const int sidechainChannels = instance.getBusCount(true) > 1 ? instance.getChannelCountOfBus(true, 1) : 0;
    const int numSamples = input.getNumSamples();

    RenderResult result;
    result.output.setSize(mainChannels, numSamples);
    juce::AudioBuffer<float> block(totalChannels, blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < numSamples; start += blockSize)
    {
        // The last block may be short: 1000 samples at block size 512 gives blocks of 512 and 488.
        const int length = juce::jmin(blockSize, numSamples - start);
        // Resizing with avoidReallocating keeps the allocation from the first block, so a short
        // final block does not reallocate.
        block.setSize(totalChannels, length, false, false, true);
        block.clear();
        for (int channel = 0; channel < instance.getMainBusNumInputChannels(); ++channel)
            block.copyFrom(channel, 0, input, juce::jmin(channel, input.getNumChannels() - 1), start, length);
        if (sidechain != nullptr)
            for (int channel = 0; channel < sidechainChannels; ++channel)
                block.copyFrom(instance.getMainBusNumInputChannels() + channel, 0, *sidechain,
                               juce::jmin(channel, sidechain->getNumChannels() - 1), start, length);

        instance.processBlock(block, midi);

        for (int channel = 0; channel < mainChannels; ++channel)
            result.output.copyFrom(channel, start, block, channel, 0, length);
    }

    // Dispatching again lets a latency change posted during processing land before
    // getLatencySamples is read.
    deliverPendingMessages();
    result.latencySamples = instance.getLatencySamples();
    result.reportedGainReductionDb = queryReportedGainReduction(instance);
    instance.releaseResources();
    return result;
}
} // namespace vellox::host
