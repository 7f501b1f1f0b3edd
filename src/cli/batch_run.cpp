#include "batch_run.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "cli_held_bytes.h"
#include "cli_load.h"
#include "cli_measure.h"
#include "cli_units.h"
#include "core/analysis/analysis_params.h"
#include "core/analysis/particle_analysis.h"
#include "core/analysis/particle_census.h"
#include "core/image/dib.h"
#include "core/image/dib_file.h"
#include "core/platform/file.h"
#include "core/platform/global_memory.h"
#include "indexed_twin.h"
#include "worker_pool.h"

namespace {

// Images read ahead while earlier ones are measured: enough to keep every
// worker busy across the end of an image, few enough to bound memory. The
// bytes are those the images will hold once read (HeldBytesOfImage), and
// never more than one budget of --max-pixels; one image is always let in.
constexpr int64_t kMaxBytesAhead = int64_t(256) << 20;
// Bands are labelled at the same time; thinner ones cost more to join than
// they save.
constexpr int32_t kMinBandRows = 128;
// Regions a task measures one after another, at most.
constexpr size_t kMaxRegionsPerTask = 16;

// A worker's analysis object, on cache lines of its own: the stages write
// its fields all the time, and a neighbour's thread would otherwise keep
// taking the shared line away.
struct alignas(128) CWorkerAnalysis {
    CParticleAnalysis analysis;
};

// One particle's measurement, or why there is none.
struct CMeasured {
    PARTICLEREGION region{};
    AnalysisFailure failure = AnalysisFailure::None;
    CParticleRow row{};
    std::string tail; // the CSV row after its particle number
    bool cancelled = false; // not measured: the run was cancelled first
};

// One image on its way through the pool: read, labelled in bands, each
// region measured. Fields are guarded by the run's mutex where noted.
struct CImageJob {
    size_t index = 0; // in the batch's list
    std::string path;
    int64_t heldBytes = 0; // what it holds once read (HeldBytesOfImage)
    CGlobalHandle dib;
    CImageScale scale;     // of the run (ScaleOfRun), once read
    std::string scaleNote; // why the file states none
    CENSUSIMAGE image{};
    std::vector<CENSUSBAND> bands;
    std::atomic<int> bandsLeft{0};
    // Rows still to be read, each band its own (see Label).
    std::unique_ptr<CDiskFile> file;
    DIBPENDINGROWS pending;
    uint8_t* block = nullptr; // locked
    // Regions found while other bands are still being read; guarded by
    // heldMutex, with allRead and readFailed.
    std::mutex heldMutex;
    std::vector<PARTICLEREGION> held;
    bool reading = false, allRead = false, readFailed = false;
    std::atomic<int> readsLeft{0};
    // Guarded: the rest.
    std::string error;               // one line when the image failed
    bool labelled = false;           // every region handed out
    std::deque<CMeasured> results;   // a deque: workers keep their element while more are added
    size_t remaining = 0;            // regions handed out and not yet measured
    int64_t skipped = 0;             // regions below the size cut
};

// Measures one region exactly as --seed on its seed pixel does.
CMeasured MeasureRegion(const CMeasureOptions& opts, const CImageJob& job, const PARTICLEREGION& region,
                        CParticleAnalysis& analysis, const CTableWriter& table)
{
    const ANALYSISPARAMS params =
        AnalysisRequest(MeasureSettings(opts, opts.particle), job.dib.get(), region.nSeedX, region.nSeedY);

    CMeasured m;
    m.region = region;
    GRAPHDATA data;
    GraphDataInit(&data);
    // The census knows the region's box: selecting it then costs its box.
    analysis.ExpectParticleWithin(region.nMinX, region.nMinY, region.nMaxX, region.nMaxY);
    if (!analysis.Run(&params, &data)) {
        m.failure = analysis.GetFailure();
        return m;
    }
    ApplyFits(opts.fits, &data);
    const int32_t H = job.image.height;
    CParticleRow& r = m.row;
    r.file = &job.path;
    r.seedX = region.nSeedX;
    r.seedY = H - 1 - region.nSeedY;
    r.left = region.nMinX;
    r.top = H - 1 - region.nMaxY;
    r.width = region.nMaxX - region.nMinX + 1;
    r.height = region.nMaxY - region.nMinY + 1;
    r.pixels = data.lParticlePts;
    r.contourPoints = data.nContourPts;
    r.perimeter = data.lPerimeter;
    r.feret = data.nFeret;
    r.touchesBorder = region.bTouchesBorder;
    r.scale = &job.scale;
    for (const MeasuringMethod& method : kMeasuringMethods)
        for (size_t line = 1; line <= opts.fits.size(); ++line)
            if (data.*method.flag)
                r.fits[MethodIndex(method)][line - 1] = FitLine(data, method.page, int(line));
    if (opts.autoFit)
        for (const MeasuringMethod& method : kMeasuringMethods)
            r.autoFits[MethodIndex(method)] = AutoFitOf(data, method.page, opts.minDecades);
    if (table.Csv())
        m.tail = table.RowTail(r);
    return m;
}

// The whole run: the pool, the images ahead, and the table written in order.
class CAllRun {
public:
    CAllRun(const CMeasureOptions& opts, std::vector<CBatchImage> images, CBatchSink& sink, int workers)
        : m_opts(opts), m_images(std::move(images)), m_sink(sink), m_table(m_noOutput, opts)
    {
        // One analysis object per worker, reused from particle to particle.
        // Each runs on its own thread: the workers already fill the cores.
        for (int i = 0; i < workers; ++i) {
            m_analyses.push_back(std::make_unique<CWorkerAnalysis>());
            m_analyses.back()->analysis.SetThreads(1);
            m_analyses.back()->analysis.SetMaxPixels(opts.maxPixels);
        }
        // The main thread is the last worker (see Finish).
        m_mainWorker = workers - 1;
        m_pool = std::make_unique<CWorkerPool>(workers - 1);
    }
    ~CAllRun() { m_pool.reset(); } // the workers finish before the images go

