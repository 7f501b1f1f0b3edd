#include "cli_measure.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "core/analysis/analysis_params.h"
#include "core/analysis/particle_analysis.h"
#include "cli_fits.h"
#include "cli_report.h"
#include "cli_svg.h"
#include "core/graph/graph_stream.h"
#include "core/image/dib.h"
#include "core/image/dib_file.h"
#include "core/image/dib_indexes.h"
#include "core/image/grey_threshold.h"
#include "import/image_import.h"
#include "core/platform/file.h"
#include "core/platform/global_memory.h"

namespace {

constexpr int kExitMeasured = 0;
constexpr int kExitNothing = 1;
constexpr int kExitInput = 2;

// The image decoders below Qt (libtiff) print their own warnings on
// standard error; every error of this tool is one line of its own.
class CQuietStderr {
public:
    CQuietStderr() : m_saved(::dup(STDERR_FILENO))
    {
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, STDERR_FILENO);
            ::close(null);
        }
    }
    ~CQuietStderr()
    {
        if (m_saved >= 0) {
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
        }
    }
    CQuietStderr(const CQuietStderr&) = delete;
    CQuietStderr& operator=(const CQuietStderr&) = delete;

private:
    int m_saved;
};

int Fail(std::ostream& err, int status, const std::string& line)
{
    err << "zandry-measure: " << line << "\n";
    return status;
}

// Whether `path` names the file standard output already is (-o /dev/stdout).
bool IsStandardOutput(const std::string& path)
{
    struct stat named {}, out {};
    return ::stat(path.c_str(), &named) == 0 && ::fstat(STDOUT_FILENO, &out) == 0 && named.st_dev == out.st_dev &&
           named.st_ino == out.st_ino;
}

} // namespace

ANALYSISPARAMS MeasureRequest(const CMeasureOptions& opts, HGLOBAL hDib, int32_t seedX, int32_t storedRow,
                              int32_t particle)
{
    ANALYSISPARAMS params{};
    params.hDibBlock = hDib;
    params.bHybrid = opts.hybrid;
    params.bBoxCount = opts.boxCount;
    params.bMass = opts.coveringSet;
    params.fMinStep = opts.minStep;
    params.fMaxStep = opts.maxStep;
    params.nSteps = opts.steps;
    params.nSeedX = seedX;
    params.nSeedY = storedRow;
    params.nParticleColor = particle;
    params.nBackgroundColor = particle == 0 ? 255 : 0;
    params.bComputeArea = opts.computeArea;
    return params;
}

