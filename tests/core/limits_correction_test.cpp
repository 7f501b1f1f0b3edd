/*
 * Checks how typed limits become usable numbers: each field is read from its first eight
 * characters, then the pair is put in order within 0 to 0.6 and the step count within 1 to 5000.
 */
#include <gtest/gtest.h>

#include "core/analysis/limits_correction.h"

TEST(LimitsCorrection, TypedInputIsBroughtIntoRange)
{
    struct Case {
        const char *min, *max, *steps;
        float wantMin, wantMax;
        int32_t wantSteps;
    };
    // Limits typed the wrong way round are exchanged, so 0.7 and 0.2 give 0.2 and 0.6. Text
    // without a finite number counts as 0, whereas 1e999 overflows to the upper bound.
    const Case cases[] = {
        {"0.7", "0.2", "0", 0.2f, 0.6f, 1},
        {"-1", "abc", "99999", 0.0f, 0.0f, 5000},
        {"0.123456789", "0.5", "50", 0.123456f, 0.5f, 50},
        {"  0.25", "+0.5e0", "  12xyz", 0.25f, 0.5f, 12},
        {".5", "5.", "-3", 0.5f, 0.6f, 1},
        {"nan", "inf", "7.9", 0.0f, 0.0f, 7},
        {"1e-2", "0.1e", "123456789", 0.01f, 0.1f, 5000},
        {"", "0.3", "", 0.0f, 0.3f, 1},
        {"1e-999", "1e999", "5", 0.0f, 0.6f, 5},
        // A comma is a decimal mark like the point; a second mark ends the number.
        {"0,3", "0.3", "5,9", 0.3f, 0.3f, 5},
        {"0,05", "0,35", "50", 0.05f, 0.35f, 50},
        {",5", "1,5e-1", "  7", 0.15f, 0.5f, 7},
        {"0,1,2", "0.4,5", "3", 0.1f, 0.4f, 3},
        {"-0,2", ",", "9", 0.0f, 0.0f, 9},
        {"0,123456789", "0,7", "50", 0.123456f, 0.6f, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.min) + " | " + c.max + " | " + c.steps);
        float mn = -9, mx = -9;
        int32_t st = -9;
        CorrectLimitsFromText(c.min, c.max, c.steps, &mn, &mx, &st);
        EXPECT_EQ(mn, c.wantMin);
        EXPECT_EQ(mx, c.wantMax);
        EXPECT_EQ(st, c.wantSteps);
    }
}

TEST(LimitsCorrection, EightCharactersOfEachFieldAreRead)
{
    EXPECT_EQ(ReadLimitFloat("0.123456789"), 0.123456f);
    // The reader itself does not limit the range; the 5000 cap belongs to CorrectLimitsFromText.
    EXPECT_EQ(ReadLimitInt("123456789"), 12345678);
    EXPECT_EQ(ReadLimitFloat("       0.5"), 0.0f); // eight blanks: no number left
}
