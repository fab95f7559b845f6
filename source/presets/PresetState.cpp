/*
 * Turns a parsed preset into the parameter tree that loading puts in place, and fixes which
 * parameters and root settings stay with the host project instead. buildLoadedPresetState walks
 * the processor's parameters and keeps those the tree owns. It takes each value from the preset
 * through presetValueOrDefault, or from the live parameter for the non-preset ids.
 * stripNonPresetState removes the same ids and the global settings from a copy of the state, so
 * saving and loading agree on what a preset holds.
 */
#include "presets/PresetState.h"

#include <cmath>

const juce::Identifier presetNameProperty{"tavikPresetName"};
const juce::Identifier presetProductProperty{"tavikProduct"};

namespace
{
const juce::Identifier parameterElementType{"PARAM"};
const juce::Identifier parameterIdProperty{"id"};
const juce::Identifier parameterValueProperty{"value"};

// A parameter value written as decimal text; anything else (words such as "nan", units, empty text)
// is unreadable.
std::optional<double> parseFiniteNumber(const juce::String& text)
{
    const auto trimmed = text.trim();
    // The character filter rejects words such as "nan" or "inf" before conversion. The digit check
    // then rejects text such as "." or "+e", which passes the filter but holds no number.
    if (trimmed.isEmpty() || !trimmed.containsOnly("0123456789+-.eE") || !trimmed.containsAnyOf("0123456789"))
        return std::nullopt;
    const double value = trimmed.getDoubleValue();
    // A text that passes both checks can still convert to a non-finite value, for example an
    // exponent too large for a double, so the result is checked again.
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

float presetValueOrDefault(const juce::XmlElement& preset, const juce::RangedAudioParameter& parameter)
{
    const auto& range = parameter.getNormalisableRange();
    // getDefaultValue is normalised to 0..1, so it is converted to the real range to match the
    // real values written into the tree.
    const float defaultValue = parameter.convertFrom0to1(parameter.getDefaultValue());

    // If the first element with a matching id holds an unreadable value, the result is the
    // default, even when a later element with the same id holds a valid one.
    for (auto* element : preset.getChildIterator())
    {
        if (element->getStringAttribute(parameterIdProperty) != parameter.paramID)
            continue;
        // Only the first element of an id counts, as when the host's own state is restored.
        if (auto value = parseFiniteNumber(element->getStringAttribute(parameterValueProperty)))
            return juce::jlimit(range.start, range.end, static_cast<float>(*value));
        return defaultValue;
    }
    return defaultValue;
}
} // namespace

const std::vector<juce::String>& getNonPresetParameterIds()
{
    static const std::vector<juce::String> ids{"stereoMode", "sumSc", "dispMode", "lookMode", "bypass"};
    return ids;
}

bool isNonPresetParameterId(const juce::String& parameterId)
{
    const auto& ids = getNonPresetParameterIds();
    return std::find(ids.begin(), ids.end(), parameterId) != ids.end();
}

const std::vector<juce::Identifier>& getGlobalSettingIds()
{
    static const std::vector<juce::Identifier> ids{"detOs", "osMode", "osOffline", "uiScale"};
    return ids;
}

void stripNonPresetState(juce::ValueTree& state)
{
    // Global settings are root properties and are removed by identifier; parameters are child
    // elements, matched by their id attribute.
    for (const auto& setting : getGlobalSettingIds())
        state.removeProperty(setting, nullptr);

    // Walks the children backwards so that removing one does not shift the indices still to be
    // visited.
    for (int i = state.getNumChildren(); --i >= 0;)
        if (isNonPresetParameterId(state.getChild(i).getProperty(parameterIdProperty).toString()))
            state.removeChild(i, nullptr);
}

juce::ValueTree buildLoadedPresetState(const juce::XmlElement& preset,
                                       juce::AudioProcessorValueTreeState& apvts)
{
    // A fresh tree of the live state's type, so root properties of the preset, such as its name or
    // product, are not carried over.
    juce::ValueTree state(apvts.state.getType());

    for (auto* processorParameter : apvts.processor.getParameters())
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*>(processorParameter);
        // Only the tree's own parameters are stored; the meter parameter lives outside it.
        if (parameter == nullptr || apvts.getParameter(parameter->paramID) != parameter)
            continue;

        // Non-preset parameters keep their live value, converted from normalised to real so that
        // every element stores a real value.
        const float value = isNonPresetParameterId(parameter->paramID)
                                ? parameter->convertFrom0to1(parameter->getValue())
                                : presetValueOrDefault(preset, *parameter);

        juce::ValueTree element(parameterElementType);
        element.setProperty(parameterIdProperty, parameter->paramID, nullptr);
        element.setProperty(parameterValueProperty, value, nullptr);
        state.appendChild(element, nullptr);
    }
    return state;
}
