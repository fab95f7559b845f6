#pragma once

#include <string>

namespace vellox::desktop
{
// Why windows cannot be shown and managed on the display that $DISPLAY names, in one line; empty when a
// window manager runs there. Opens a connection of its own, so it can be asked at any time.
std::string windowManagerProblem();
} // namespace vellox::desktop
