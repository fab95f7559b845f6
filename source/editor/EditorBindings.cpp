#include "editor/VelloxEditor.h"

void VelloxEditor::bypassChanged(float value)
{
    setPowered(value < 0.5f);
}

void VelloxEditor::togglePower()
{
    // The switch's look follows the parameter through bypassChanged, not the click.
    if (bypassAttachment != nullptr)
        bypassAttachment->setValueAsCompleteGesture(powered ? 1.0f : 0.0f);
}
