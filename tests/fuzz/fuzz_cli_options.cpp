// The command-line option parser on any arguments (the input split at NUL
// bytes): it answers, and an error is one line.
#include <cstdint>
#include <string>
#include <vector>

#include "cli_options.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> args{"zandry-measure"};
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += char(data[i]);
        }
    }
    if (size)
        args.push_back(current);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    CMeasureOptions opts;
    std::string error;
    const ParseResult r = ParseMeasureOptions(int(args.size()), argv.data(), &opts, &error);
    bool newlineGiven = false;
    for (const std::string& a : args)
        newlineGiven |= a.find('\n') != std::string::npos;
    if (r == ParseResult::error) {
        // One line, unless it quotes an argument that holds a newline.
        FUZZ_REQUIRE(!error.empty() && (newlineGiven || error.find('\n') == std::string::npos));
    } else if (r == ParseResult::ok) {
        FUZZ_REQUIRE(opts.minStep >= 0.0f && opts.minStep <= opts.maxStep && opts.steps >= 1);
        // One image and a seed; or, with --all, images and no seed.
        FUZZ_REQUIRE(!opts.imagePath.empty() && opts.imagePath == opts.imagePaths.front());
        FUZZ_REQUIRE(opts.all ? !opts.haveSeed : opts.haveSeed && opts.imagePaths.size() == 1);
        FUZZ_REQUIRE(opts.pageWidth >= 100 && opts.pageHeight >= 100);
        FUZZ_REQUIRE(opts.maxPixels >= 1 && opts.maxPixels <= (uint64_t(1) << 62));
        for (const CFitRange& f : opts.fits)
            FUZZ_REQUIRE(f.from < f.to);
    }
    return 0;
}
