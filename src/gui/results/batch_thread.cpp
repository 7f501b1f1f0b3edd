/*
 * Runs RunBatch on a worker thread and keeps its results until another thread collects them. Start
 * launches Run, which hands RunBatch a CSink; the sink turns the callbacks into rows, blocks,
 * notes and errors in the owner, under m_mutex. Progress and the cancel request go through atomics
 * instead, so polling them takes no lock. The watchers must be set before Start, because the
 * worker reads them without a lock.
 */
#include "gui/results/batch_thread.h"

#include <sstream>

#include "table_sink.h"

// The rows go through a table writer of their own, as --all's table sink
// writes them: the unit columns are filled alike.
class CBatchThread::CSink : public CBatchSink {
public:
    CSink(CBatchThread& owner, const CMeasureOptions& opts, const std::string& unit, size_t images)
        : m_owner(owner), m_images(images), m_table(m_csv, opts)
    {
        m_table.SetUnit(unit);
        m_table.Begin();
        Take(); // the header: the table has it
    }

    void ImageScale(size_t image, const CImageScale& scale, const std::string& note) override
    {
        // Called before the lock is taken: m_mutex is not recursive, so a watcher that called
        // Notes() or Errors() under it would deadlock.
        Ending(image);
        if (!m_table.Unit().empty() && scale.unit != m_table.Unit()) {
            std::lock_guard<std::mutex> lock(m_owner.m_mutex);
            m_owner.m_notes.push_back(UnitColumnsEmptyText(note, m_table.Unit()));
        }
    }

    void ImageRows(size_t image, const std::vector<const CParticleRow*>& rows,
                   const std::vector<const std::string*>& tails) override
    {
        // Row by row, each record taken as written: no text to split again.
        std::vector<CResultRow> kept;
        kept.reserve(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            const CParticleRow& r = *rows[i];
            m_table.Row(r, *tails[i]);
            m_table.Flush();
            CResultRow row;
            row.csv = Take();
            row.image = int(image);
            row.seedX = r.seedX;
            row.seedY = r.seedY;
            row.left = r.left;
            row.top = r.top;
            row.width = r.width;
            row.height = r.height;
            row.touchesBorder = r.touchesBorder;
            kept.push_back(std::move(row));
        }
        // Only the appending is locked; the records above were built in m_csv and m_table, which
        // belong to this sink.
        std::lock_guard<std::mutex> lock(m_owner.m_mutex);
        if (m_owner.m_rows.empty())
            m_owner.m_rows = std::move(kept);
        else
            for (CResultRow& row : kept)
                m_owner.m_rows.push_back(std::move(row));
    }

    // Kept rather than mapped or copied again for the table.
    void ImageBlock(size_t image, CGlobalHandle* pDib) override
    {
        std::lock_guard<std::mutex> lock(m_owner.m_mutex);
        // Blocks sit at their image's index, whatever was skipped: if image 2 is the first to
        // arrive, the list grows to three entries and 0 and 1 stay empty.
        if (m_owner.m_blocks.size() <= image)
            m_owner.m_blocks.resize(image + 1);
        m_owner.m_blocks[image] = std::move(*pDib);
    }

    void ImageFailed(size_t image, const std::string& error) override
    {
        Ending(image);
        std::lock_guard<std::mutex> lock(m_owner.m_mutex);
        m_owner.m_errors.push_back(error);
    }

    void Progress(size_t done, size_t found, size_t, size_t, bool) override
    {
        // Two separate atomics, so a reader on another thread may pair a new done with the
        // previous found.
        m_owner.m_done = done;
        m_owner.m_found = found;
        if (m_owner.m_watch)
            m_owner.m_watch(done, found);
    }

    bool Cancelled() override { return m_owner.m_cancel; }

private:
    void Ending(size_t image)
    {
        // With three images this holds for index 2, whether that image was measured or failed.
        if (image + 1 == m_images && m_owner.m_ending)
            m_owner.m_ending();
    }

    std::string Take()
    {
        std::string text = m_csv.str();
        m_csv.str(std::string());
        return text;
    }

    CBatchThread& m_owner;
    const size_t m_images;
    // Declared before m_table, which is constructed on this stream.
    std::ostringstream m_csv;
    CTableWriter m_table;
};

// The join has to happen here, while the members the worker uses still exist; destroying a
// joinable std::thread would also end the program.
CBatchThread::~CBatchThread()
{
    m_cancel = true;
    if (m_thread.joinable())
        m_thread.join();
}

void CBatchThread::Start(const CMeasureOptions& options, std::vector<CBatchImage> images,
                         const std::string& tableUnit, std::function<void()> finished)
{
    // std::thread keeps its own copies of the options and the unit, so the caller's may go once
    // Start returns. Start is for one use per object: assigning over a joinable thread terminates.
    m_thread = std::thread(&CBatchThread::Run, this, options, std::move(images), tableUnit, std::move(finished));
}

void CBatchThread::Run(CMeasureOptions options, std::vector<CBatchImage> images, std::string tableUnit,
                       std::function<void()> finished)
{
    CBatchSummary summary;
    try {
        CSink sink(*this, options, tableUnit, images.size());
        summary = RunBatch(options, std::move(images), sink);
    } catch (const std::exception& e) {
        // Out of memory for the run itself: what was kept stays.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_errors.push_back(std::string("cannot analyse: ") + e.what());
        summary.anyFailed = true;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_summary = summary;
    }
    // Set after the summary is stored, so whoever sees Finished() true finds the results complete.
    // The callback then runs on this thread and must not destroy the CBatchThread, whose
    // destructor would join the thread from itself.
    m_finished = true;
    if (finished)
        finished();
}

std::vector<CResultRow> CBatchThread::TakeRows()
{
    // The rows are moved out before the lock is released; a second call returns an empty list.
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::move(m_rows);
}

CGlobalHandle CBatchThread::TakeBlock(size_t image)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return image < m_blocks.size() ? std::move(m_blocks[image]) : CGlobalHandle();
}

std::vector<std::string> CBatchThread::Errors() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_errors;
}

std::vector<std::string> CBatchThread::Notes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_notes;
}

CBatchSummary CBatchThread::Summary() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_summary;
}
