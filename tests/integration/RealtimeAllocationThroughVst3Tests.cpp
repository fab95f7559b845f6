// The audio thread as a DAW drives it: through the built Vellox.vst3 and both sides of JUCE's VST3
// glue, a steady stream of blocks neither allocates nor frees. The test executable's allocation
// functions are exported, so the loaded plug-in's own calls are counted too.

#include "ComponentState.h"
#include "HostedPluginFixture.h"
#include "support/AllocationCounter.h"
#include "support/MessagePump.h"

#include <cmath>
#include <functional>
#include <map>
#include <thread>

using vellox::testing::AllocationSite;
using vellox::testing::ScopedAllocationCount;

namespace
{
constexpr int preparedBlockSize = 512;
constexpr int blocksPerRun = 48;
constexpr const char* pluginModule = "Vellox.so";

enum class Blocks
{
    prepared, // every block as long as announced
    small,    // 64 samples
    varying   // 1 to the announced size
};

struct Case
{
    const char* name;
    std::vector<std::pair<const char*, const char*>> parameters; // id, text
    int osMode = -1;                                             // -1: the default setting
    int detOs = -1;
    bool bypass = false;
    Blocks blocks = Blocks::prepared;
    bool automate = false;
    double sampleRate = 48000.0;
};

// A block, from the second on, that allocated or freed.
struct BlockEvents
{
    int block;
    long allocations;
    long frees;
    std::vector<AllocationSite> sites;
};

std::string describe(const std::vector<AllocationSite>& sites)
{
    std::string text;
    for (const auto& site : sites)
        text += "\n    " + site.description;
    return text;
}

std::string describe(const std::vector<BlockEvents>& blocks)
{
    if (blocks.empty())
        return "none";
    long allocations = 0, frees = 0;
    for (const auto& b : blocks)
    {
        allocations += b.allocations;
        frees += b.frees;
    }
    return std::to_string(blocks.size()) + " blocks allocated or freed (" + std::to_string(allocations) +
           " allocations, " + std::to_string(frees) + " frees in all); in block " +
           std::to_string(blocks.front().block) + ", by" + describe(blocks.front().sites) +
           "\n(addr2line -f -C -e <module> <offset> names the function)";
}

// Runs work on a thread of its own, as a host's audio thread.
void onAudioThread(const std::function<void()>& work)
{
    std::thread audio(work);
    audio.join();
}

int blockLength(Blocks blocks, juce::Random& random)
{
    switch (blocks)
    {
    case Blocks::small:
        return 64;
    case Blocks::varying:
        return 1 + random.nextInt(preparedBlockSize);
    case Blocks::prepared:
        break;
    }
    return preparedBlockSize;
}

// A host's automation between blocks: a few parameters jump, as the host's automation lanes move
// them on the audio thread. The look mode is left alone: its latency report is allowed to allocate.
void automate(juce::AudioPluginInstance& plugin, const juce::AudioProcessorParameter* lookMode,
              juce::Random& random)
{
    const auto& parameters = plugin.getParameters();
    for (int i = 0; i < 4; ++i)
    {
        auto* parameter = parameters[random.nextInt(parameters.size())];
        if (parameter == lookMode || !parameter->isAutomatable())
            continue;
        parameter->setValue(random.nextFloat());
    }
}

std::unique_ptr<juce::AudioPluginInstance> preparedInstance(const Case& c, bool sidechainBus,
                                                            juce::String& error)
{
    auto plugin =
        vellox::host::loadVst3(juce::File(VELLOX_DEFAULT_BUNDLE), c.sampleRate, preparedBlockSize, error);
    if (plugin == nullptr)
        return nullptr;

    auto layout = plugin->getBusesLayout();
    layout.inputBuses.getReference(1) =
        sidechainBus ? juce::AudioChannelSet::stereo() : juce::AudioChannelSet::disabled();
    if (!plugin->setBusesLayout(layout))
    {
        error = "the sidechain bus layout was refused";
        return nullptr;
    }

    if (c.osMode >= 0 || c.detOs >= 0)
    {
        // The oversampling settings have no host parameters: they travel in the saved state.
        auto state = xmlOfBlob(componentStateOf(*plugin));
        if (state == nullptr)
        {
            error = "no component state";
            return nullptr;
        }
        if (c.osMode >= 0)
            state->setAttribute("osMode", c.osMode);
        if (c.detOs >= 0)
            state->setAttribute("detOs", c.detOs);
        setComponentState(*plugin, blobOfXml(*state));
    }
    for (const auto& [id, text] : c.parameters)
        if (!vellox::host::setParameterFromText(*plugin, id, text))
        {
            error = juce::String("no parameter ") + id;
            return nullptr;
        }
    if (c.bypass)
        plugin->getBypassParameter()->setValueNotifyingHost(1.0f);

    plugin->prepareToPlay(c.sampleRate, preparedBlockSize);
    // The host's side of the latency report, as a DAW's message loop would handle it.
    deliverPostedMessages();
    return plugin;
}

// Streams blocks of a loud tone (and a noise sidechain) through the plug-in on an audio thread of
// its own and returns the blocks that allocated or freed. Counts from the second block: the host side
// may set itself up on the first. `beforeBlock` runs on the audio thread, outside the count.
std::vector<BlockEvents> stream(juce::AudioPluginInstance& plugin, const Case& c,
                                const std::function<void(int block)>& beforeBlock = {})
{
    std::vector<BlockEvents> events;
    events.reserve(blocksPerRun);
    const auto* lookMode = vellox::host::findParameter(plugin, "lookMode");
    onAudioThread(
        [&]
        {
            const int channels =
                juce::jmax(plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
            const int mainChannels = plugin.getMainBusNumInputChannels();
            juce::AudioBuffer<float> buffer(channels, preparedBlockSize);
            juce::MidiBuffer midi;
            juce::Random random(19);
            double phase = 0.0;
            for (int block = 0; block < blocksPerRun; ++block)
            {
                const int length = blockLength(c.blocks, random);
                for (int i = 0; i < length; ++i, phase += 0.03)
                    for (int channel = 0; channel < channels; ++channel)
                        buffer.setSample(channel, i,
                                         channel < mainChannels ? 0.9f * static_cast<float>(std::sin(phase))
                                                                : random.nextFloat() - 0.5f);
                if (c.automate && block > 0)
                    automate(plugin, lookMode, random);
                if (beforeBlock)
                    beforeBlock(block);

                juce::AudioBuffer<float> view(buffer.getArrayOfWritePointers(), channels, 0, length);
                if (block == 0)
                {
                    plugin.processBlock(view, midi);
                    continue;
                }
                ScopedAllocationCount count;
                plugin.processBlock(view, midi);
                if (count.count() + count.frees() > 0)
                    events.push_back({block, count.count(), count.frees(), count.callers()});
            }
        });
    deliverPostedMessages();
    plugin.releaseResources();
    return events;
}

const std::vector<Case>& cases()
{
    static const std::vector<Case> all{
        {"defaults", {}},
        {"defaults at 96 kHz", {}, -1, -1, false, Blocks::prepared, false, 96000.0},
        {"8x, detector oversampled", {}, 3, 1},
        {"look-ahead", {{"lookMode", "Ahead 20 ms"}}},
        {"dual mono, external sidechain", {{"stereoMode", "Dual Mono"}, {"scSource", "External"}}},
        {"M/S, external sidechain", {{"stereoMode", "M/S"}, {"scSource", "External"}}},
        {"bypass", {{"lookMode", "Ahead 5 ms"}}, -1, -1, true},
        {"mix 50 %", {{"mix", "50"}}},
        {"blocks of 64", {}, -1, -1, false, Blocks::small},
        {"varying block sizes", {}, 2, 1, false, Blocks::varying},
        {"automation between blocks", {}, 1, -1, false, Blocks::prepared, true},
    };
    return all;
}
} // namespace

TEST_F(HostedPlugin, CounterSeesAllocationsMadeInsideTheLoadedPlugIn)
{
    // A parameter's text is made by the plug-in's own code, in the plug-in's own copy of JUCE. (The
    // host asks for it on its message thread, this one.)
    auto& ratio = parameter("ratio");
    ScopedAllocationCount count;
    const auto text = ratio.getText(0.5f, 64);
    const long allocations = count.count();
    const auto sites = count.callers();

    EXPECT_FALSE(text.isEmpty());
    EXPECT_GT(allocations, 0);
    const bool seenInPlugIn =
        std::any_of(sites.begin(), sites.end(), [](const auto& site) { return site.module == pluginModule; });
    EXPECT_TRUE(seenInPlugIn) << "no allocation attributed to " << pluginModule << ":" << describe(sites);
}

TEST_F(HostedPlugin, AudioThreadNeitherAllocatesNorFrees)
{
    for (const auto& c : cases())
        for (const bool sidechainBus : {false, true})
        {
            SCOPED_TRACE(std::string(c.name) + (sidechainBus ? ", sidechain bus on" : ", sidechain bus off"));
            juce::String error;
            auto instance = preparedInstance(c, sidechainBus, error);
            ASSERT_NE(instance, nullptr) << error;

            const auto events = stream(*instance, c);
            EXPECT_TRUE(events.empty()) << describe(events);
        }
}

TEST_F(HostedPlugin, LookModeChangesOnlyPostTheirLatencyReport)
{
    // A new look-ahead is a new latency, which JUCE's wrapper posts to the plug-in's message thread;
    // posting may grow JUCE's message queue once. Everything else of the change allocates nothing.
    const Case c{"look mode changes", {}};
    juce::String error;
    auto instance = preparedInstance(c, true, error);
    ASSERT_NE(instance, nullptr) << error;
    auto* look = vellox::host::findParameter(*instance, "lookMode");
    ASSERT_NE(look, nullptr);

    const std::map<int, const char*> changes{
        {6, "Ahead 20 ms"}, {14, "Behind 10 ms"}, {22, "Ahead 5 ms"}, {30, "Off"}, {38, "Ahead 10 ms"}};
    std::map<int, float> values;
    for (const auto& [block, text] : changes)
        values[block] = look->getValueForText(text);

    const auto events = stream(*instance, c,
                               [&](int block)
                               {
                                   if (const auto change = values.find(block); change != values.end())
                                       look->setValue(change->second);
                               });
    std::vector<BlockEvents> beyondTheReport;
    for (const auto& e : events)
        if (changes.count(e.block) == 0 || e.allocations > 1 || e.frees > 0)
            beyondTheReport.push_back(e);
    EXPECT_TRUE(beyondTheReport.empty()) << describe(beyondTheReport);

    // The reports did reach the host: 10 ms of look-ahead and the default 2x oversampling's 3 samples.
    EXPECT_TRUE(waitUntil([&] { return instance->getLatencySamples() == 480 + 3; }))
        << "the host still has a latency of " << instance->getLatencySamples() << " samples";
}
