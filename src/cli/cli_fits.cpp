/*
 * Carries the step ranges of the command line into a measured record and reads the fitted lines
 * back out for the reports. ApplyFits stores the ranges as line ends on the measured pages;
 * CollectFits later computes the fits from those stored ends, and the warning, text and JSON
 * writers all take their lines from it. ApplyFits therefore has to run before them, and only once
 * the measurement is done, since pages not measured are passed over.
 */
#include "cli_fits.h"

#include <climits>

#include "cli_numbers.h"
#include "core/graph/method_table.h"
#include "json_writer.h"
#include "core/render/line_texts.h"

namespace {

bool ParseIndex(const std::string& s, int32_t* out) { return ParseDigits(s, 0, INT32_MAX, out); }

// The page must belong to a measuring method, as the lookup's result is dereferenced at once;
// pages from CollectFits do, being taken from kMeasuringMethods.
const char* MethodName(int page)
{
    return MethodOfPage(page)->name;
}

} // namespace

bool ParseFitRange(const std::string& text, CFitRange* range, std::string* error)
{
    const size_t colon = text.find(':');
    CFitRange r{};
    // The missing colon is tested first, because npos + 1 would wrap to 0 and the second half
    // would be the whole text. A second colon, as in 1:2:3, fails because the half "2:3" is not
    // all digits.
    if (colon == std::string::npos || !ParseIndex(text.substr(0, colon), &r.from) ||
        !ParseIndex(text.substr(colon + 1), &r.to) || r.from >= r.to) {
        *error = "--fit takes FROM:TO, two step indices from 0 with FROM < TO, e.g. --fit 0:49";
        return false;
    }
    *range = r;
    return true;
}

void ApplyFits(const std::vector<CFitRange>& ranges, GRAPHDATA* data)
{
    // An empty list leaves lines already in the record as they are.
    if (ranges.empty())
        return;
    for (const MeasuringMethod& m : kMeasuringMethods) {
        const int page = m.page;
        if (!GraphPageMeasured(*data, page))
            continue;
        data->nLines[page] = ranges.size() > 1 ? 2 : 1;
        for (int line = 1; line <= 2; ++line) {
            // One line: line 2's ends are 0, so that no second line is fitted.
            const CFitRange r = static_cast<size_t>(line) <= ranges.size() ? ranges[line - 1] : CFitRange{0, 0};
            LineFrom(*data, page, line) = r.from;
            LineTo(*data, page, line) = r.to;
        }
    }
}

std::vector<CPageFit> CollectFits(const GRAPHDATA& data)
{
    std::vector<CPageFit> fits;
    for (const MeasuringMethod& m : kMeasuringMethods) {
        const int page = m.page;
        if (!GraphPageMeasured(data, page) || data.nLines[page] == 0)
            continue;
        const int lines = data.nLines[page] == 2 ? 2 : 1;
        for (int line = 1; line <= lines; ++line) {
            CPageFit f{page, line, {LineFrom(data, page, line), LineTo(data, page, line)}, FitLine(data, page, line), {}};
            if (f.fit) {
                const std::array<TEXTROW, 4> rows = LineTexts(*f.fit, page, line);
                for (int i = 0; i < 4; ++i)
                    f.rows[i] = rows[i].text;
            }
            fits.push_back(f);
        }
    }
    return fits;
}

// Names only the first line without a fit, in page order; with 50 steps the text ends in "0 to
// 49".
std::string FitWarning(const GRAPHDATA& data)
{
    for (const CPageFit& f : CollectFits(data))
        if (!f.fit)
            return "--fit " + std::to_string(f.range.from) + ":" + std::to_string(f.range.to) +
                   " draws no line: the steps run from 0 to " + std::to_string(PageStepCount(data, f.page) - 1);
    return std::string();
}

void WriteFitsText(std::ostream& out, const GRAPHDATA& data)
{
    const std::vector<CPageFit> fits = CollectFits(data);
    if (fits.empty())
        return;
    out << "\n";
    for (const CPageFit& f : fits) {
        out << "fit          page " << f.page << " (" << MethodName(f.page) << "), line " << f.line << " over steps "
            << f.range.from << " to " << f.range.to;
        if (!f.fit) {
            out << ": no line\n";
            continue;
        }
        out << "\n";
        for (const std::string& row : f.rows)
            out << "             " << row << "\n";
    }
}

void WriteFitsJson(CJsonWriter& j, const GRAPHDATA& data)
{
    const std::vector<CPageFit> fits = CollectFits(data);
    // The array is written even when empty, where the text report writes nothing.
    j.BeginArray("fits");
    for (const CPageFit& f : fits) {
        j.BeginObject();
        j.Int("page", f.page);
        j.String("method", MethodName(f.page));
        j.Int("line", f.line);
        j.Int("from", f.range.from);
        j.Int("to", f.range.to);
        j.Bool("fitted", f.fit.has_value());
        // The numbers and rows are written only with a fit, so a reader has to test "fitted"
        // before looking for them.
        if (f.fit) {
            j.Float("FD", f.fit->fFD);
            j.Float("error", f.fit->fErr);
            j.Float("R", f.fit->fR);
            j.Float("slope", f.fit->fSlope);
            j.Float("intercept", f.fit->fIntercept);
            j.BeginArray("rows");
            for (const std::string& row : f.rows)
                j.String(nullptr, row);
            j.EndArray();
        }
        j.EndObject();
    }
    j.EndArray();
}
