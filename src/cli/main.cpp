// zandry-measure: measures one particle of an 8-bit bitmap, as a click in the
// desktop does.
#include <iostream>

#include "cli_measure.h"
#include "cli_options.h"

int main(int argc, char** argv)
{
    CMeasureOptions opts;
    std::string error;
    switch (ParseMeasureOptions(argc, argv, &opts, &error)) {
    case ParseResult::help:
        std::cout << MeasureUsage();
        return 0;
    case ParseResult::version:
        std::cout << "zandry-measure " << ZANDRY_VERSION << "\n";
        return 0;
    case ParseResult::error:
        std::cerr << "zandry-measure: " << error << "\n";
        return 2;
    case ParseResult::ok:
        break;
    }
    return RunMeasure(opts, std::cout, std::cerr);
}
