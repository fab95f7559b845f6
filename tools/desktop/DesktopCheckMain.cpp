#include "DesktopCheck.h"

#include <iostream>

// vellox-desktop-check: exits 0 when a window manager runs on $DISPLAY; otherwise prints why not, in one
// line, and exits 1.
int main()
{
    const auto problem = vellox::desktop::windowManagerProblem();
    if (problem.empty())
        return 0;
    std::cout << problem << "\n";
    return 1;
}
