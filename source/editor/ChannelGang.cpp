/*
 * Mirrors channel A's eight ganged parameters onto their "B" twins and back, and coordinates host
 * gestures between them. The constructor listens to all sixteen identifiers on the value tree and
 * caches them as slots 0..7 (A) and 8..15 (B). It also attaches one gesture tap to each distinct
 * parameter. Value changes arrive in parameterChanged, which writes the partner slot, guarded by a
 * per-pair busy flag and a per-thread mirroring flag. Gesture changes arrive through the tap in
 * handleGangGesture, which records the user's gesture and opens or ends the gang's own gesture on
 * the partner. gangSuppress stops the gang's own begin and end calls from being taken for the
 * user's.
 */
#include "editor/ChannelGang.h"

#include "processor/VelloxProcessor.h"

#include <cmath>

namespace
{
// Normalised values closer than this count as equal, so rounding never starts a mirror or a copy.
constexpr float sameValueTolerance = 1.0e-6f;

bool differ(float a, float b)
{
    // For example, 0.5 and 0.5000005 differ by less than 1e-6 and count as the same value.
    return std::abs(a - b) >= sameValueTolerance;
}

bool isOnMessageThread()
{
    // Returns false when no MessageManager exists yet, without creating one.
    const auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    return messageManager != nullptr && messageManager->isThisTheMessageThread();
}
} // namespace

juce::StringArray getGangedParameterIds()
{
    // The list order fixes the slot numbers: "ratio" is slot 4 and "ratioB" slot 12.
    return {"input", "output", "attack", "release", "ratio", "mix", "scHpf", "grLimit"};
}

void ChannelGang::GangGestureTap::parameterGestureChanged(int parameterIndex, bool gestureIsStarting)
{
    gang->handleGangGesture(parameterIndex, gestureIsStarting);
}

ChannelGang::ChannelGang(VelloxProcessor& processorToGang) : processor(processorToGang)
{
    auto& apvts = processor.apvts;
    const auto ids = getGangedParameterIds();
    for (const auto& id : ids)
    {
        apvts.addParameterListener(id, this);
        apvts.addParameterListener(id + "B", this);
    }

    for (int i = 0; i < ids.size(); ++i)
    {
        gangParameters[static_cast<size_t>(i)] = apvts.getParameter(ids[i]);
        // Channel B's twin lands eight slots later, so "attack" is slot 2 and "attackB" slot 10.
        // This relies on the list holding at most eight identifiers.
        gangParameters[static_cast<size_t>(i + numSlots / 2)] = apvts.getParameter(ids[i] + "B");
    }

    for (size_t slot = 0; slot < numSlots; ++slot)
    {
        // Each slot starts with no user gesture and no gang gesture recorded.
        userGestureActive[slot].exchange(false);
        gangGestureOpen[slot].exchange(false);
        // AudioProcessorParameter::addListener does not check for duplicates.
        auto* parameter = gangParameters[slot];
        // The tap is added only if no earlier slot holds the same parameter, so a parameter cached
        // in two slots reports each gesture once.
        if (parameter != nullptr &&
            std::find(gangParameters.begin(), gangParameters.begin() + static_cast<std::ptrdiff_t>(slot),
                      parameter) == gangParameters.begin() + static_cast<std::ptrdiff_t>(slot))
            parameter->addListener(&gangTap);
    }
}

ChannelGang::~ChannelGang()
{
    auto& apvts = processor.apvts;
    for (const auto& id : getGangedParameterIds())
    {
        apvts.removeParameterListener(id, this);
        apvts.removeParameterListener(id + "B", this);
    }
    for (auto* parameter : gangParameters)
        if (parameter != nullptr)
            parameter->removeListener(&gangTap);

    // No gesture the gang opened for the host may stay open; the user's own gestures are theirs to end.
    endAllGangGestures();
}

juce::RangedAudioParameter* ChannelGang::getGangParameter(int slot) const
{
    return isValidSlot(slot) ? gangParameters[static_cast<size_t>(slot)] : nullptr;
}

bool ChannelGang::isUserGestureActive(int slot) const
{
    return isValidSlot(slot) && userGestureActive[static_cast<size_t>(slot)].load();
}

bool ChannelGang::isGangGestureOpen(int slot) const
{
    return isValidSlot(slot) && gangGestureOpen[static_cast<size_t>(slot)].load();
}

int ChannelGang::findGangSlot(const juce::String& parameterId) const
{
    for (int slot = 0; slot < numSlots; ++slot)
    {
        const auto* parameter = gangParameters[static_cast<size_t>(slot)];
        if (parameter != nullptr && parameter->paramID == parameterId)
            return slot;
    }
    return -1;
}

void ChannelGang::callGestureSuppressed(juce::RangedAudioParameter& parameter, bool begin)
{
    // The previous value is restored rather than cleared, so a call nested inside an already
    // suppressed section stays suppressed.
    const auto wasSuppressed = gangSuppress;
    gangSuppress = true;
    if (begin)
        parameter.beginChangeGesture();
    else
        parameter.endChangeGesture();
    gangSuppress = wasSuppressed;
}

