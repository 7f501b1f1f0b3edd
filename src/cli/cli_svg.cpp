/*
 * Checks the page size given as text and draws the graph's pages into SVG files. WriteSvgPages
 * works in three passes over the pages: draw and write each, finish all, rename all. For each page
 * ResolvePageEnds runs on the data before DrawGraphPage reads it.
 */
#include "cli_svg.h"

#include <memory>
#include <vector>

#include "cli_numbers.h"
#include "core/graph/method_table.h"
#include "core/platform/file.h"
#include "core/render/graph_page.h"
#include "core/render/svg_writer.h"

namespace {

constexpr long kMinSide = 100;
constexpr long kMaxSide = 20000;

bool ParseSide(const std::string& s, int32_t* out) { return ParseDigits(s, kMinSide, kMaxSide, out); }

} // namespace

bool ParsePageSize(const std::string& text, int32_t* width, int32_t* height, std::string* error)
{
    const size_t comma = text.find(',');
    int32_t w = 0, h = 0;
    // The comma is tested first: without one, comma + 1 wraps to 0, both parts would be the whole
    // text, and "800" would pass as 800,800.
    if (comma == std::string::npos || !ParseSide(text.substr(0, comma), &w) || !ParseSide(text.substr(comma + 1), &h)) {
        *error = "--page-size takes W,H in pixels, each from 100 to 20000, e.g. --page-size 1000,700";
        return false;
    }
    *width = w;
    *height = h;
    return true;
}

bool WriteSvgPages(const std::string& prefix, int32_t width, int32_t height, GRAPHDATA* data, std::string* error)
{
    // Every page to a temporary first; the pages replace the old ones only
    // once all are written, so a failure never leaves old and new mixed.
    std::vector<std::unique_ptr<CAtomicFileWriter>> writers;
    try {
        for (int page = 0; page < kPageCount; ++page) {
            // Page 0 is written whatever was measured. The other files keep their page's number,
            // so the numbers can have gaps.
            if (page != 0 && !GraphPageMeasured(*data, page))
                continue;
            const PAGESOURCE source{width, height, false};
            ResolvePageEnds(data, page, source);
            const std::string svg = SvgDocument(DrawGraphPage(*data, page, source), width, height);
            writers.push_back(std::make_unique<CAtomicFileWriter>(prefix + "-" + std::to_string(page) + ".svg"));
            writers.back()->File().Write(svg.data(), svg.size());
        }
        // A loop of its own, so a Finish that throws does so before any Rename has been called.
        for (auto& writer : writers)
            writer->Finish();
        for (auto& writer : writers)
            writer->Rename();
    } catch (const CFileException& e) {
        *error = "cannot write " + std::string(e.what());
        return false;
    }
    return true;
}
