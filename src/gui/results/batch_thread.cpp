#include "gui/results/batch_thread.h"

#include <charconv>

#include "cli_table.h"

class CBatchThread::CSink : public CBatchSink {
public:
    explicit CSink(CBatchThread& owner) : m_owner(owner) {}

    void ImageRows(size_t image, const std::vector<const CParticleRow*>& rows,
                   const std::vector<const std::string*>& tails) override
    {
        std::vector<CResultRow> kept;
        kept.reserve(rows.size());
        std::string fileField;
        for (size_t i = 0; i < rows.size(); ++i) {
            const CParticleRow& r = *rows[i];
            if (i == 0)
                fileField = CTableWriter::CsvField(*r.file);
            // The record as the table writer puts it together.
            CResultRow row;
            char number[16];
            row.csv = fileField + ',' + std::string(number, std::to_chars(number, number + sizeof number, r.particle).ptr) +
                      (i < tails.size() ? *tails[i] : std::string("\n"));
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
        std::lock_guard<std::mutex> lock(m_owner.m_mutex);
        for (CResultRow& row : kept)
            m_owner.m_rows.push_back(std::move(row));
    }

    void ImageFailed(size_t, const std::string& error) override
    {
        std::lock_guard<std::mutex> lock(m_owner.m_mutex);
        m_owner.m_errors.push_back(error);
    }

    void Progress(size_t done, size_t found, size_t, size_t, bool) override
    {
        m_owner.m_done = done;
        m_owner.m_found = found;
        if (m_owner.m_watch)
            m_owner.m_watch(done, found);
    }

    bool Cancelled() override { return m_owner.m_cancel; }

private:
    CBatchThread& m_owner;
};

CBatchThread::~CBatchThread()
{
    m_cancel = true;
    if (m_thread.joinable())
        m_thread.join();
}

void CBatchThread::Start(const CMeasureOptions& options, std::vector<CBatchImage> images,
                         std::function<void()> finished)
{
    m_thread = std::thread(&CBatchThread::Run, this, options, std::move(images), std::move(finished));
}

void CBatchThread::Run(CMeasureOptions options, std::vector<CBatchImage> images, std::function<void()> finished)
{
    CSink sink(*this);
    CBatchSummary summary;
    try {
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
    if (finished)
        finished();
}

std::vector<CResultRow> CBatchThread::TakeRows()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::move(m_rows);
}

std::vector<std::string> CBatchThread::Errors() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_errors;
}

CBatchSummary CBatchThread::Summary() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_summary;
}
