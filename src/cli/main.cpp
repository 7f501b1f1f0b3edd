// zandry-measure: measures one particle of an 8-bit bitmap, as a click in the
// desktop does.
#include <csignal>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <unistd.h>

#include "cli_all.h"
#include "cli_measure.h"
#include "cli_options.h"

namespace {
// Help and version are the answer itself: output that cannot be written fails.
int Answer(const std::string& text)
{
    std::cout << text;
    if (!std::cout.flush()) {
        std::cerr << "zandry-measure: cannot write to standard output\n";
        return 2;
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    // Past a file size limit a write fails and is reported like a full disk,
    // instead of the signal killing the tool with its temporary left behind.
    std::signal(SIGXFSZ, SIG_IGN);
    CMeasureOptions opts;
    std::string error;
    switch (ParseMeasureOptions(argc, argv, &opts, &error)) {
    case ParseResult::help:
        return Answer(MeasureUsage());
    case ParseResult::version:
        return Answer(std::string("zandry-measure ") + ZANDRY_VERSION + "\n");
    case ParseResult::error:
        std::cerr << "zandry-measure: " << error << "\n";
        return 2;
    case ParseResult::ok:
        break;
    }
    try {
        const int status = opts.all ? RunAll(opts, std::cout, std::cerr, isatty(STDERR_FILENO) != 0)
                                    : RunMeasure(opts, std::cout, std::cerr);
        // A report that could not be written is no success.
        if (!std::cout.flush()) {
            std::cerr << "zandry-measure: cannot write the report to standard output\n";
            return 2;
        }
        return status;
    } catch (const std::bad_alloc&) {
        std::cerr << "zandry-measure: out of memory\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "zandry-measure: " << e.what() << "\n";
        return 2;
    }
}
