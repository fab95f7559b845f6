// vellox-host: renders audio through a VST3 bundle the way a DAW would and prints what the plug-in
// reports to its host (latency and gain reduction).

#include "PluginHost.h"
#include "TestSignals.h"
#include "WavIO.h"

#include <iostream>

namespace
{
void printUsage()
{
    std::cout << "usage: vellox-host [options] [parameterId=value ...]\n"
                 "  --plugin PATH       VST3 bundle to load (default: the one this build made)\n"
                 "  --in FILE.wav       input audio, or\n"
                 "  --signal NAME       generated input: "
              << vellox::host::testSignalNames().joinIntoString(", ")
              << " (default steps)\n"
                 "  --sidechain FILE|NAME  external sidechain input (also enable it: scSource=External)\n"
                 "  --seconds S         length of a generated signal (default 2)\n"
                 "  --rate HZ           sample rate of a generated signal (default 48000)\n"
                 "  --block N           block size (default 512)\n"
                 "  --mono              run the plug-in on a mono bus\n"
                 "  --offline           render in non-realtime mode\n"
                 "  --out FILE.wav      output file (default vellox-out.wav)\n"
                 "  --list-parameters   print the parameters the host sees and exit\n"
                 "Parameter values are given in the parameter's own text: input=-6, ratio=All, "
                 "lookMode=\"Ahead 5 ms\".\n";
}

// A known test-signal name takes precedence over a file of the same name. A generated signal keeps
// the given sampleRate, while reading a WAV overwrites sampleRate with the file's own rate.
bool loadInput(const juce::String& source, double& sampleRate, double seconds, int channels,
               juce::AudioBuffer<float>& buffer, juce::String& error)
{
    if (vellox::host::testSignalNames().contains(source))
        return vellox::host::generateTestSignal(source, sampleRate, seconds, channels, buffer);
    return vellox::host::readWav(juce::File::getCurrentWorkingDirectory().getChildFile(source), buffer,
                                 sampleRate, error);
}

int run(const juce::StringArray& args)
{
    // The default bundle path comes from the build through VELLOX_DEFAULT_BUNDLE.
    juce::String pluginPath = VELLOX_DEFAULT_BUNDLE, input = "steps", sidechainSource,
                 output = "vellox-out.wav";
    double seconds = 2.0, sampleRate = 48000.0;
    int blockSize = 512;
    bool mono = false, offline = false, listOnly = false;
    juce::StringArray assignments;

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        // next() advances i past the value it consumes; when an option is the last argument it
        // returns an empty string, which then parses as zero or an empty path.
        auto next = [&]() -> juce::String
        {
            return i + 1 < args.size() ? args[++i] : juce::String();
        };
        // Help is answered as soon as it is seen, so arguments after it are ignored.
        if (arg == "--help" || arg == "-h")
        {
            printUsage();
            return 0;
        }
        if (arg == "--plugin")
            pluginPath = next();
        else if (arg == "--in" || arg == "--signal")
            input = next();
        else if (arg == "--sidechain")
            sidechainSource = next();
        else if (arg == "--seconds")
            seconds = next().getDoubleValue();
        else if (arg == "--rate")
            sampleRate = next().getDoubleValue();
        else if (arg == "--block")
            blockSize = next().getIntValue();
        else if (arg == "--out")
            output = next();
        else if (arg == "--mono")
            mono = true;
        else if (arg == "--offline")
            offline = true;
        else if (arg == "--list-parameters")
            listOnly = true;
        else if (arg.contains("="))
            assignments.add(arg);
        else
        {
            std::cerr << "unknown argument: " << arg << "\n";
            printUsage();
            return 2;
        }
    }

    // Validation runs after parsing, so a later --block, --seconds or --rate overrides an earlier
    // one before being checked.
    if (blockSize < 1 || seconds <= 0.0 || sampleRate < 8000.0)
    {
        std::cerr << "invalid --block, --seconds or --rate\n";
        return 2;
    }

