/*
 * Measures text by adding up advance widths from built-in tables, one upright and one italic.
 * TimesTextWidthEm steps through the UTF-8 bytes, looks printable ASCII up by its distance from
 * the space and gives fixed widths to everything beyond ASCII. The sum stays in whole font units
 * and is divided by the em only at the end.
 */
#include "core/render/times_metrics.h"

#include <cstdint>

namespace {

// Advances of ' ' .. '~' in units of a 2048-unit em (Liberation Serif
// shares them with the Times face it stands in for).
const uint16_t kRegular[95] = {
    512,  682,  836,  1024, 1024, 1706, 1593, 369,  682,  682,  1024, 1155, 512,  682,  512,  569,
    1024, 1024, 1024, 1024, 1024, 1024, 1024, 1024, 1024, 1024, 569,  569,  1155, 1155, 1155, 909,
    1886, 1479, 1366, 1366, 1479, 1251, 1139, 1479, 1479, 682,  797,  1479, 1251, 1821, 1479, 1479,
    1139, 1479, 1366, 1139, 1251, 1479, 1479, 1933, 1479, 1479, 1251, 682,  569,  682,  961,  1024,
    682,  909,  1024, 909,  1024, 909,  682,  1024, 1024, 569,  569,  1024, 569,  1593, 1024, 1024,
    1024, 1024, 682,  797,  569,  1024, 1024, 1479, 1024, 1024, 909,  983,  410,  983,  1108,
};
// Must keep the order and length of kRegular, because the same index serves both tables.
const uint16_t kItalic[95] = {
    512,  682,  860,  1024, 1024, 1706, 1593, 438,  682,  682,  1024, 1382, 512,  682,  512,  569,
    1024, 1024, 1024, 1024, 1024, 1024, 1024, 1024, 1024, 1024, 682,  682,  1382, 1382, 1382, 1024,
    1884, 1251, 1251, 1366, 1479, 1251, 1251, 1479, 1479, 682,  909,  1366, 1139, 1706, 1366, 1479,
    1251, 1479, 1251, 1024, 1139, 1479, 1251, 1706, 1251, 1139, 1139, 797,  569,  797,  864,  1024,
    682,  1024, 1024, 909,  1024, 909,  569,  1024, 1024, 569,  569,  909,  569,  1479, 1024, 1024,
    1024, 1024, 797,  797,  569,  1024, 909,  1366, 909,  909,  797,  819,  563,  819,  1108,
};
constexpr uint16_t kPlusMinus = 1124;
constexpr uint16_t kOther = 1024;
constexpr double kUnitsPerEm = 2048.0;

} // namespace

double TimesTextWidthEm(const std::string& utf8, bool bItalic)
{
    const uint16_t* table = bItalic ? kItalic : kRegular;
    uint32_t units = 0;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            // 'A' is 0x41, so its index is 33 and its upright advance 1479.
            units += (c >= 0x20 && c < 0x7F) ? table[c - 0x20] : 0;
            ++i;
            continue;
        }
        // A multi-byte sequence: its lead byte gives its length.
        const size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        // The bounds test comes before the second byte is read, so a text that ends in a lone 0xC2
        // counts it as an ordinary character.
        const bool plusMinus = c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) == 0xB1;
        units += plusMinus ? kPlusMinus : kOther;
        // A sequence cut off at the end can carry i past the size, and the loop's less-than test
        // then ends it.
        i += len;
    }
    // An upright 'A' followed by a plus-minus sign gives 1479 + 1124 = 2603 units, about 1.27 em.
    return units / kUnitsPerEm;
}
