/*
 * Turns the argument vector into a filled CMeasureOptions or a one-line error, and holds the help
 * text. ParseMeasureOptions walks the arguments once from left to right, converting and
 * range-checking each value as it meets it; rules that join several options wait until the walk is
 * over, because options may come in any order. After that the path splits: --all goes to
 * CheckAllOptions, which refuses what does not fit a table and fills in defaults, while a single
 * measurement must have exactly one image and a seed. Helpers report failure by writing the error
 * text and returning false, which the parser turns into ParseResult::error. The options may be
 * partly filled by then, so they count only when the result is ok.
 */
#include "cli_options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cli_numbers.h"
#include "core/analysis/limits_correction.h"
#include "core/image/scale_text.h"
#include "cli_svg.h"

namespace {

// Keeps empty pieces, so the number of parts is one more than the number of commas: "1,,2" gives
// three parts, "1," gives two, and an empty string gives one empty part. Callers rely on this to
// refuse a wrong number of fields by size alone.
std::vector<std::string> SplitCommas(const std::string& s)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t comma = s.find(',', start);
        // Without a further comma the length is npos, which makes substr take everything up to the
        // end of the string.
        parts.push_back(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            return parts;
        start = comma + 1;
    }
}

// Returns false whatever the text, so a bool parser can set its message and leave in one return
// statement.
bool Fail(std::string* error, const std::string& text)
{
    *error = text;
    return false;
}

bool ParseSeed(const std::string& value, CMeasureOptions* o, std::string* error)
{
    auto parts = SplitCommas(value);
    // The size test must come first: short-circuiting keeps parts[0] and parts[1] from being read
    // when they do not exist. The bounds are the whole int32_t range, because the image size is
    // not known here; a seed outside the image is not caught by this check.
    if (parts.size() != 2 || !ParseWholeNumber(parts[0], INT32_MIN, INT32_MAX, &o->seedX) ||
        !ParseWholeNumber(parts[1], INT32_MIN, INT32_MAX, &o->seedY))
        return Fail(error, "--seed takes X,Y: two whole numbers, e.g. --seed 120,85");
    // Set after both numbers have been read, so the flag never stands for half a seed.
    // ParseMeasureOptions requires it for a single particle and CheckAllOptions refuses it with
    // --all.
    o->haveSeed = true;
    return true;
}

bool ParseLimits(const std::string& value, CMeasureOptions* o, std::string* error)
{
    // The number of fields is the one thing refused here; what the fields say is left to the
    // correction. "0,0.5" is an error, while "0,,50" has three parts and goes on with an empty
    // maximum.
    auto parts = SplitCommas(value);
    if (parts.size() != 3)
        return Fail(error, "--limits takes MIN,MAX,STEPS, e.g. --limits 0,0.5,50");
    // Corrected as every typed limit is: never refused.
    CorrectLimitsFromText(parts[0].c_str(), parts[1].c_str(), parts[2].c_str(), &o->minStep, &o->maxStep,
                          &o->steps);
    return true;
}

bool ParseMethods(const std::string& value, CMeasureOptions* o, std::string* error)
{
    // The default has every bit set, so it has to be cleared before the listed methods are added.
    // It also makes a second --methods replace the first one instead of adding to it.
    o->methods.reset();
    if (value == "none")
        return true;
    // "none" was matched above as the whole value; inside a list it is looked up like any other
    // word. Naming a method twice sets the same bit again and changes nothing.
    for (const std::string& word : SplitCommas(value)) {
        if (const MeasuringMethod* m = MethodOfWord(word)) {
            o->methods.set(MethodIndex(*m));
            continue;
        }
        // The accepted words come from the method table, so the message follows the table when a
        // method is added. Each word brings its own ", ", which lets "or none" follow directly.
        std::string words;
        for (const MeasuringMethod& m : kMeasuringMethods)
            words += std::string(m.cliWord) + ", ";
        return Fail(error, "--methods takes a comma list of " + words + "or none (got \"" + word + "\")");
    }
    return true;
}

