/*
 * Makes one batch entry for each path, lets RunBatch measure them into a table sink, and turns the
 * returned summary into a line on the error stream and an exit status.
 */
#include "cli_all.h"

#include "batch_run.h"
#include "table_sink.h"

int RunAll(const CMeasureOptions& opts, std::ostream& out, std::ostream& err, bool showProgress)
{
    std::vector<CBatchImage> images;
    images.reserve(opts.imagePaths.size());
    for (const std::string& path : opts.imagePaths)
        images.push_back(CBatchImage{path, {}});
    CTableSink sink(opts, out, err, showProgress);
    const CBatchSummary done = RunBatch(opts, std::move(images), sink);
    sink.End();

    if (done.skipped > 0 || done.tooSmall > 0) {
        err << "zandry-measure: skipped";
        if (done.skipped > 0)
            err << " " << done.skipped << (done.skipped == 1 ? " particle" : " particles") << " of fewer than "
                << opts.minPixels << " pixels";
        if (done.tooSmall > 0)
            err << (done.skipped > 0 ? " and " : " ") << done.tooSmall
                << (done.tooSmall == 1 ? " particle" : " particles") << " too small to measure";
        err << "\n";
    }
    // A failed image outranks an empty table: with both, the status is 2.
    if (done.anyFailed)
        return 2;
    return done.rows == 0 ? 1 : 0;
}
