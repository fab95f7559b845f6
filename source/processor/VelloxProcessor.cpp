/*
 * Builds the processor's fixed setup and answers the host's static queries. The constructor
 * creates the parameter tree, resolves raw parameter pointers once for the audio thread, adds a
 * host gain-reduction meter parameter and creates the VST3 extension that shares
 * gainReductionShared. The remaining methods return constant answers, forward VST3 interface
 * queries to that extension or check proposed bus layouts.
 */
#include "processor/VelloxProcessor.h"

#include "editor/VelloxEditor.h"

#include "processor/VST3Extensions.h"

namespace
{
bool isMonoOrStereo(const juce::AudioChannelSet& set)
{
    return set == juce::AudioChannelSet::mono() || set == juce::AudioChannelSet::stereo();
}
} // namespace

juce::AudioProcessor::BusesProperties VelloxProcessor::makeBuses()
{
    // The sidechain bus is declared stereo but starts disabled, so a host enables it only on
    // request.
    return BusesProperties()
        .withInput("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput("Output", juce::AudioChannelSet::stereo(), true)
        .withInput("Sidechain", juce::AudioChannelSet::stereo(), false);
}

VelloxProcessor::VelloxProcessor()
    : juce::AudioProcessor(makeBuses()), apvts(*this, nullptr, "PARAMETERS", createParameterLayout()),
      filmstripCache(getSharedFilmstripCache()),
      gainReductionShared(std::make_shared<std::atomic<float>>(0.0f))
{
    // The members are initialised in declaration order, so apvts exists before its raw values are
    // read below.
    initChannelState(channelA);
    initChannelState(channelB);
    parameterSourcesA = resolveChannelParameterSources(apvts, "");
    parameterSourcesB = resolveChannelParameterSources(apvts, "B");
    globalSources.bypass = apvts.getRawParameterValue("bypass");
    globalSources.stereoMode = apvts.getRawParameterValue("stereoMode");
    globalSources.summedSidechain = apvts.getRawParameterValue("sumSc");
    globalSources.sidechainSource = apvts.getRawParameterValue("scSource");
    globalSources.inputTrim = apvts.getRawParameterValue("inputTrim");
    globalSources.outputTrim = apvts.getRawParameterValue("outputTrim");
    globalSources.lookMode = apvts.getRawParameterValue("lookMode");

    // The meter runs from 0 to 40 dB in steps of 0.01. It is neither automatable nor meta, and its
    // category lets hosts show it as gain reduction.
    auto meterParameter = std::make_unique<juce::AudioParameterFloat>(
        juce::ParameterID("compGrMeter", 1), "Comp GR",
        juce::NormalisableRange<float>(0.0f, 40.0f, 0.01f, 1.0f), 0.0f,
        juce::AudioParameterFloatAttributes()
            .withLabel("dB")
            .withCategory(juce::AudioProcessorParameter::compressorLimiterGainReductionMeter)
            .withAutomatable(false)
            .withMeta(false));
    grMeterParameter = meterParameter.get();
    // The processor takes ownership; grMeterParameter keeps a non-owning pointer to the same
    // parameter.
    addParameter(meterParameter.release());

    // The extension is created after gainReductionShared, so reporters it hands out share the same
    // value.
    vst3Extensions = std::make_unique<VelloxVST3Extensions>(gainReductionShared);
}

VelloxProcessor::~VelloxProcessor() = default;

juce::String VelloxProcessor::getPageFileName() const
{
    return "VelloxPages.xml";
}

const juce::String VelloxProcessor::getName() const
{
    return "Vellox";
}

void VelloxProcessor::releaseResources() {}

double VelloxProcessor::getTailLengthSeconds() const
{
    return 0.0;
}

bool VelloxProcessor::acceptsMidi() const
{
    return false;
}

bool VelloxProcessor::producesMidi() const
{
    return false;
}

juce::AudioProcessorParameter* VelloxProcessor::getBypassParameter() const
{
    // Giving the host apvts's "bypass" parameter makes host bypass and the plug-in's own switch
    // one value.
    return apvts.getParameter("bypass");
}

juce::AudioProcessorEditor* VelloxProcessor::createEditor()
{
    return new VelloxEditor(*this);
}

bool VelloxProcessor::hasEditor() const
{
    return true;
}

int VelloxProcessor::getNumPrograms()
{
    return 1;
}

int VelloxProcessor::getCurrentProgram()
{
    return 0;
}

void VelloxProcessor::setCurrentProgram(int) {}

const juce::String VelloxProcessor::getProgramName(int)
{
    return {};
}

void VelloxProcessor::changeProgramName(int, const juce::String&) {}

juce::VST3ClientExtensions* VelloxProcessor::getVST3ClientExtensions()
{
    return vst3Extensions.get();
}

int32_t VelloxProcessor::queryIAudioProcessor(const Steinberg::TUID iid, void** obj)
{
    // vst3Extensions is set in the constructor, so the forwarded call always has a target.
    return vst3Extensions->queryIAudioProcessor(iid, obj);
}

int32_t VelloxProcessor::queryIEditController(const Steinberg::TUID iid, void** obj)
{
    return vst3Extensions->queryIEditController(iid, obj);
}

bool VelloxProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    const auto mainIn = layouts.getMainInputChannelSet();
    const auto mainOut = layouts.getMainOutputChannelSet();
    // Stereo in with mono out, or any set other than mono or stereo, is refused.
    if (mainIn != mainOut || !isMonoOrStereo(mainIn))
        return false;

    const auto sidechain =
        layouts.inputBuses.size() >= 2 ? layouts.getChannelSet(true, 1) : juce::AudioChannelSet::disabled();
    // A mono sidechain under a stereo main bus is accepted, as is a layout with no second input
    // bus.
    return sidechain.isDisabled() || isMonoOrStereo(sidechain);
}

int VelloxProcessor::getStereoMode() const
{
    // The 0.5 offset rounds the raw value to the nearest index: 1.6 becomes 2. The clamp keeps the
    // result within 0 to 2.
    const int index = static_cast<int>(globalSources.stereoMode->load() + 0.5f);
    return juce::jlimit(0, 2, index);
}

bool VelloxProcessor::isDualChannelMode() const
{
    return getStereoMode() != 0;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VelloxProcessor();
}
