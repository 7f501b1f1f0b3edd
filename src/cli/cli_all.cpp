#include "cli_all.h"

#include "batch_run.h"
#include "cli_progress.h"
#include "cli_table.h"

namespace {

// --all's table on standard output, its messages and progress line on
// standard error.
class CTableSink : public CBatchSink {
public:
    CTableSink(const CMeasureOptions& opts, std::ostream& out, std::ostream& err, bool showProgress)
        : m_table(out, opts), m_err(err), m_progress(err, showProgress)
    {
        // A given scale holds for every image: the columns are known now.
        if (opts.haveScale) {
            m_table.SetUnit(opts.unit);
            m_table.Begin();
        }
    }

    // Without --scale, the first image measured says whether the table has
    // unit columns: its file states a scale or not.
    void ImageScale(size_t, const CImageScale& scale, const std::string& note) override
    {
        if (!m_table.Begun()) {
            if (scale.Known())
                m_table.SetUnit(scale.unit);
            m_table.Begin();
        }
        m_imageOutOfUnit = !m_table.Unit().empty() && scale.unit != m_table.Unit();
        m_note = note;
    }

    void ImageRows(size_t, const std::vector<const CParticleRow*>& rows,
                   const std::vector<const std::string*>& tails) override
    {
        if (m_imageOutOfUnit && !rows.empty()) {
            m_progress.Clear();
            m_err << "zandry-measure: " << *rows.front()->file << ": "
                  << (m_note.empty() ? "no scale in " + m_table.Unit() : m_note) << "; its " << m_table.Unit()
                  << " columns are empty\n";
        }
        for (size_t i = 0; i < rows.size(); ++i) {
            if (m_table.Csv())
                m_table.Row(*rows[i], *tails[i]);
            else
                m_table.Row(*rows[i]);
        }
        m_table.Flush(); // an image's rows leave as soon as it is done
    }

    void ImageFailed(size_t, const std::string& error) override
    {
        m_progress.Clear();
        m_err << "zandry-measure: " << error << "\n";
    }

    void Progress(size_t done, size_t found, size_t imagesDone, size_t images, bool force) override
    {
        m_progress.Show(done, found, imagesDone, images, force);
    }

    void End()
    {
        if (!m_table.Begun())
            m_table.Begin();
        m_table.End();
        m_progress.Clear();
    }

private:
    CTableWriter m_table;
    std::ostream& m_err;
    CProgressLine m_progress;
    // The image whose rows come next: its unit is not the table's.
    bool m_imageOutOfUnit = false;
    std::string m_note;
};

} // namespace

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
    if (done.anyFailed)
        return 2;
    return done.rows == 0 ? 1 : 0;
}