void ChannelGang::beginGangGesture(int slot)
{
    auto* parameter = getGangParameter(slot);
    // Never stacks a second gang gesture, and never opens one on a parameter the user is already
    // dragging.
    if (parameter == nullptr || isGangGestureOpen(slot) || isUserGestureActive(slot))
        return;
    // The flag is raised before beginChangeGesture so the gesture counts as open while the call
    // runs.
    gangGestureOpen[static_cast<size_t>(slot)].exchange(true);
    callGestureSuppressed(*parameter, true);
}

void ChannelGang::endGangGesture(int slot)
{
    auto* parameter = getGangParameter(slot);
    if (parameter == nullptr || !isGangGestureOpen(slot))
        return;
    gangGestureOpen[static_cast<size_t>(slot)].exchange(false);
    callGestureSuppressed(*parameter, false);
}

void ChannelGang::endAllGangGestures()
{
    for (int slot = 0; slot < numSlots; ++slot)
        endGangGesture(slot);
}

void ChannelGang::handleGangGesture(int parameterIndex, bool gestureIsStarting)
{
    // The flags and the twin's gestures belong to the message thread, where the panel runs its gestures.
    if (gangSuppress || !isOnMessageThread())
        return;

    // The tap reports a parameter index rather than an identifier, so the slot is found by
    // comparing indices.
    int slot = -1;
    for (int s = 0; s < numSlots && slot < 0; ++s)
    {
        const auto* parameter = gangParameters[static_cast<size_t>(s)];
        if (parameter != nullptr && parameter->getParameterIndex() == parameterIndex)
            slot = s;
    }
    if (slot < 0)
        return;

    userGestureActive[static_cast<size_t>(slot)].exchange(gestureIsStarting);
    const auto partner = partnerSlot(slot);

    if (gestureIsStarting)
    {
        // The user takes over a parameter on which the gang held a gesture.
        endGangGesture(slot);
        // In dual mode no gesture is opened on the partner, but releasing still ends one below, so
        // a gang gesture opened while linked is closed after switching.
        if (!processor.isDualChannelMode())
            beginGangGesture(partner);
    }
    else
    {
        endGangGesture(partner);
    }
}

void ChannelGang::parameterChanged(const juce::String& parameterId, float newValue)
{
    if (isMirroring.isSetOnThisThread() || processor.isReplacingState() || processor.isDualChannelMode())
        return;

    // The partner is found through the slots rather than by building its identifier, which would
    // allocate on the audio thread; the gang listens only to the sixteen slot identifiers.
    const auto slot = findGangSlot(parameterId);
    if (slot < 0)
        return;
    const auto partner = partnerSlot(slot);
    auto* partnerParameter = getGangParameter(partner);
    if (partnerParameter == nullptr)
        return;

    // Both twins share one range, so this is the source's normalised value.
    const auto target = partnerParameter->convertTo0to1(newValue);
    if (!differ(partnerParameter->getValue(), target))
        return;

    // Opens the partner's gesture here as well, for a user gesture whose partner gesture is not
    // open yet.
    if (isOnMessageThread() && isUserGestureActive(slot) && !isGangGestureOpen(partner))
        beginGangGesture(partner);

    // Both twins share one flag: slots 3 and 11 both map to pairBusy[3].
    auto& busy = pairBusy[static_cast<size_t>(slot % (numSlots / 2))];
    bool idle = false;
    if (!busy.compare_exchange_strong(idle, true))
        return;
    {
        // While the partner is written, this thread's flag makes the partner's own
        // parameterChanged return at the first guard.
        const PerThreadFlag::Scope mirroring(isMirroring);
        partnerParameter->setValueNotifyingHost(target);
    }
    busy.store(false);
}

void ChannelGang::copyChannelAToB()
{
    // Held for the whole copy, so none of the writes to B mirror back onto A.
    const PerThreadFlag::Scope mirroring(isMirroring);
    auto& apvts = processor.apvts;

    for (const auto& id : getGangedParameterIds())
    {
        auto* a = apvts.getParameter(id);
        auto* b = apvts.getParameter(id + "B");
        if (a == nullptr || b == nullptr)
            continue;

        const auto value = a->getValue();
        if (!differ(value, b->getValue()))
            continue;

        const auto slot = findGangSlot(b->paramID);
        // When a gesture is already running on the twin, only the value is written inside it.
        if (slot >= 0 && (isGangGestureOpen(slot) || isUserGestureActive(slot)))
        {
            b->setValueNotifyingHost(value);
            continue;
        }

        // Suppressed so the tap does not record this complete gesture as the user's.
        const auto wasSuppressed = gangSuppress;
        gangSuppress = true;
        b->beginChangeGesture();
        b->setValueNotifyingHost(value);
        b->endChangeGesture();
        gangSuppress = wasSuppressed;
    }
}