    CBatchSummary Run();

private:
    void Read(CImageJob* job);
    void Label(CImageJob* job, size_t band);
    void Found(CImageJob* job, const std::vector<PARTICLEREGION>& regions);
    void Measure(CImageJob* job, const std::vector<CMeasured*>& slots, int worker);
    void Hand(CImageJob* job, std::vector<PARTICLEREGION>* pRegions);
    void Fail(CImageJob* job, AnalysisFailure why);
    void FailWith(CImageJob* job, const std::string& error);
    void Finish();
    bool Complete(const CImageJob& job) const { return job.labelled && job.remaining == 0; }
    void ShowProgress(bool force = false);

    const CMeasureOptions& m_opts;
    std::vector<CBatchImage> m_images;
    CBatchSink& m_sink;
    // Only its row tails are asked for; the sink writes the table.
    std::ostream m_noOutput{nullptr};
    CTableWriter m_table;
    std::vector<std::unique_ptr<CWorkerAnalysis>> m_analyses;
    std::unique_ptr<CWorkerPool> m_pool;
    int m_mainWorker = 0;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Held by every write to standard error, and while an image decoder's
    // warnings are kept off it.
    CStderrGate& m_stderrMutex = ProcessStderrGate(); // our lines, and the imports' quieting
    std::deque<std::unique_ptr<CImageJob>> m_ahead;
    bool m_allQueued = false;
    int64_t m_bytesAhead = 0;
    // Guarded by m_mutex.
    size_t m_particlesFound = 0, m_particlesDone = 0;
    // Main thread only.
    size_t m_filesDone = 0, m_rows = 0, m_tooSmall = 0;
    int64_t m_skipped = 0;
    bool m_anyFailed = false, m_cancelled = false;
};

void CAllRun::Fail(CImageJob* job, AnalysisFailure why)
{
    FailWith(job, job->path + ": cannot analyse: " + AnalysisFailureText(why));
}

void CAllRun::FailWith(CImageJob* job, const std::string& error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (job->error.empty())
        job->error = error;
}

void CAllRun::Read(CImageJob* job)
{
    std::string error;
    try {
        CBatchImage& given = m_images[job->index];
        if (given.dib) {
            job->dib = std::move(given.dib);
            job->scale = ScaleOfRun(m_opts, given.scale);
        } else {
            CMeasurableImage loaded;
            error = LoadMeasurableImage(job->path, m_opts, &loaded, &m_stderrMutex, true);
            job->dib.reset(loaded.dib.release());
            job->scale = ScaleOfRun(m_opts, loaded.scale);
            job->scaleNote = loaded.scaleNote;
            job->file = std::move(loaded.file);
            job->pending = loaded.pending;
        }
        if (error.empty() && !DibIsAnalysable(job->dib.get())) {
            // 1- and 4-bit and compressed images: measured on their 8-bit twin.
            std::string why;
            job->dib.reset(DibIndexedTwin(job->dib.get(), &why));
            if (!job->dib)
                error = job->path + ": cannot analyse: " + why;
        }
    } catch (const std::bad_alloc&) {
        error = job->path + ": cannot analyse: " + AnalysisFailureText(AnalysisFailure::OutOfMemory);
    }
    if (error.empty()) {
        try {
            // The block stays locked while the image is labelled and measured.
            uint8_t* p = GlobalLock(job->dib.get());
            job->block = p;
            const int32_t w = DibPixelWidth(p), h = DibPixelHeight(p);
            job->image = {DibBitsPtr(p), w, h, size_t(DibRowBytes(w, 8)), m_opts.particle, m_opts.minPixels};
            const int32_t bands = std::max(1, std::min(int32_t(m_analyses.size()), h / kMinBandRows));
            job->bands = MakeBands(h, bands);
        } catch (const std::bad_alloc&) {
            error = job->path + ": cannot analyse: " + AnalysisFailureText(AnalysisFailure::OutOfMemory);
        }
    }
    if (!error.empty()) {
        if (job->block)
            GlobalUnlock(job->dib.get());
        job->block = nullptr;
        job->dib.reset();
        job->file.reset();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            job->error = error;
            job->labelled = true;
        }
        m_changed.notify_all();
        return;
    }
    // The count is taken first: once the last band is labelled the job may
    // be finished and freed while this loop still runs.
    const size_t bands = job->bands.size();
    job->reading = job->pending.rows > 0;
    job->readsLeft = int(bands);
    job->bandsLeft = int(bands);
    for (size_t b = 0; b < bands; ++b)
        m_pool->Submit([this, job, b](int) { Label(job, b); });
}

