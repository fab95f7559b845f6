/*
 * Gives VelloxEditor its list of ganged identifiers, a gesture tap that forwards each parameter
 * gesture to the editor's handleGangGesture, and a lookup from a parameter identifier to its slot.
 */
#include "editor/VelloxEditor.h"

juce::StringArray getGangedParameterIds()
{
    return {"input", "output", "attack", "release", "ratio", "mix", "scHpf", "grLimit"};
}

void VelloxEditor::GangGestureTap::parameterGestureChanged(int parameterIndex, bool gestureIsStarting)
{
    editor->handleGangGesture(parameterIndex, gestureIsStarting);
}

int VelloxEditor::findGangSlot(const juce::String& parameterId) const
{
    // A linear search that skips null slots and returns the first slot whose identifier matches,
    // or -1 when none does.
    for (size_t slot = 0; slot < gangParameters.size(); ++slot)
        if (gangParameters[slot] != nullptr && gangParameters[slot]->getParameterID() == parameterId)
            return static_cast<int>(slot);
    return -1;
}

// The A/B gang is not wired yet: the two channels' parameters stay independent.
void VelloxEditor::beginGangGesture(int) {}
void VelloxEditor::endGangGesture(int) {}
void VelloxEditor::endAllGangGestures() {}
void VelloxEditor::handleGangGesture(int, bool) {}
void VelloxEditor::parameterChanged(const juce::String&, float) {}
void VelloxEditor::copyChannelAToB() {}
