// Every particle of a list of images, measured in parallel: what --all
// runs, for any caller that wants the rows (the desktop, the Python module).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cli_options.h"
#include "cli_table.h"
#include "core/image/image_scale.h"
#include "core/platform/global_memory.h"

// One image of a batch: a path read as --all reads it, or a measurable
// block already in memory (then `path` is only its name in the table).
struct CBatchImage {
    CBatchImage() = default;
    CBatchImage(std::string path_, CGlobalHandle dib_ = {}, CImageScale scale_ = {})
        : path(std::move(path_)), dib(std::move(dib_)), scale(std::move(scale_))
    {
    }
    std::string path;
    CGlobalHandle dib; // empty: read `path`
    // A block's scale; a path's is read from its file. --scale overrides
    // both.
    CImageScale scale;
};

// Where the batch's results go. Every call comes on the thread that called
// RunBatch, image by image in the order given, with standard error's gate
// held (so a sink may write there), except Cancelled, which the workers
// poll and must be safe on any thread.
class CBatchSink {
public:
    virtual ~CBatchSink() = default;
    // Before an image's rows: the scale its lengths go by (unknown, with
    // why in `note`, when it has none). Each row's `scale` is the same.
    virtual void ImageScale(size_t image, const CImageScale& scale, const std::string& note)
    {
        (void)image, (void)scale, (void)note;
    }
    // An image's rows in seed order, numbered from 1; `tails` are the CSV
    // texts after the particle number (CTableWriter::RowTail), one per row,
    // empty unless the options' format is CSV. The rows and their file name
    // live for the call only. A sink that wants --all's exact CSV (with the
    // unit columns) writes the rows with a CTableWriter of its own.
    virtual void ImageRows(size_t image, const std::vector<const CParticleRow*>& rows,
                           const std::vector<const std::string*>& tails) = 0;
    // An image that could not be measured: one line, as --all prints it
    // after "zandry-measure: ".
    virtual void ImageFailed(size_t image, const std::string& error) = 0;
    // Before the rows of an image measured without fault: the block they
    // were measured in (unlocked). A sink that keeps it, to look at the
    // particles later, moves it out of `pDib`; otherwise it is freed.
    virtual void ImageBlock(size_t image, CGlobalHandle* pDib) { (void)image, (void)pDib; }
    // Particles measured of found so far, images finished of all; often.
    virtual void Progress(size_t done, size_t found, size_t imagesDone, size_t images, bool force)
    {
        (void)done, (void)found, (void)imagesDone, (void)images, (void)force;
    }
    // True stops the run between particles; the particles measured so far
    // are still given, numbered among themselves.
    virtual bool Cancelled() { return false; }
};

struct CBatchSummary {
    size_t rows = 0;
    int64_t skipped = 0;  // regions below minPixels
    size_t tooSmall = 0;  // regions too small to measure
    bool anyFailed = false;
    bool cancelled = false;
};

// Measures every particle of every image with the options (particle,
// minPixels, limits, methods, fits, autoFit, jobs, maxPixels, threshold);
// opts.imagePaths is not looked at: `images` is the list.
CBatchSummary RunBatch(const CMeasureOptions& opts, std::vector<CBatchImage> images, CBatchSink& sink);
