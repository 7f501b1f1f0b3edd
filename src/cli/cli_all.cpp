#include "cli_all.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "cli_progress.h"
#include "cli_table.h"
#include "core/analysis/analysis_params.h"
#include "core/analysis/particle_analysis.h"
#include "core/analysis/particle_census.h"
#include "core/image/dib.h"
#include "core/image/dib_file.h"
#include "core/platform/file.h"
#include "core/platform/global_memory.h"
#include "worker_pool.h"

namespace {

// Images loaded ahead while earlier ones are measured: enough to keep the
// workers busy across the end of an image, few enough to bound memory.
constexpr size_t kMaxBytesAhead = size_t(256) << 20;

// One particle's measurement, or why there is none.
struct CMeasured {
    PARTICLEREGION region{};
    AnalysisFailure failure = AnalysisFailure::None;
    CParticleRow row{};
};

struct CImageJob {
    std::string path;
    std::string error; // one line when the image failed
    CGlobalHandle dib;
    size_t bytes = 0;
    int32_t width = 0;
    int32_t height = 0;
    int64_t skipped = 0; // regions below the size cut
    // Per region in the order labelled; a deque, so that workers keep their
    // element while more are added.
    std::deque<CMeasured> results;
    size_t remaining = 0; // regions not yet measured; under the run's mutex
};

// Reads and labels one image, handing each region to `found` as soon as it
// is labelled; on failure job.error says why.
void LoadImage(const CMeasureOptions& opts, CImageJob& job, const std::function<void(const PARTICLEREGION&)>& found)
{
    try {
        CDiskFile file(job.path, CDiskFile::modeRead);
        std::string why;
        job.dib.reset(DibReadFile(file, &why));
        if (!job.dib) {
            job.error = job.path + ": Couldn't load DIB (" + why + ")";
            return;
        }
    } catch (const CFileException& e) {
        job.error = "cannot read " + std::string(e.what());
        return;
    }
    if (!DibIsAnalysable(job.dib.get())) {
        job.error = job.path + ": cannot analyse: " + AnalysisFailureText(AnalysisFailure::NotAnalysable);
        job.dib.reset();
        return;
    }
    job.bytes = GlobalSize(job.dib.get());
    CGlobalLock lock(job.dib.get());
    const uint8_t* p = lock.get();
    job.width = DibPixelWidth(p);
    job.height = DibPixelHeight(p);
    job.skipped = FindParticles(DibBitsPtr(p), job.width, job.height, size_t(DibRowBytes(job.width, 8)),
                                opts.particle, opts.minPixels, found)
                      .nSkipped;
}

// Measures one region exactly as --seed on its seed pixel does.
CMeasured MeasureRegion(const CMeasureOptions& opts, const CImageJob& job, const PARTICLEREGION& region,
                        CParticleAnalysis& analysis)
{
    ANALYSISPARAMS params{};
    params.hDibBlock = job.dib.get();
    params.bHybrid = opts.hybrid;
    params.bBoxCount = opts.boxCount;
    params.bMass = opts.mass;
    params.fMinStep = opts.minStep;
    params.fMaxStep = opts.maxStep;
    params.nSteps = opts.steps;
    params.nSeedX = region.nSeedX;
    params.nSeedY = region.nSeedY;
    params.nParticleColor = opts.particle;
    params.nBackgroundColor = opts.particle == 0 ? 255 : 0;
    params.bComputeArea = opts.computeArea;

    CMeasured m;
    m.region = region;
    GRAPHDATA data;
    GraphDataInit(&data);
    if (!analysis.Run(&params, &data)) {
        m.failure = analysis.GetFailure();
        return m;
    }
    ApplyFits(opts.fits, &data);
    CParticleRow& r = m.row;
    r.file = &job.path;
    r.seedX = region.nSeedX;
    r.seedY = job.height - 1 - region.nSeedY;
    r.left = region.nMinX;
    r.top = job.height - 1 - region.nMaxY;
    r.width = region.nMaxX - region.nMinX + 1;
    r.height = region.nMaxY - region.nMinY + 1;
    r.pixels = data.lParticlePts;
    r.contourPoints = data.nContourPts;
    r.perimeter = data.lPerimeter;
    r.feret = data.nFeret;
    r.touchesBorder = region.bTouchesBorder;
    for (int page = 1; page <= 3; ++page)
        for (size_t line = 1; line <= opts.fits.size(); ++line)
            if (GraphPageMeasured(data, page))
                r.fits[size_t(page - 1)][line - 1] = FitLine(data, page, int(line));
    return m;
}

} // namespace

