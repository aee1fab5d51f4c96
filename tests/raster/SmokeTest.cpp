/*
 * Checks that RGB puts red lowest and blue highest.
 */
#include <gtest/gtest.h>
#include "raster/Colour.h"
TEST(Smoke, Colour) { EXPECT_EQ(RGB(1, 2, 3), 0x030201u); }