    juce::String error;
    juce::AudioBuffer<float> inputAudio, sidechainAudio;
    const int channels = mono ? 1 : 2;
    if (!listOnly && !loadInput(input, sampleRate, seconds, channels, inputAudio, error))
    {
        // generateTestSignal leaves error empty, so an empty error here means the generator
        // rejected the source.
        std::cerr << (error.isEmpty() ? "unknown input " + input : error) << "\n";
        return 1;
    }
    if (sidechainSource.isNotEmpty())
    {
        // The sidechain uses its own rate variable, so a WAV sidechain cannot change the main
        // sample rate; it is made as long as the main input, in stereo.
        double sidechainRate = sampleRate;
        if (!loadInput(sidechainSource, sidechainRate, inputAudio.getNumSamples() / sampleRate, 2,
                       sidechainAudio, error))
        {
            std::cerr << (error.isEmpty() ? "unknown sidechain " + sidechainSource : error) << "\n";
            return 1;
        }
    }

    const auto bundle = juce::File::getCurrentWorkingDirectory().getChildFile(pluginPath);
    auto plugin = vellox::host::loadVst3(bundle, sampleRate, blockSize, error);
    if (plugin == nullptr)
    {
        std::cerr << "cannot load " << bundle.getFullPathName() << ": " << error << "\n";
        return 1;
    }

    if (listOnly)
    {
        for (auto* parameter : plugin->getParameters())
        {
            auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*>(parameter);
            // Prints one tab-separated line per parameter: its id (or "?" when it has none), name,
            // default value as text, and a mark when it is not automatable.
            std::cout << (withId != nullptr ? withId->getParameterID() : juce::String("?")) << "\t"
                      << parameter->getName(64) << "\t"
                      << parameter->getText(parameter->getDefaultValue(), 64)
                      << (parameter->isAutomatable() ? "" : "\t(not automatable)") << "\n";
        }
        return 0;
    }

    auto layout = plugin->getBusesLayout();
    // The main input and output buses get the same layout. A second input bus, if there is one, is
    // stereo only when a sidechain was given and disabled otherwise.
    layout.getChannelSet(true, 0) = layout.getChannelSet(false, 0) =
        mono ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    if (layout.inputBuses.size() > 1)
        layout.getChannelSet(true, 1) = sidechainSource.isNotEmpty() ? juce::AudioChannelSet::stereo()
                                                                     : juce::AudioChannelSet::disabled();
    if (!plugin->setBusesLayout(layout))
    {
        std::cerr << "the plug-in refused the bus layout\n";
        return 1;
    }

    for (const auto& assignment : assignments)
    {
        // The text after the first "=" is the value, with surrounding quotes removed, so
        // lookMode="Ahead 5 ms" sets the text Ahead 5 ms.
        const auto id = assignment.upToFirstOccurrenceOf("=", false, false).trim();
        const auto value = assignment.fromFirstOccurrenceOf("=", false, false).trim().unquoted();
        if (!vellox::host::setParameterFromText(*plugin, id, value))
        {
            std::cerr << "unknown parameter: " << id << "\n";
            return 2;
        }
    }

    // Non-realtime mode must be set before render, because render calls prepareToPlay.
    plugin->setNonRealtime(offline);
    const auto result = vellox::host::render(*plugin, inputAudio,
                                             sidechainAudio.getNumSamples() > 0 ? &sidechainAudio : nullptr,
                                             sampleRate, blockSize);

    const auto outFile = juce::File::getCurrentWorkingDirectory().getChildFile(output);
    if (!vellox::host::writeWav(outFile, result.output, sampleRate, error))
    {
        std::cerr << error << "\n";
        return 1;
    }

    std::cout << "plug-in:        " << plugin->getName() << " " << plugin->getPluginDescription().version
              << "\n"
              << "rendered:       " << result.output.getNumSamples() << " samples, "
              << result.output.getNumChannels() << " channel(s) at " << sampleRate << " Hz -> "
              << outFile.getFullPathName() << "\n"
              << "latency:        " << result.latencySamples << " samples\n"
              << "gain reduction: "
              << (result.reportedGainReductionDb ? juce::String(*result.reportedGainReductionDb, 2) + " dB"
                                                 : juce::String("not reported"))
              << " (PreSonus extension, last block)\n";
    return 0;
}
} // namespace

int main(int argc, char* argv[])
{
    // The GUI initialiser sets up JUCE's message manager for this thread, which loadVst3 and the
    // message dispatch in render need.
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add(juce::CharPointer_UTF8(argv[i]));
    return run(args);
}
