#include <gtest/gtest.h>

#include "core/render/times_metrics.h"

namespace {

// Advances in units of a 2048-unit em, as Liberation Serif has them: the
// plus-minus sign of the FD rows is wider than the half em that stands for
// any other character beyond ASCII, and control characters take no room.
TEST(TimesMetrics, WidthsOfSignsAndControlCharacters)
{
    struct Case {
        const char* what;
        const char* utf8;
        bool italic;
        int units;
    } cases[] = {
        {"letter", "H", false, 1479},
        {"plus-minus", "\xC2\xB1", false, 1124},
        {"italic plus-minus", "\xC2\xB1", true, 1124},
        {"two-byte letter", "\xC3\xA9", false, 1024},
        {"three-byte dash", "\xE2\x80\x94", false, 1024},
        {"tab and DEL", "a\tb\x7F", false, 909 + 1024},
        {"FD row", "1 \xC2\xB1 0", false, 1024 + 512 + 1124 + 512 + 1024},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(TimesTextWidthEm(c.utf8, c.italic), c.units / 2048.0) << c.what;
}

} // namespace
