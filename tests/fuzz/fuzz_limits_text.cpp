// The limits correction on any three texts (the input split at its first two
// newlines): the result is always in range.
#include <cmath>
#include <cstdint>
#include <string>

#include "core/analysis/limits_correction.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string fields[3];
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const size_t end = i < 2 ? text.find('\n', start) : std::string::npos;
        fields[i] = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? text.size() : end + 1;
    }
    float minStep = 0, maxStep = 0;
    int32_t steps = 0;
    CorrectLimitsFromText(fields[0].c_str(), fields[1].c_str(), fields[2].c_str(), &minStep, &maxStep, &steps);
    FUZZ_REQUIRE(minStep >= 0.0f && minStep <= maxStep && maxStep <= kLimitMaxFraction);
    FUZZ_REQUIRE(steps >= 1 && steps <= kLimitMaxSteps);
    // Reading alone never looks past the eighth character.
    const float first = ReadLimitFloat(fields[0].c_str());
    const std::string cut = fields[0].substr(0, kLimitFieldChars);
    const float firstCut = ReadLimitFloat(cut.c_str());
    FUZZ_REQUIRE((std::isnan(first) && std::isnan(firstCut)) || first == firstCut);
    FUZZ_REQUIRE(ReadLimitInt(fields[2].c_str()) == ReadLimitInt(fields[2].substr(0, kLimitFieldChars).c_str()));
    return 0;
}