void CAllRun::Label(CImageJob* job, size_t band)
{
    bool read = true;
    if (job->reading) {
        // Each band reads its own rows first: reading 16 MB is mostly the
        // system zeroing fresh pages and copying into them, here on every
        // worker at once, and the band is then labelled while its rows are
        // still in the cache.
        const CENSUSBAND& b = job->bands[band];
        try {
            read = DibReadPendingRows(*job->file, job->pending, job->block, size_t(b.y0), size_t(b.y1));
            if (!read)
                FailWith(job, job->path + ": Couldn't load DIB (the file is cut short)");
        } catch (const CFileException& e) {
            read = false;
            FailWith(job, "cannot read " + std::string(e.what()));
        }
        std::vector<PARTICLEREGION> held;
        {
            std::lock_guard<std::mutex> lock(job->heldMutex);
            job->readFailed = job->readFailed || !read;
            if (--job->readsLeft == 0) {
                job->allRead = true;
                if (!job->readFailed && job->file->Stamp() != job->pending.stamp) {
                    job->readFailed = true;
                    FailWith(job, job->path + ": " + kFileChangedText);
                }
                if (!job->readFailed)
                    held.swap(job->held);
            }
        }
        Found(job, held);
    }
    std::vector<PARTICLEREGION> regions;
    auto found = [&](const PARTICLEREGION& r) { regions.push_back(r); };
    try {
        if (read)
            LabelBand(job->image, &job->bands[band], found);
    } catch (const std::bad_alloc&) {
        Fail(job, AnalysisFailure::OutOfMemory);
    }
    Hand(job, &regions);
    if (--job->bandsLeft > 0)
        return;
    // The last band done joins the regions cut by band edges.
    job->file.reset();
    int64_t skipped = 0;
    regions.clear();
    try {
        JoinBands(job->image, job->bands, found, &skipped);
    } catch (const std::bad_alloc&) {
        Fail(job, AnalysisFailure::OutOfMemory);
    }
    Hand(job, &regions);
    std::vector<CENSUSBAND>().swap(job->bands);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        job->skipped = skipped;
        job->labelled = true;
    }
    m_changed.notify_all();
}

// Until every band is read, the regions found are held: a measurement may
// look at pixels beyond its particle's band. An image that could not be
// read whole is not measured.
void CAllRun::Hand(CImageJob* job, std::vector<PARTICLEREGION>* pRegions)
{
    if (job->reading) {
        std::lock_guard<std::mutex> lock(job->heldMutex);
        if (job->readFailed)
            return;
        if (!job->allRead) {
            job->held.insert(job->held.end(), pRegions->begin(), pRegions->end());
            return;
        }
    }
    Found(job, *pRegions);
}