// --all measures every particle: no seed, one table, no per-particle files.
bool CheckAllOptions(CMeasureOptions* o, std::string* error)
{
    // Runs after all arguments have been read, so it sees a --seed given before or after --all.
    // The refusals here do not undo anything already stored in the options.
    if (o->haveSeed)
        return Fail(error, "--all measures every particle: it takes no --seed");
    // An empty string stands for "not asked for" in these three fields, which is why the parser
    // refuses empty names for them.
    if (!o->outGra.empty() || !o->svgPrefix.empty() || !o->saveBinary.empty())
        return Fail(error, "--all writes one table: it takes no -o, --svg or --save-binary");
    // Without a range asked for, the table gives the suggested one: a
    // method measured and printed nowhere would be time lost.
    if (o->fits.empty())
        o->autoFit = true;
    // haveFormat tells the untouched default from a typed choice, as both leave format at text:
    // without --format the table becomes csv, but an explicit --format text is an error.
    if (!o->haveFormat)
        o->format = CMeasureOptions::csv;
    else if (o->format == CMeasureOptions::text)
        return Fail(error, "--all writes --format csv or json");
    // A single measurement can fall back on the value of the seed pixel; with --all there is no
    // seed, so the value is settled here. Setting haveParticle as well makes 255 look like a typed
    // --particle to later code, and a value that was really typed is kept.
    if (!o->haveParticle) {
        o->particle = 255; // no clicked pixel to read it from
        o->haveParticle = true;
    }
    return true;
}

} // namespace

// Carries the option's own name along with the limit, so that a refusal made in the image code can
// tell the user which option to change.
CPixelBudget MeasureBudget(const CMeasureOptions& opts)
{
    CPixelBudget budget;
    budget.maxPixels = opts.maxPixels;
    budget.limitName = "--max-pixels";
    return budget;
}

// One string literal joined from its lines, so the pointer stays valid for the whole run and must
// not be freed. The defaults and ranges in it are typed by hand: a change to CMeasureOptions or to
// a range in ParseMeasureOptions has to be repeated here.
const char* MeasureUsage()
{
    return "usage: zandry-measure IMAGE --seed X,Y [options]\n"
           "       zandry-measure IMAGE... --all [options]\n"
           "Measures the particle under the pixel X,Y (column from the left, row from the top):\n"
           "contour, perimeter, Feret diameter, area, and the hybrid, box counting and covering\n"
           "set series; with --all, every particle of every image given. Indexed bitmaps (1, 4\n"
           "or 8 bits, uncompressed or RLE) are measured by their colour indexes; any other\n"
           "image (24/32-bit bitmaps, PNG, TIFF, JPEG, ...) becomes a two-valued image through\n"
           "a threshold: particle 255, background 0.\n"
           "\n"
           "options:\n"
           "  --seed X,Y               the clicked pixel (required without --all)\n"
           "  --particle V             particle pixel value 0-255 (default: the seed pixel's value;\n"
           "                           255 with --all)\n"
           "  --limits MIN,MAX,STEPS   step limits as fractions of the Feret diameter and the\n"
           "                           number of steps (default 0,0.5,50; corrected into\n"
           "                           0-0.6 and 1-5000 as the limits dialog does)\n"
           "  --methods LIST           comma list of hybrid, box (box counting), mass (the\n"
           "                           covering set), or none (default all)\n"
           "  --no-area                do not compute the particle's area\n"
           "  -o FILE.gra              save the measurement as a graph file (-o /dev/stdout\n"
           "                           writes the graph file alone on standard output)\n"
           "  --threshold otsu|LEVEL   threshold of an image without colour indexes: Otsu's\n"
           "                           automatic level (default) or a grey level on the image's\n"
           "                           own scale (0-255, or 0-65535 for 16-bit images);\n"
           "                           particle pixels are those brighter than the level\n"
           "  --dark-particles         particle pixels are those at or below the level\n"
           "  --save-binary FILE.bmp   save the two-valued image as an 8-bit bitmap (a scale in\n"
           "                           um as its pixels per metre)\n"
           "  --format text|json|csv   report format on standard output (default text); csv\n"
           "                           writes the measurement as a table: its quantities, the\n"
           "                           fitted and suggested lines, then one row per step; with\n"
           "                           --all, csv (the default) or json, one row per particle\n"
           "  --spacing even|log       steps evenly spaced in pixels (default) or in the logarithm,\n"
           "                           from the smallest limit to the largest; small steps then\n"
           "                           go a pixel apart, so no two share a box side\n"
           "  --grid-shifts G          box counting and the covering set take, for each box side,\n"
           "                           the smallest count over G grid origins spread over the box\n"
           "                           (default 1: the one grid)\n"
           "  --fit FROM:TO            fit line 1 over the steps FROM to TO (indices from 0) on\n"
           "                           every measured method page; a second --fit gives line 2;\n"
           "                           with -o the graph file keeps the lines\n"
           "  --fit auto               also report each measured method's suggested scaling\n"
           "                           range: the longest stretch of steps where the local\n"
           "                           dimension stays flat, its fit, and the other plateaus\n"
           "                           found (\"no scaling range\" when none qualifies); with\n"
           "                           --all, the default when no --fit is given\n"
           "  --min-decades D          with --fit auto, the shortest plateau that qualifies, in\n"
           "                           decades of step (default 1)\n"
           "  --svg PREFIX             draw the pages as PREFIX-0.svg (general information) and\n"
           "                           PREFIX-1.svg ... PREFIX-3.svg (the measured methods)\n"
           "  --page-size W,H          size of the drawn pages in pixels (default 1000,700)\n"
           "  --max-pixels N           refuse, from its header and before decoding it, an image\n"
           "                           that would hold more memory than N pixels of one byte\n"
           "                           (default 1073741824 = 2^30; an imported image counts the\n"
           "                           bytes of its decoded copy and grey levels); contours are\n"
           "                           held to the same budget\n"
           "  --scale PX_PER_UNIT      with --unit: the image's scale, pixels per unit (a number\n"
           "                           from 1e-9 to 1e9), over the one its file states; lengths\n"
           "                           and areas are then reported in the unit beside pixels (a\n"
           "                           bitmap's pixels per metre, or a PNG's or TIFF's\n"
           "                           resolution, give pixels per um, unless they are 72 or 96\n"
           "                           dpi or differ across and down)\n"
           "  --unit NAME              the unit's name, up to 16 bytes of letters, digits, _, µ,\n"
           "                           μ or Å (e.g. um, mm, µm)\n"
           "  --all                    measure every particle of every image given into one\n"
           "                           table, one row per particle (see --format)\n"
           "  --min-pixels N           with --all, skip particles of fewer than N pixels\n"
           "                           (default 10)\n"
           "                           The table has perimeter_UNIT, feret_UNIT and area_UNIT2\n"
           "                           after touches_border when --scale is given, or when the\n"
           "                           first image's file states a scale (in um); an image\n"
           "                           whose file states none then leaves them empty\n"
           "  -j N                     threads (default: one per core): with --all, particles\n"
           "                           measured side by side; otherwise the analysis of a large\n"
           "                           particle; the results are the same for any number\n"
           "  -h, --help               show this help\n"
           "  --version                show the version\n"
           "\n"
           "exit status: 0 measured, 1 nothing to measure, 2 usage or input error; with --all\n"
           "0 when every image was measured, 1 when no particle was found, 2 when an image\n"
           "failed (the others are still measured)\n";
}

