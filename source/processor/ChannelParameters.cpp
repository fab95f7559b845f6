/*
 * Reads one channel's parameters from the tree's atomics into a ChannelParameters snapshot in
 * processing units. resolveChannelParameterSources looks each atomic up once by a composed id
 * (base, band digit, suffix). The snapshot overload then only loads and converts. The processor
 * overload uses the processor's pre-resolved sets for "" and "B" and resolves any other suffix per
 * call. ParameterIdText composes the ids in a fixed stack buffer.
 */
#include "processor/ChannelParameters.h"

#include "processor/DspHelpers.h"
#include "processor/ModelTables.h"
#include "processor/VelloxProcessor.h"

#include <algorithm>
#include <cmath>

namespace
{
// Builds an identifier on the stack: the parameter tree looks identifiers up by reference, so reading a
// snapshot never allocates.
class ParameterIdText
{
public:
    // Ids are base + band digit + suffix: ("scEqGain", 2, "B") gives "scEqGain2B", and band 0 adds
    // no digit. The band is written as one character, so it reads as a digit only for bands 1 to
    // 9.
    ParameterIdText(const char* base, int band, const char* suffix)
    {
        append(base);
        if (band > 0)
        {
            const char digit[2] = {static_cast<char>('0' + band), '\0'};
            append(digit);
        }
        append(suffix);
    }

    const char* get() const { return text; }

private:
    void append(const char* part)
    {
        // Text beyond 31 characters is cut off, which leaves room for the terminator.
        while (*part != '\0' && length + 1 < sizeof(text))
            text[length++] = *part++;
        text[length] = '\0';
    }

    char text[32] = {};
    size_t length = 0;
};

// Stores convert(value) into field when the parameter exists and holds a finite value (a host may hand
// an automation value of NaN); otherwise the field keeps what it has.
template <typename Field, typename Convert>
void readInto(const std::atomic<float>* value, Field& field, Convert convert)
{
    if (value == nullptr)
        return;
    const auto raw = static_cast<double>(value->load(std::memory_order_relaxed));
    if (std::isfinite(raw))
        field = convert(raw);
}

int toChoiceIndex(double raw)
{
    // Rounds to the nearest index and clamps it to 0..4: 2.6 becomes 3 and -1 becomes 0.
    return std::clamp(static_cast<int>(raw + 0.5), 0, 4);
}

double asIs(double value)
{
    return value;
}
} // namespace

float getChannelParameterValue(const VelloxProcessor& processor, const char* baseId, const char* suffix,
                               float fallback)
{
    const auto* value = processor.apvts.getRawParameterValue(ParameterIdText(baseId, 0, suffix).get());
    return value != nullptr ? value->load(std::memory_order_relaxed) : fallback;
}

ChannelParameterSources resolveChannelParameterSources(const juce::AudioProcessorValueTreeState& parameters,
                                                       const char* suffix)
{
    const auto find = [&parameters](const ParameterIdText& id) -> const std::atomic<float>*
    {
        return parameters.getRawParameterValue(id.get());
    };
    const auto channelId = [suffix](const char* base, int band = 0)
    {
        return ParameterIdText(base, band, suffix);
    };

    ChannelParameterSources sources;
    sources.input = find(channelId("input"));
    sources.output = find(channelId("output"));
    sources.attack = find(channelId("attack"));
    sources.release = find(channelId("release"));
    sources.mix = find(channelId("mix"));
    sources.scHpf = find(channelId("scHpf"));
    sources.grLimit = find(channelId("grLimit"));
    sources.ratio = find(channelId("ratio"));
    // "revision" and "saturation" get no suffix, so both channels' sources point at the same
    // atomics.
    sources.revision = find(ParameterIdText("revision", 0, ""));
    sources.saturation = find(ParameterIdText("saturation", 0, ""));
    for (int band = 1; band <= numSidechainEqBands; ++band)
    {
        const auto i = static_cast<size_t>(band - 1);
        sources.eqFreq[i] = find(channelId("scEqFreq", band));
        sources.eqGain[i] = find(channelId("scEqGain", band));
        sources.eqQ[i] = find(channelId("scEqQ", band));
    }
    return sources;
}

ChannelParameters snapshotChannelParameters(const VelloxProcessor& processor, const char* suffix)
{
    const juce::StringRef requested(suffix);
    if (requested.isEmpty())
        return snapshotChannelParameters(processor.parameterSourcesA, processor.sampleRate);
    if (requested == juce::StringRef("B"))
        return snapshotChannelParameters(processor.parameterSourcesB, processor.sampleRate);
    // Suffixes other than "" and "B" have no cached set and are resolved from the tree on each
    // call.
    return snapshotChannelParameters(resolveChannelParameterSources(processor.apvts, suffix),
                                     processor.sampleRate);
}

ChannelParameters snapshotChannelParameters(const ChannelParameterSources& sources, double baseRate)
{
    ChannelParameters p;
    const auto belowNyquist = [baseRate](double hz)
    {
        return clampBelowNyquist(hz, baseRate);
    };

    readInto(sources.input, p.inputGain, decibelsToGain);
    readInto(sources.output, p.outputGain, decibelsToGain);
    readInto(sources.attack, p.attack, asIs);
    readInto(sources.release, p.release, asIs);
    // Mix is a percentage: 75 becomes 0.75.
    readInto(sources.mix, p.mix, [](double percent) { return percent / 100.0; });
    readInto(sources.scHpf, p.scHpf, belowNyquist);
    readInto(sources.grLimit, p.grLimit, asIs);
    readInto(sources.ratio, p.ratio, toChoiceIndex);

    // Revision is read before the drive because it indexes the drive tables. A missing or
    // non-finite revision keeps index 4.
    readInto(sources.revision, p.revision, toChoiceIndex);
    double saturation = 0.0;
    readInto(sources.saturation, saturation, asIs);
    const auto revision = static_cast<size_t>(p.revision);
    const double floor = driveFloorTable()[revision];
    // Drive maps saturation onto floor + (1 − floor) × scale × saturation. With floor 0.2, scale 1
    // and saturation 0.5, the drive is 0.6. A saturation that cannot be read counts as 0 and gives
    // the floor.
    p.saturationDrive = (1.0 - floor) * saturation * driveScaleTable()[revision] + floor;
    p.saturationBias = driveBiasTable()[revision];

    for (size_t i = 0; i < static_cast<size_t>(numSidechainEqBands); ++i)
    {
        readInto(sources.eqFreq[i], p.eqFreq[i], belowNyquist);
        readInto(sources.eqGain[i], p.eqGain[i], asIs);
        readInto(sources.eqQ[i], p.eqQ[i], asIs);
    }
    return p;
}