// Measuring starts as soon as a band's regions are labelled; they are
// handed over together, so that the labelling workers and those finishing a
// measurement do not queue for the locks region by region. Each task
// measures a few regions found one after another: they lie close together,
// so a worker finds most of their image rows still in its cache.
void CAllRun::Found(CImageJob* job, const std::vector<PARTICLEREGION>& regions)
{
    if (regions.empty())
        return;
    // Small enough that every worker gets several.
    const size_t perTask =
        std::max<size_t>(1, std::min<size_t>(kMaxRegionsPerTask, regions.size() / (4 * m_analyses.size())));
    std::vector<CWorkerPool::Task> tasks;
    tasks.reserve(regions.size() / perTask + 1);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (size_t i = 0; i < regions.size(); i += perTask) {
            std::vector<CMeasured*> slots;
            for (size_t k = i; k < std::min(regions.size(), i + perTask); ++k) {
                slots.push_back(&job->results.emplace_back());
                slots.back()->region = regions[k];
            }
            tasks.push_back([this, job, slots = std::move(slots)](int worker) { Measure(job, slots, worker); });
        }
        job->remaining += regions.size();
        m_particlesFound += regions.size();
    }
    m_pool->Submit(std::move(tasks));
}

void CAllRun::Measure(CImageJob* job, const std::vector<CMeasured*>& slots, int worker)
{
    for (CMeasured* slot : slots) {
        CMeasured m;
        m.region = slot->region; // kept for the order when the run fails
        if (m_sink.Cancelled()) {
            m.cancelled = true;
            *slot = std::move(m);
            continue;
        }
        try {
            m = MeasureRegion(m_opts, *job, m.region, m_analyses[size_t(worker)]->analysis, m_table);
        } catch (const std::bad_alloc&) {
            m.failure = AnalysisFailure::OutOfMemory;
        }
        // The slot is this task's alone until the count below says it is
        // done (the deque never moves its elements).
        *slot = std::move(m);
    }
    bool complete;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        job->remaining -= slots.size();
        m_particlesDone += slots.size();
        complete = Complete(*job);
    }
    // The main thread waits for a whole image (measuring meanwhile); only
    // the image's end needs to wake it.
    if (complete)
        m_changed.notify_all();
}

void CAllRun::ShowProgress(bool force)
{
    size_t done, found;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        done = m_particlesDone;
        found = m_particlesFound;
    }
    std::lock_guard<CStderrGate> lock(m_stderrMutex);
    m_sink.Progress(done, found, m_filesDone, m_images.size(), force);
}

