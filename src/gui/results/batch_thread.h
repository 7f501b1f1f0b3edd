// The batch of every particle (RunBatch, the one zandry-measure --all runs)
// on a thread of its own, so that the user interface goes on while it
// measures: progress and cancelling through atomics, the rows kept as the
// table writer's records.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "batch_run.h"
#include "cli_table.h"
#include "gui/results/results_model.h"

class CBatchThread {
public:
    CBatchThread() = default;
    ~CBatchThread(); // cancels and waits for the thread
    CBatchThread(const CBatchThread&) = delete;
    CBatchThread& operator=(const CBatchThread&) = delete;

    // Measures the images with the options; `finished` is called on the
    // batch's thread once the rows are all kept. `tableUnit`: the unit of
    // the unit columns of the table the rows go to (empty: none).
    void Start(const CMeasureOptions& options, std::vector<CBatchImage> images, const std::string& tableUnit,
               std::function<void()> finished);
    // Stops between particles; the particles measured are kept.
    void Cancel() { m_cancel = true; }
    bool CancelRequested() const { return m_cancel; }

    // Before Start: called on the batch's thread with every progress report.
    void WatchProgress(std::function<void(size_t done, size_t found)> watch) { m_watch = std::move(watch); }
    // Before Start: called on the batch's thread once the last image is
    // measured, before its rows are kept: `finished` follows within a
    // millisecond or two.
    void WatchEnding(std::function<void()> ending) { m_ending = std::move(ending); }
    // True from the moment `finished` is called.
    bool Finished() const { return m_finished; }

    size_t Done() const { return m_done; }
    size_t Found() const { return m_found; }

    // Once finished: the rows image by image in seed order (`image` is the
    // index in the list given), the lines of the images that failed, and
    // the run's summary.
    std::vector<CResultRow> TakeRows();
    // Once finished: the block an image was measured in (empty when it
    // failed), for the table to outline and measure its particles again.
    CGlobalHandle TakeBlock(size_t image);
    std::vector<std::string> Errors() const;
    // Images whose lengths have no place in the table's unit columns.
    std::vector<std::string> Notes() const;
    CBatchSummary Summary() const;

private:
    class CSink;
    void Run(CMeasureOptions options, std::vector<CBatchImage> images, std::string tableUnit,
             std::function<void()> finished);

    std::thread m_thread;
    std::function<void(size_t, size_t)> m_watch;
    std::function<void()> m_ending;
    std::atomic<bool> m_cancel{false}, m_finished{false};
    std::atomic<size_t> m_done{0}, m_found{0};
    mutable std::mutex m_mutex; // the four below
    std::vector<CResultRow> m_rows;
    std::vector<std::string> m_errors, m_notes;
    std::vector<CGlobalHandle> m_blocks; // by image
    CBatchSummary m_summary;
};
