/*
 * Takes one image from its path to a finished report. RunMeasure loads it; MeasureParticle checks
 * the seed, runs the analysis and fills two results, the image facts and the graph record. The
 * record then feeds the graph file, the SVG pages, the fit warning and the report, in that order,
 * and the first step to fail ends the run with one line and its exit status. Seeds and boxes count
 * rows from the top, while the stored image and the analysis count from the bottom, so each
 * crossing converts with height - 1 - y.
 */
#include "cli_measure.h"

#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "core/analysis/analysis_request.h"
#include "core/analysis/particle_analysis.h"
#include "cli_fits.h"
#include "cli_load.h"
#include "cli_report.h"
#include "cli_suggested.h"
#include "cli_svg.h"
#include "cli_units.h"
#include "core/graph/graph_stream.h"
#include "core/image/dib.h"
#include "core/image/dib_file.h"
#include "core/image/dib_indexes.h"
#include "core/platform/file.h"
#include "core/platform/global_memory.h"
#include "core/render/measurement_table.h"

namespace {

constexpr int kExitMeasured = 0;
constexpr int kExitNothing = 1;
// Also returned when an output file cannot be written.
constexpr int kExitInput = 2;

int Fail(std::ostream& err, int status, const std::string& line)
{
    err << "zandry-measure: " << line << "\n";
    return status;
}

// Whether `path` names the file standard output already is (-o /dev/stdout).
bool IsStandardOutput(const std::string& path)
{
    // Compares device and inode, so a link or second name for the same file also matches; if
    // either call fails, the answer is no.
    struct stat named {}, out {};
    return ::stat(path.c_str(), &named) == 0 && ::fstat(STDOUT_FILENO, &out) == 0 && named.st_dev == out.st_dev &&
           named.st_ino == out.st_ino;
}

} // namespace

CAnalysisSettings MeasureSettings(const CMeasureOptions& opts, int32_t particle)
{
    CAnalysisSettings settings;
    for (const MeasuringMethod& m : kMeasuringMethods)
        settings.methods[MethodIndex(m)] = opts.methods[MethodIndex(m)];
    settings.minStep = opts.minStep;
    settings.maxStep = opts.maxStep;
    settings.steps = opts.steps;
    settings.particle = particle;
    // Particle 0 gets background 255 and any other value gets 0, so the two always differ.
    settings.background = particle == 0 ? 255 : 0;
    settings.computeArea = opts.computeArea;
    settings.logSteps = opts.logSteps;
    settings.gridShifts = opts.gridShifts;
    return settings;
}

