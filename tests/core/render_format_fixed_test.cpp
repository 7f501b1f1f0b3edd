/*
 * Compares two fixed-decimal formatters with tables of value, decimals and expected text.
 * FormatFixed keeps the point even with no decimals, rounds ties away from zero and keeps the
 * minus sign of a negative value that rounds to zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/render/format_fixed.h"

namespace {

struct FixedCase {
    float value;
    int decimals;
    const char* text;
};

// The worked values, then the carries, ties and tiny values around them.
const FixedCase kCases[] = {
    {1.2345f, 2, "1.23"},  {-0.25f, 2, "-0.25"},  {0.05f, 4, "0.0500"}, {20.0f, 0, "20."},
    {0.4f, 0, "0."},       {0.6f, 0, "1."},       {0.006f, 2, "0.01"},  {-0.001f, 2, "-0.00"},
    {0.0004f, 2, "0.00"},  {0.0f, 3, "0.000"},    {123.5f, 0, "124."},  {7.0f, 0, "7."},
    {9.996f, 2, "10.00"},  {0.00001f, 2, "0.00"}, {0.125f, 2, "0.13"},  {0.999f, 2, "1.00"},
    {-0.125f, 2, "-0.13"}, {99.5f, 0, "100."},    {1000.0f, 0, "1000."}, {-2.5f, 0, "-3."},
    {0.5f, 4, "0.5000"},   {3.4e38f, 0, "339999995214436420000000000000000000000."},
};

// 0.125 and -2.5 are exact in binary, so they are true ties: they must give 0.13 and -3., where
// rounding to even would give 0.12 and -2.
TEST(FormatFixed, WorkedValuesAndEdges)
{
    for (const FixedCase& c : kCases)
        EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text) << c.value << " with " << c.decimals;
}

TEST(FormatFixed, NonFiniteValuesHaveAText)
{
    EXPECT_EQ(FormatFixed(std::numeric_limits<float>::quiet_NaN(), 2), "nan");
    EXPECT_EQ(FormatFixed(std::numeric_limits<float>::infinity(), 2), "inf");
    EXPECT_EQ(FormatFixed(-std::numeric_limits<float>::infinity(), 0), "-inf");
}

TEST(FormatFixed, PrintfStyleFourDecimals)
{
    // The float nearest 0.12345 lies slightly above it, so 0.1235 is plain rounding and not a tie.
    const FixedCase cases[] = {{0.0f, 4, "0.0000"}, {0.12345f, 4, "0.1235"}, {1.5f, 4, "1.5000"},
                               {-0.00004f, 4, "-0.0000"}};
    for (const FixedCase& c : cases)
        EXPECT_EQ(FormatPrintfFixed(c.value, c.decimals), c.text) << c.value;
}

} // namespace
