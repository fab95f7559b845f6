#include "processor/ChannelParameters.h"

#include "processor/DspHelpers.h"
#include "processor/ModelTables.h"
#include "processor/VelloxProcessor.h"

#include <algorithm>

namespace
{
// Builds an identifier on the stack: the parameter tree looks identifiers up by reference, so reading a
// snapshot never allocates.
class ParameterIdText
{
public:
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
        while (*part != '\0' && length + 1 < sizeof(text))
            text[length++] = *part++;
        text[length] = '\0';
    }

    char text[32] = {};
    size_t length = 0;
};

// Stores convert(value) into field when the parameter exists; a missing one keeps the field as it is.
template <typename Field, typename Convert>
void readInto(const VelloxProcessor& processor, const ParameterIdText& id, Field& field, Convert convert)
{
    if (const auto* value = processor.apvts.getRawParameterValue(id.get()))
        field = convert(static_cast<double>(value->load(std::memory_order_relaxed)));
}

int toChoiceIndex(double raw)
{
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

ChannelParameters snapshotChannelParameters(const VelloxProcessor& processor, const char* suffix)
{
    ChannelParameters p;
    const double baseRate = processor.sampleRate;
    const auto belowNyquist = [baseRate](double hz)
    {
        return clampBelowNyquist(hz, baseRate);
    };
    const auto channelId = [suffix](const char* base, int band = 0)
    {
        return ParameterIdText(base, band, suffix);
    };

    readInto(processor, channelId("input"), p.inputGain, decibelsToGain);
    readInto(processor, channelId("output"), p.outputGain, decibelsToGain);
    readInto(processor, channelId("attack"), p.attack, asIs);
    readInto(processor, channelId("release"), p.release, asIs);
    readInto(processor, channelId("mix"), p.mix, [](double percent) { return percent / 100.0; });
    readInto(processor, channelId("scHpf"), p.scHpf, belowNyquist);
    readInto(processor, channelId("grLimit"), p.grLimit, asIs);
    readInto(processor, channelId("ratio"), p.ratio, toChoiceIndex);

    readInto(processor, ParameterIdText("revision", 0, ""), p.revision, toChoiceIndex);
    double saturation = 0.0;
    readInto(processor, ParameterIdText("saturation", 0, ""), saturation, asIs);
    const auto revision = static_cast<size_t>(p.revision);
    const double floor = driveFloorTable()[revision];
    p.saturationDrive = (1.0 - floor) * saturation * driveScaleTable()[revision] + floor;
    p.saturationBias = driveBiasTable()[revision];

    for (int band = 1; band <= numSidechainEqBands; ++band)
    {
        const auto i = static_cast<size_t>(band - 1);
        readInto(processor, channelId("scEqFreq", band), p.eqFreq[i], belowNyquist);
        readInto(processor, channelId("scEqGain", band), p.eqGain[i], asIs);
        readInto(processor, channelId("scEqQ", band), p.eqQ[i], asIs);
    }
    return p;
}