// Waits for the oldest image and writes its rows.
void CAllRun::Finish()
{
    CImageJob& job = *m_ahead.front();
    // The main thread measures too while it waits: with one worker it is
    // the only one, and no thread has to be woken to finish an image.
    WaitBriefly(
        [&](bool* pBusy) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (Complete(job))
                    return true;
            }
            *pBusy = m_pool->RunOne(m_mainWorker);
            if (*pBusy)
                ShowProgress();
            return false;
        },
        [&] {
            ShowProgress();
            std::unique_lock<std::mutex> lock(m_mutex);
            if (!Complete(job))
                m_changed.wait_for(lock, std::chrono::milliseconds(100));
        },
        m_pool->Watches());
    if (job.dib)
        GlobalUnlock(job.dib.get());
    m_skipped += job.skipped;
    // A mapped file written or cut short by another program meanwhile: what
    // was measured may be neither the old image nor the new one.
    if (job.error.empty() && GlobalFileChanged(job.dib.get()))
        job.error = job.path + ": " + kFileChangedText;
    if (job.error.empty())
        for (const CMeasured& m : job.results)
            if (m.failure != AnalysisFailure::None && m.failure != AnalysisFailure::Degenerate) {
                job.error = job.path + ": cannot analyse: " + AnalysisFailureText(m.failure);
                if (m.failure == AnalysisFailure::ContourTooLong)
                    job.error += " (--max-pixels " + std::to_string(m_opts.maxPixels) + ")";
                break;
            }
    if (job.error.empty() && job.dib) {
        std::lock_guard<CStderrGate> lock(m_stderrMutex);
        m_sink.ImageBlock(job.index, &job.dib);
    }
    if (m_allQueued && m_ahead.size() == 1) {
        // Every task of every image has run. The last image's block goes on
        // a worker while the rows are written (unmapping a large image takes
        // milliseconds), and then the workers may go.
        if (job.dib && m_analyses.size() > 1)
            m_pool->Submit([h = job.dib.release()](int) { GlobalFree(h); });
        m_pool->Stop();
    }
    if (!job.error.empty()) {
        std::lock_guard<CStderrGate> lock(m_stderrMutex);
        m_sink.ImageFailed(job.index, job.error);
        m_anyFailed = true;
    } else {
        // Labelled in no particular order; numbered in seed order. The rows
        // are large: their addresses are sorted.
        std::vector<CMeasured*> order;
        order.reserve(job.results.size());
        for (CMeasured& m : job.results)
            order.push_back(&m);
        std::sort(order.begin(), order.end(),
                  [](const CMeasured* a, const CMeasured* b) { return SeedOrderLess(a->region, b->region); });
        int32_t particle = 0;
        std::vector<const CParticleRow*> rows;
        std::vector<const std::string*> tails;
        rows.reserve(order.size());
        tails.reserve(order.size());
        for (CMeasured* m : order) {
            if (m->cancelled) {
                m_cancelled = true;
                continue;
            }
            if (m->failure == AnalysisFailure::Degenerate) {
                ++m_tooSmall;
                continue;
            }
            m->row.particle = ++particle;
            rows.push_back(&m->row);
            tails.push_back(&m->tail);
        }
        m_rows += rows.size();
        std::lock_guard<CStderrGate> lock(m_stderrMutex);
        m_sink.ImageScale(job.index, job.scale, job.scaleNote);
        m_sink.ImageRows(job.index, rows, tails); // an image's rows leave as soon as it is done
    }
    ++m_filesDone;
    m_bytesAhead -= job.heldBytes;
    m_ahead.pop_front();
    ShowProgress(true);
}

CBatchSummary CAllRun::Run()
{
    for (size_t i = 0; i < m_images.size(); ++i) {
        // Images not yet queued are left once the run is cancelled.
        if (m_sink.Cancelled()) {
            m_cancelled = true;
            break;
        }
        auto job = std::make_unique<CImageJob>();
        job->index = i;
        job->path = m_images[i].path;
        // A block already in memory is held already.
        job->heldBytes = m_images[i].dib ? 0
                                         : int64_t(std::min<uint64_t>(HeldBytesOfImage(job->path, m_stderrMutex),
                                                                      uint64_t(1) << 62));
        // Read ahead while the images ahead fit in memory and workers may idle.
        const int64_t most = std::min<int64_t>(kMaxBytesAhead, int64_t(std::min<uint64_t>(m_opts.maxPixels, uint64_t(1) << 62)));
        while (!m_ahead.empty() &&
               (m_ahead.size() >= 2 * m_analyses.size() || m_bytesAhead + job->heldBytes > most))
            Finish();
        CImageJob* j = job.get();
        m_bytesAhead += j->heldBytes;
        m_ahead.push_back(std::move(job));
        m_pool->Submit([this, j](int) { Read(j); });
    }
    m_allQueued = true;
    while (!m_ahead.empty())
        Finish();
    // The last images' blocks go on the workers while the rows are written;
    // the pool stops only when nothing is left (see Finish).
    m_pool->Stop();

    CBatchSummary summary;
    summary.rows = m_rows;
    summary.skipped = m_skipped;
    summary.tooSmall = m_tooSmall;
    summary.anyFailed = m_anyFailed;
    summary.cancelled = m_cancelled;
    return summary;
}

} // namespace

CBatchSummary RunBatch(const CMeasureOptions& opts, std::vector<CBatchImage> images, CBatchSink& sink)
{
    const int workers = opts.jobs > 0 ? opts.jobs : AvailableCores();
#ifdef __GLIBC__
    if (workers > 1) {
        // The analysis's working buffers of a megabyte or more would each be
        // mapped and unmapped by malloc, and its heaps grown and trimmed a
        // little at a time: every one of those takes the process's memory
        // map lock, which the other workers' page faults then wait for.
        // Kept in the heaps instead, and the heaps grown in larger steps.
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
        mallopt(M_TOP_PAD, 16 << 20);
    }
#endif
    CAllRun run(opts, std::move(images), sink, workers);
    return run.Run();
}
