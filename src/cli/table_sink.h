// --all's table as a batch sink: the CSV or JSON on one stream, its
// messages and progress line on another. The Python module writes its
// columns through it too, so both decide the unit columns alike.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "batch_run.h"
#include "cli_progress.h"
#include "cli_table.h"

// --all's table on standard output, its messages and progress line on
// standard error.
// Why an image's unit columns stay empty: its file's note (no scale, or why
// none), else that it has none in the table's unit.
inline std::string UnitColumnsEmptyText(const std::string& note, const std::string& unit)
{
    return (note.empty() ? "no scale in " + unit : note) + "; its " + unit + " columns are empty";
}

class CTableSink : public CBatchSink {
public:
    CTableSink(const CMeasureOptions& opts, std::ostream& out, std::ostream& err, bool showProgress = false)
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
            m_err << "zandry-measure: " << *rows.front()->file << ": " << UnitColumnsEmptyText(m_note, m_table.Unit())
                  << "\n";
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