int MeasureParticle(const CMeasureOptions& opts, const std::string& path, CMeasurableImage& loaded,
                    CMeasuredImage* pImage, GRAPHDATA* pData, std::string* pError)
{
    // The block is taken over here and belongs to this function until it returns, on the failure
    // paths too; `loaded` holds no image afterwards and cannot be measured again.
    const CGlobalHandle dib(loaded.dib.release());
    CMeasuredImage& image = *pImage;
    image = CMeasuredImage{};
    image.thresholded = loaded.thresholded;
    image.level = loaded.level;
    image.maxValue = loaded.maxValue;
    image.otsu = loaded.automatic;
    image.darkParticles = loaded.darkParticles;
    image.scale = ScaleOfRun(opts, loaded.scale);
    image.scaleGiven = opts.haveScale;

    {
        CGlobalLock lock(dib.get());
        const uint8_t* p = lock.get();
        image.width = DibPixelWidth(p);
        image.height = DibPixelHeight(p);
        image.bitCount = DibBitCount(p);
        image.colors = DibColorCount(p);
        // Must come before the pixel is read, which needs coordinates inside the image.
        if (opts.seedX < 0 || opts.seedX >= image.width || opts.seedY < 0 || opts.seedY >= image.height) {
            *pError = "seed " + std::to_string(opts.seedX) + "," + std::to_string(opts.seedY) +
                      " is outside the " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                      " image";
            return kExitInput;
        }
        // Rows are stored bottom-up; the seed's Y counts from the top.
        const int32_t storedRow = image.height - 1 - opts.seedY;
        // In an image 100 rows high, seed Y 0 is read from stored row 99.
        const int32_t seedValue = DibPixelIndex(dib.get(), opts.seedX, storedRow);
        // Without a particle value given, the seed's own value becomes it, and the test below then
        // cannot fail.
        image.particle = opts.haveParticle ? opts.particle : seedValue;
        if (seedValue != image.particle) {
            *pError = "nothing to measure: the seed pixel has value " + std::to_string(seedValue) +
                      ", not the particle value " + std::to_string(image.particle);
            return kExitNothing;
        }
    }

    const ANALYSISPARAMS params =
        AnalysisRequest(MeasureSettings(opts, image.particle), dib.get(), opts.seedX, image.height - 1 - opts.seedY);

    GRAPHDATA& data = *pData;
    GraphDataInit(&data);
    CParticleAnalysis analysis;
    analysis.SetThreads(opts.jobs);
    analysis.SetMaxPixels(opts.maxPixels);
    if (!analysis.Run(&params, &data)) {
        const AnalysisFailure f = analysis.GetFailure();
        // Two failures mean that the seed gives nothing to measure and return status 1; all others
        // count as input errors, whose text also names the path.
        const int status = f == AnalysisFailure::SeedNotParticle || f == AnalysisFailure::Degenerate
                               ? kExitNothing
                               : kExitInput;
        *pError = (status == kExitNothing ? "nothing to measure: " : path + ": cannot analyse: ") +
                  analysis.GetFailureText() + (f == AnalysisFailure::ContourTooLong ? " (--max-pixels)" : "");
        return status;
    }

    image.traceSeedX = analysis.TraceSeedX();
    image.traceSeedY = image.height - 1 - analysis.TraceSeedY();
    image.boxLeft = analysis.m_nMinX;
    // The box's top is its highest stored row: with 100 rows and m_nMaxY 89 it is 10.
    image.boxTop = image.height - 1 - analysis.m_nMaxY;

    // The lines go into the record before the save, so that the graph file
    // keeps them; without --fit nothing changes and the file is as before.
    ApplyFits(opts.fits, &data);
    return kExitMeasured;
}

std::string WriteGraphFile(const GRAPHDATA& data, const std::string& path)
{
    try {
        // The file at the path is not replaced until Commit, so an exception while writing leaves
        // the earlier file there.
        CAtomicFileWriter writer(path);
        GraphStreamWrite(data, writer.File());
        writer.Commit();
    } catch (const CFileException& e) {
        return "cannot write " + std::string(e.what());
    }
    return std::string();
}

int RunMeasure(const CMeasureOptions& opts, std::ostream& out, std::ostream& err)
{
    const std::string& path = opts.imagePath;
    CMeasurableImage loaded;
    const std::string loadError = LoadMeasurableImage(path, opts, &loaded);
    if (!loadError.empty())
        return Fail(err, kExitInput, loadError);
    CMeasuredImage image{};
    GRAPHDATA data;
    std::string error;
    if (const int status = MeasureParticle(opts, path, loaded, &image, &data, &error); status != kExitMeasured)
        return Fail(err, status, error);

    // A graph stream sent to standard output is left alone there: a report
    // after it would make it unreadable.
    const bool streamOnStdout = !opts.outGra.empty() && IsStandardOutput(opts.outGra);
    // The check above has to come before this write, which can put a new file at the path; its
    // inode would then differ from standard output's.
    if (!opts.outGra.empty()) {
        const std::string writeError = WriteGraphFile(data, opts.outGra);
        if (!writeError.empty())
            return Fail(err, kExitInput, writeError);
    }

    if (!opts.svgPrefix.empty()) {
        std::string svgError;
        if (!WriteSvgPages(opts.svgPrefix, opts.pageWidth, opts.pageHeight, &data, &svgError))
            return Fail(err, kExitInput, svgError);
    }
    // A range without a line is only a warning: the report still follows and the status stays 0.
    const std::string warning = FitWarning(data);
    if (!warning.empty())
        err << "zandry-measure: " << warning << "\n";

    if (streamOnStdout)
        return kExitMeasured;
    if (opts.format == CMeasureOptions::json) {
        WriteJsonReport(out, opts, image, data);
    } else if (opts.format == CMeasureOptions::csv) {
        out << MeasurementTable(data, TableFormat::csv, &image.scale, opts.minDecades);
    } else {
        WriteTextReport(out, opts, image, data);
        WriteFitsText(out, data);
        if (opts.autoFit)
            WriteSuggestedText(out, data, opts.minDecades);
    }
    return kExitMeasured;
}