int RunAll(const CMeasureOptions& opts, std::ostream& out, std::ostream& err, bool showProgress)
{
    const int workers = opts.jobs > 0 ? opts.jobs : AvailableCores();
    const size_t files = opts.imagePaths.size();

    std::mutex mutex;
    std::condition_variable measured;
    std::atomic<size_t> particlesDone{0};
    size_t particlesFound = 0, filesDone = 0;

    // One analysis object per worker, reused from particle to particle.
    std::vector<std::unique_ptr<CParticleAnalysis>> analyses;
    for (int i = 0; i < workers; ++i)
        analyses.push_back(std::make_unique<CParticleAnalysis>());

    CTableWriter table(out, opts);
    CProgressLine progress(err, showProgress);
    bool anyFailed = false;
    size_t rows = 0, tooSmall = 0;
    int64_t skipped = 0;

    // Declared before the pool: the pool's workers finish before the images
    // they read go away.
    std::deque<std::unique_ptr<CImageJob>> ahead;
    size_t bytesAhead = 0;
    CWorkerPool pool(workers);

    auto finishFront = [&] {
        CImageJob& job = *ahead.front();
        {
            std::unique_lock<std::mutex> lock(mutex);
            while (job.remaining > 0) {
                lock.unlock();
                progress.Show(particlesDone, particlesFound, filesDone, files);
                lock.lock();
                measured.wait_for(lock, std::chrono::milliseconds(100));
            }
        }
        skipped += job.skipped;
        if (job.error.empty())
            for (const CMeasured& m : job.results)
                if (m.failure != AnalysisFailure::None && m.failure != AnalysisFailure::Degenerate) {
                    job.error = job.path + ": cannot analyse: " + AnalysisFailureText(m.failure);
                    break;
                }
        if (!job.error.empty()) {
            progress.Clear();
            err << "zandry-measure: " << job.error << "\n";
            anyFailed = true;
        } else {
            // Labelled in the order of their top-left pixels; numbered in seed order.
            std::sort(job.results.begin(), job.results.end(),
                      [](const CMeasured& a, const CMeasured& b) { return SeedOrderLess(a.region, b.region); });
            int32_t particle = 0;
            for (CMeasured& m : job.results) {
                if (m.failure == AnalysisFailure::Degenerate) {
                    ++tooSmall;
                    continue;
                }
                m.row.particle = ++particle;
                table.Row(m.row);
                ++rows;
            }
        }
        ++filesDone;
        bytesAhead -= job.bytes;
        ahead.pop_front();
        progress.Show(particlesDone, particlesFound, filesDone, files, true);
    };

    table.Begin();
    for (const std::string& path : opts.imagePaths) {
        auto job = std::make_unique<CImageJob>();
        job->path = path;
        CImageJob* j = job.get();
        // Measuring starts while the image is still being labelled.
        auto found = [&, j](const PARTICLEREGION& region) {
            CMeasured* slot = &j->results.emplace_back();
            slot->region = region;
            {
                std::lock_guard<std::mutex> lock(mutex);
                ++j->remaining;
            }
            ++particlesFound;
            pool.Submit([&, j, slot](int worker) {
                CMeasured m;
                m.region = slot->region; // kept for the ordering when the run fails
                try {
                    m = MeasureRegion(opts, *j, slot->region, *analyses[size_t(worker)]);
                } catch (const std::bad_alloc&) {
                    m.failure = AnalysisFailure::OutOfMemory;
                }
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    *slot = m;
                    --j->remaining;
                }
                ++particlesDone;
                measured.notify_all();
            });
            progress.Show(particlesDone, particlesFound, filesDone, files);
        };
        try {
            LoadImage(opts, *j, found);
        } catch (const std::bad_alloc&) {
            // Out of memory while labelling: what was handed out is still
            // measured, and then the image is reported as failed.
            j->error = path + ": cannot analyse: " + AnalysisFailureText(AnalysisFailure::OutOfMemory);
        }
        bytesAhead += j->bytes;
        ahead.push_back(std::move(job));
        while (ahead.size() > size_t(workers) || (ahead.size() > 1 && bytesAhead > kMaxBytesAhead))
            finishFront();
    }
    while (!ahead.empty())
        finishFront();
    table.End();
    progress.Clear();

    if (skipped > 0 || tooSmall > 0) {
        err << "zandry-measure: skipped";
        if (skipped > 0)
            err << " " << skipped << (skipped == 1 ? " particle" : " particles") << " of fewer than "
                << opts.minPixels << " pixels";
        if (tooSmall > 0)
            err << (skipped > 0 ? " and " : " ") << tooSmall << (tooSmall == 1 ? " particle" : " particles")
                << " too small to measure";
        err << "\n";
    }
    if (anyFailed)
        return 2;
    return rows == 0 ? 1 : 0;
}
