#pragma once

#include "gui/GlimmoVU.h"

// The channel strips' gain-reduction meter: pictured face and bezel, tapered needle, one soft shadow.
GlimmoVU::Style makeChannelVuStyle();
