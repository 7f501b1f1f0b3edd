// The core's own time for one particle, the request made from the tool's
// options: the image read once as zandry-measure reads it, then measured REPS
// times on a fresh copy of its block (the copy not timed). The Python
// module's time for the same call, less this, is what the module adds.
//
//   zandry_measure_particle_timing REPS IMAGE --seed X,Y [OPTION...]
//
// Prints the median, the fastest and the mean call in microseconds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "cli_load.h"
#include "cli_measure.h"
#include "cli_options.h"
#include "core/image/dib.h"

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s REPS IMAGE --seed X,Y [OPTION...]\n", argv[0]);
        return 2;
    }
    const int reps = std::atoi(argv[1]);
    // The options as zandry-measure gets them: argv[1] stands for its name.
    CMeasureOptions opts;
    std::string error;
    if (reps < 1 || ParseMeasureOptions(argc - 1, argv + 1, &opts, &error) != ParseResult::ok) {
        std::fprintf(stderr, "%s\n", reps < 1 ? "REPS is at least 1" : error.c_str());
        return 2;
    }
    CMeasurableImage image;
    error = LoadMeasurableImage(opts.imagePath, opts, &image);
    if (!error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    const CGlobalHandle block(image.dib.release());

    std::vector<double> us;
    us.reserve(size_t(reps));
    for (int i = 0; i < reps; ++i) {
        CMeasurableImage loaded;
        loaded.dib.reset(DibDuplicate(block.get()));
        CMeasuredImage measured{};
        GRAPHDATA data;
        const auto start = std::chrono::steady_clock::now();
        const int status = MeasureParticle(opts, opts.imagePath, loaded, &measured, &data, &error);
        const auto end = std::chrono::steady_clock::now();
        if (status != 0) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        us.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    const double mean = std::accumulate(us.begin(), us.end(), 0.0) / reps;
    std::sort(us.begin(), us.end());
    std::printf("%.3f %.3f %.3f\n", us[us.size() / 2], us.front(), mean);
    return 0;
}
