/*
 * Checks that the bank getters and setters accept a null parameter: reads return fixed fallbacks
 * and writes do nothing.
 */
#include "editor/BankBindings.h"

#include <gtest/gtest.h>

TEST(BankBindings, MissingParametersReadTheirFallbackAndIgnoreClicks)
{
    EXPECT_EQ(getRatioValue(nullptr), 0);
    EXPECT_EQ(getRevisionValue(nullptr), 4);
    EXPECT_NO_THROW(setRatioValue(nullptr, 3));
    EXPECT_NO_THROW(setRevisionValue(nullptr, 1));
}