int RunMeasure(const CMeasureOptions& opts, std::ostream& out, std::ostream& err)
{
    const std::string& path = opts.imagePath;
    CGlobalHandle dib;
    CMeasuredImage image{};
    if (IsIndexedBitmapFile(path)) {
        if (opts.haveThreshold || opts.darkParticles || !opts.saveBinary.empty())
            return Fail(err, kExitInput,
                        path + ": is an indexed bitmap, measured by its colour indexes; --threshold, "
                               "--dark-particles and --save-binary apply only to other images");
        try {
            CDiskFile file(path, CDiskFile::modeRead);
            std::string why;
            dib.reset(DibReadFile(file, &why));
            if (!dib)
                return Fail(err, kExitInput, path + ": Couldn't load DIB (" + why + ")");
        } catch (const CFileException& e) {
            return Fail(err, kExitInput, "cannot read " + std::string(e.what()));
        }
    } else {
        CGreyImage grey;
        std::string why;
        bool imported;
        {
            CQuietStderr quiet;
            imported = ImportGreyImage(path, &grey, &why);
        }
        if (!imported)
            return Fail(err, kExitInput, path + ": " + why);
        image.thresholded = true;
        image.maxValue = grey.maxValue;
        image.otsu = opts.thresholdLevel < 0;
        image.darkParticles = opts.darkParticles;
        if (!image.otsu && uint32_t(opts.thresholdLevel) > grey.maxValue)
            return Fail(err, kExitInput,
                        "--threshold " + std::to_string(opts.thresholdLevel) + " is above the image's scale of 0-" +
                            std::to_string(grey.maxValue));
        image.level = image.otsu ? OtsuLevel(GreyHistogram(grey)) : uint32_t(opts.thresholdLevel);
        dib.reset(DibFromThreshold(grey, image.level, opts.darkParticles));
        if (!dib)
            return Fail(err, kExitInput, path + ": out of memory for the two-valued image");
        if (!opts.saveBinary.empty()) {
            try {
                CAtomicFileWriter writer(opts.saveBinary);
                DibWriteFile(dib.get(), writer.File());
                writer.Commit();
            } catch (const CFileException& e) {
                return Fail(err, kExitInput, "cannot write " + std::string(e.what()));
            }
        }
    }

    // The core's verdict on what can be measured; this tool only shows it.
    const std::string why = DibWhyNotIndexed(dib.get());
    if (!why.empty())
        return Fail(err, kExitInput, path + ": cannot analyse: " + why);

    {
        CGlobalLock lock(dib.get());
        const uint8_t* p = lock.get();
        image.width = DibPixelWidth(p);
        image.height = DibPixelHeight(p);
        image.bitCount = DibBitCount(p);
        image.colors = DibColorCount(p);
        if (opts.seedX < 0 || opts.seedX >= image.width || opts.seedY < 0 || opts.seedY >= image.height)
            return Fail(err, kExitInput,
                        "seed " + std::to_string(opts.seedX) + "," + std::to_string(opts.seedY) +
                            " is outside the " + std::to_string(image.width) + " x " +
                            std::to_string(image.height) + " image");
        // Rows are stored bottom-up; the seed's Y counts from the top.
        const int32_t storedRow = image.height - 1 - opts.seedY;
        const int32_t seedValue = DibPixelIndex(dib.get(), opts.seedX, storedRow);
        image.particle = opts.haveParticle ? opts.particle : seedValue;
        if (seedValue != image.particle)
            return Fail(err, kExitNothing,
                        "nothing to measure: the seed pixel has value " + std::to_string(seedValue) +
                            ", not the particle value " + std::to_string(image.particle));
    }

    const ANALYSISPARAMS params =
        MeasureRequest(opts, dib.get(), opts.seedX, image.height - 1 - opts.seedY, image.particle);

    GRAPHDATA data;
    GraphDataInit(&data);
    CParticleAnalysis analysis;
    analysis.SetThreads(opts.jobs);
    if (!analysis.Run(&params, &data)) {
        const AnalysisFailure f = analysis.GetFailure();
        const int status = f == AnalysisFailure::SeedNotParticle || f == AnalysisFailure::Degenerate
                               ? kExitNothing
                               : kExitInput;
        return Fail(err, status,
                    (status == kExitNothing ? "nothing to measure: " : path + ": cannot analyse: ") +
                        analysis.GetFailureText());
    }

    // A graph stream sent to standard output is left alone there: a report
    // after it would make it unreadable.
    const bool streamOnStdout = !opts.outGra.empty() && IsStandardOutput(opts.outGra);
    if (!opts.outGra.empty()) {
        try {
            CAtomicFileWriter writer(opts.outGra);
            GraphStreamWrite(data, writer.File());
            writer.Commit();
        } catch (const CFileException& e) {
            return Fail(err, kExitInput, "cannot write " + std::string(e.what()));
        }
    }

    // Lines and drawings come after the save: the graph file holds the
    // measurement as the analysis made it.
    ApplyFits(opts.fits, &data);
    if (!opts.svgPrefix.empty()) {
        std::string error;
        if (!WriteSvgPages(opts.svgPrefix, opts.pageWidth, opts.pageHeight, &data, &error))
            return Fail(err, kExitInput, error);
    }
    const std::string warning = FitWarning(data);
    if (!warning.empty())
        err << "zandry-measure: " << warning << "\n";

    if (streamOnStdout)
        return kExitMeasured;
    if (opts.format == CMeasureOptions::json) {
        WriteJsonReport(out, opts, image, data);
    } else {
        WriteTextReport(out, opts, image, data);
        WriteFitsText(out, data);
    }
    return kExitMeasured;
}
