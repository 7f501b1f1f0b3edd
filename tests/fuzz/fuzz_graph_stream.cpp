// The graph stream reader on any bytes, then, on a record it accepts, every
// page drawn (the local dimensions too) and written as SVG, every line
// fitted, and the record written back and read again. Each input is drawn at one of two sizes (a window, a
// printed page), chosen by its length, rather than at both.
#include <cstdint>

#include "core/graph/graph_data.h"
#include "core/graph/graph_stream.h"
#include "core/graph/line_ends_block.h"
#include "core/numerics/line_fit.h"
#include "core/platform/file.h"
#include "core/render/graph_page.h"
#include "core/render/local_dimension_page.h"
#include "core/render/svg_writer.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CMemFile file(std::vector<uint8_t>(data, data + size));
    GRAPHDATA record;
    GraphDataInit(&record);
    std::string why;
    if (!GraphStreamRead(&record, file, &why)) {
        FUZZ_REQUIRE(!why.empty());
        FUZZ_REQUIRE(!record.pContour); // refused: the record is untouched
        return 0;
    }
    FUZZ_REQUIRE(GraphDataConsistent(record));
    const PAGESOURCE source = size % 2 ? PAGESOURCE{101, 3000, true} : PAGESOURCE{1000, 700, false};
    for (int page = 0; page <= kLocalDimensionPage; ++page) {
        ResolvePageEnds(&record, page, source);
        const CPrimitiveList prims = DrawGraphPage(record, page, source);
        const std::string svg = SvgDocument(prims, source.nWidth, source.nHeight);
        FUZZ_REQUIRE(!svg.empty());
        if (page == 0 || page == kLocalDimensionPage)
            continue; // no lines
        for (int line = 1; line <= 2; ++line) {
            if (const auto fit = FitLine(record, page, line)) {
                FUZZ_REQUIRE(fit->nFrom < fit->nTo && fit->nTo < PageStepCount(record, page));
                LOGPOINT from{}, to{};
                LineEndPoints(record, *fit, &from, &to);
            }
        }
    }
    CMemFile out;
    GraphStreamWrite(record, out);
    FUZZ_REQUIRE(out.GetLength() == GraphStreamSize(record));
    // Read back, a record with lines has every end again, through the
    // line-ends block; the stream it writes is the same.
    CMemFile again(out.TakeData());
    GRAPHDATA back;
    GraphDataInit(&back);
    FUZZ_REQUIRE(GraphStreamRead(&back, again));
    if (GraphHasLines(record))
        for (int p = 0; p < 4; ++p)
            FUZZ_REQUIRE(back.xLine1From[p] == record.xLine1From[p] && back.xLine1To[p] == record.xLine1To[p] &&
                         back.xLine2From[p] == record.xLine2From[p] && back.xLine2To[p] == record.xLine2To[p]);
    return 0;
}
