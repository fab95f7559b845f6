#pragma once

#include "DesktopCheck.h"

#include <gtest/gtest.h>

// Tests that put real windows, menus and dialogs on screen need a display with a window manager. Without
// one, JUCE's first window ends the whole process on an X error, so such a test asks first, as
// ASSERT_TRUE(windowManagerRunning()), and fails at once with the reason.
inline ::testing::AssertionResult windowManagerRunning()
{
    const auto problem = vellox::desktop::windowManagerProblem();
    if (problem.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "this test shows real windows and needs a window manager: " << problem;
}
