/*
 * Lays the words out as a main-style argument vector for ParseMeasureOptions and raises its
 * refusal as a Python ValueError.
 */
#include "request.h"

#include <pybind11/pybind11.h>

CMeasureOptions RequestOptions(const std::vector<std::string>& words)
{
    std::vector<std::string> args;
    args.reserve(words.size() + 1);
    args.push_back("zandry-measure");
    args.insert(args.end(), words.begin(), words.end());
    std::vector<char*> argv;
    // These pointers reach into the strings of `args`, which must stay unchanged until parsing
    // ends.
    for (std::string& a : args)
        argv.push_back(a.data());
    // The closing null is not counted: two words give a count of 3 and four pointers.
    argv.push_back(nullptr);
    CMeasureOptions opts;
    std::string error;
    if (ParseMeasureOptions(int(args.size()), argv.data(), &opts, &error) != ParseResult::ok)
        throw pybind11::value_error(error.empty() ? "the options were refused" : error);
    return opts;
}