// Expects `o` to hold its defaults, as options not given leave their fields alone. When an option
// is repeated the last one wins, except that --fit and image paths add up. The first error ends
// the walk, so later arguments go unread.
ParseResult ParseMeasureOptions(int argc, char** argv, CMeasureOptions* o, std::string* error)
{
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as the value, whatever it looks like: in "--seed --all" the
        // seed's value is "--all", which ParseSeed then refuses. This is also what lets a value
        // begin with a minus sign. Because `i` is captured by reference, advancing it here keeps
        // the loop from reading the value again as an option.
        auto value = [&](std::string* out) {
            if (i + 1 >= argc) {
                *error = arg + " needs a value";
                return false;
            }
            *out = argv[++i];
            return true;
        };
        std::string v;
        // Answers at once, before the checks after the loop, so --help and --version work without
        // an image or a seed. A mistake in an earlier argument is still reported first.
        if (arg == "-h" || arg == "--help")
            return ParseResult::help;
        if (arg == "--version")
            return ParseResult::version;
        if (arg == "--seed") {
            if (!value(&v) || !ParseSeed(v, o, error))
                return ParseResult::error;
        } else if (arg == "--particle") {
            if (!value(&v))
                return ParseResult::error;
            if (!ParseWholeNumber(v, 0, 255, &o->particle)) {
                *error = "--particle takes a pixel value from 0 to 255";
                return ParseResult::error;
            }
            o->haveParticle = true;
        } else if (arg == "--limits") {
            if (!value(&v) || !ParseLimits(v, o, error))
                return ParseResult::error;
        } else if (arg == "--methods") {
            if (!value(&v) || !ParseMethods(v, o, error))
                return ParseResult::error;
        } else if (arg == "--threshold") {
            if (!value(&v))
                return ParseResult::error;
            // Recorded for "otsu" as well, so later code can tell a typed threshold from the
            // default although both leave the level at -1.
            o->haveThreshold = true;
            if (v == "otsu") {
                // -1 lies outside the accepted levels and so can mean Otsu; 0 is a level in its
                // own right. The upper bound is that of 16-bit images, since the depth of the
                // image is not known yet: 300 passes here even when the image turns out to have 8
                // bits.
                o->thresholdLevel = -1;
            } else if (!ParseWholeNumber(v, 0, 65535, &o->thresholdLevel)) {
                *error = "--threshold takes otsu or a grey level from 0 to 65535";
                return ParseResult::error;
            }
        } else if (arg == "--dark-particles") {
            o->darkParticles = true;
        } else if (arg == "--save-binary") {
            if (!value(&o->saveBinary))
                return ParseResult::error;
            // An empty name, as from an unset shell variable in quotes, would be indistinguishable
            // from the option not being given, so it is refused here. The same holds for -o and
            // --svg below.
            if (o->saveBinary.empty()) {
                *error = "--save-binary needs a file name";
                return ParseResult::error;
            }
        } else if (arg == "--no-area") {
            o->computeArea = false;
        } else if (arg == "-o") {
            if (!value(&o->outGra))
                return ParseResult::error;
            if (o->outGra.empty()) {
                *error = "-o needs a file name";
                return ParseResult::error;
            }
        } else if (arg == "--format") {
            if (!value(&v))
                return ParseResult::error;
            if (v == "text")
                o->format = CMeasureOptions::text;
            else if (v == "json")
                o->format = CMeasureOptions::json;
            else if (v == "csv")
                o->format = CMeasureOptions::csv;
            else {
                *error = "--format takes text, json or csv";
                return ParseResult::error;
            }
            // Reached after a valid word; CheckAllOptions needs it to see that the format was
            // chosen.
            o->haveFormat = true;
        } else if (arg == "--all") {
            o->all = true;
        } else if (arg == "--min-pixels") {
            if (!value(&v))
                return ParseResult::error;
            // Zero is allowed, and then no particle falls below the minimum.
            if (!ParseDigits(v, 0, INT32_MAX, &o->minPixels)) {
                *error = "--min-pixels takes a pixel count from 0";
                return ParseResult::error;
            }
        } else if (arg == "-j" || (arg.size() > 2 && arg.compare(0, 2, "-j") == 0)) {
            // -j N or -jN, as make and ninja take it.
            if (arg.size() > 2)
                v = arg.substr(2);
            else if (!value(&v))
                return ParseResult::error;
            // Both spellings meet here: "-j8" and "-j 8" leave "8" in `v`. The range starts at 1,
            // so the default of 0, one thread per core, is had by leaving the option out. An
            // argument such as "-jobs" also comes here, as "obs", and not to the unknown option
            // message.
            if (!ParseDigits(v, 1, 4096, &o->jobs)) {
                *error = "-j takes a thread count from 1 to 4096";
                return ParseResult::error;
            }
        } else if (arg == "--spacing") {
            if (!value(&v))
                return ParseResult::error;
            if (v != "even" && v != "log") {
                *error = "--spacing takes even or log";
                return ParseResult::error;
            }
            // Assigns in both cases, so a later --spacing even takes back an earlier --spacing
            // log.
            o->logSteps = v == "log";
        } else if (arg == "--grid-shifts") {
            if (!value(&v))
                return ParseResult::error;
            if (!ParseDigits(v, 1, 256, &o->gridShifts)) {
                *error = "--grid-shifts takes a count of grid origins from 1 to 256";
                return ParseResult::error;
            }
        } else if (arg == "--min-decades") {
            if (!value(&v))
                return ParseResult::error;
            char* end = nullptr;
            // strtod sets errno on a range error but does not clear it on success, so a value left
            // by an earlier call would otherwise look like a failure.
            errno = 0;
            const double d = std::strtod(v.c_str(), &end);
            // `*end` refuses trailing text, as in "1x". The range is written as a negated
            // conjunction so that "nan", which strtod accepts, is refused too: each comparison
            // with it is false. Written as d < 0.1 || d > 6 the test would let it through.
            if (v.empty() || *end || errno != 0 || !(d >= 0.1 && d <= 6)) {
                *error = "--min-decades takes a number of decades from 0.1 to 6";
                return ParseResult::error;
            }
            o->minDecades = d;
        } else if (arg == "--fit" && i + 1 < argc && std::strcmp(argv[i + 1], "auto") == 0) {
            // Steps over "auto", which this branch matched by looking ahead instead of calling
            // value(). It has to be tried before the plain --fit branch, which would read "auto"
            // as a range. A --fit at the very end fails the look-ahead and gets its "needs a
            // value" message there.
            ++i;
            o->autoFit = true;
        } else if (arg == "--fit") {
            CFitRange range{};
            if (!value(&v) || !ParseFitRange(v, &range, error))
                return ParseResult::error;
            if (o->fits.size() == 2) {
                *error = "at most two --fit options: line 1 and line 2";
                return ParseResult::error;
            }
            o->fits.push_back(range);
        } else if (arg == "--svg") {
            if (!value(&o->svgPrefix))
                return ParseResult::error;
            if (o->svgPrefix.empty()) {
                *error = "--svg needs a file name prefix";
                return ParseResult::error;
            }
        } else if (arg == "--max-pixels") {
            if (!value(&v))
                return ParseResult::error;
            // The shift is done in uint64_t because a plain int cannot hold the result; 2^62 is
            // the 4611686018427387904 in the message, and the two must be changed together.
            if (!ParseCount64(v, 1, uint64_t(1) << 62, &o->maxPixels)) {
                *error = "--max-pixels takes a pixel count from 1 to 4611686018427387904";
                return ParseResult::error;
            }
        } else if (arg == "--scale") {
            if (!value(&v))
                return ParseResult::error;
            if (!ReadPixelsPerUnit(v, &o->pxPerUnit)) {
                *error = std::string("--scale takes the pixels per unit, a number ") + kPixelsPerUnitRange + " (got \"" +
                         v + "\")";
                return ParseResult::error;
            }
            o->haveScale = true;
        } else if (arg == "--unit") {
            if (!value(&o->unit))
                return ParseResult::error;
            // An empty answer means the name is accepted; otherwise it is the reason, quoted in
            // the message. The name is already stored in the options at this point, but haveUnit
            // is set after it has passed.
            const std::string why = UnitNameWhyNot(o->unit);
            if (!why.empty()) {
                *error = "--unit: " + why + " (got \"" + o->unit + "\")";
                return ParseResult::error;
            }
            o->haveUnit = true;
        } else if (arg == "--page-size") {
            if (!value(&v) || !ParsePageSize(v, &o->pageWidth, &o->pageHeight, error))
                return ParseResult::error;
        } else if (arg.size() > 1 && arg[0] == '-') {
            *error = "unknown option " + arg + " (see --help)";
            return ParseResult::error;
        } else {
            // Whatever is not an option is an image path, including a lone "-", as the unknown
            // option test asks for more than one character. The first path is also kept in
            // imagePath, the field used when one image is measured.
            if (o->imagePaths.empty())
                o->imagePath = arg;
            o->imagePaths.push_back(arg);
        }
    }
    // True when exactly one of the two was given. It is tested after the loop so that --unit may
    // come before --scale.
    if (o->haveScale != o->haveUnit) {
        *error = "--scale and --unit go together: --scale PX_PER_UNIT --unit NAME, e.g. --scale 2.5 --unit um";
        return ParseResult::error;
    }
    if (o->imagePath.empty()) {
        *error = "no image given (see --help)";
        return ParseResult::error;
    }
    // Has to come before the two checks below: several images and a missing seed are errors for a
    // single measurement but normal with --all.
    if (o->all)
        return CheckAllOptions(o, error) ? ParseResult::ok : ParseResult::error;
    // Also guarantees that the two elements quoted in the message exist.
    if (o->imagePaths.size() > 1) {
        *error = "only one image can be measured at a time (got " + o->imagePaths[0] + " and " + o->imagePaths[1] +
                 "; --all measures many)";
        return ParseResult::error;
    }
    if (!o->haveSeed) {
        *error = "no seed given: --seed X,Y names a pixel of the particle";
        return ParseResult::error;
    }
    return ParseResult::ok;
}
