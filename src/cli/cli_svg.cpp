#include "cli_svg.h"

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
    for (int page = 0; page < kPageCount; ++page) {
        if (page != 0 && !GraphPageMeasured(*data, page))
            continue;
        const PAGESOURCE source{width, height, false};
        ResolvePageEnds(data, page, source);
        const std::string svg = SvgDocument(DrawGraphPage(*data, page, source), width, height);
        const std::string path = prefix + "-" + std::to_string(page) + ".svg";
        try {
            CAtomicFileWriter writer(path);
            writer.File().Write(svg.data(), svg.size());
            writer.Commit();
        } catch (const CFileException& e) {
            *error = "cannot write " + std::string(e.what());
            return false;
        }
    }
    return true;
}
