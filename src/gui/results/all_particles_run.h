// One image's analysis of all particles on its way: the image measured on
// the batch's thread (its file as --all reads it, or a copy of its block),
// the progress dialog meanwhile (once it lasts), and at the end its rows into a results
// document: a new one ("Results1", ...) opened as the run starts, or the
// one that asked for the image (Add Image...). Owned by the main window
// until it ends; the application never waits for it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <memory>

#include "cli_options.h"
#include "core/analysis/analysis_request.h"
#include "core/image/image_scale.h"
#include "gui/results/batch_progress_dlg.h"
#include "gui/results/batch_thread.h"

class CDocTemplate;
class CResultsDoc;
class CResultsImage;
class CZandryDoc;

class CAllParticlesRun : public QObject {
    Q_OBJECT
public:
    // Starts measuring the image document with the options (and, for a
    // row measured again alone, the settings); `scale` is its window's.
    // `pInto` null: the rows open a new results document. Null when the
    // block cannot be copied.
    static CAllParticlesRun* Start(CZandryDoc* pImage, const CImageScale& scale, const CMeasureOptions& options,
                                   const CAnalysisSettings& settings, CDocTemplate* pGraphTemplate,
                                   CResultsDoc* pInto);
    // Start in two steps: the run made (the blocks copied, nothing shown),
    // then begun (the dialog up, the batch on its thread).
    static CAllParticlesRun* Prepare(CZandryDoc* pImage, const CImageScale& scale,
                                     const CMeasureOptions& options, const CAnalysisSettings& settings,
                                     CDocTemplate* pGraphTemplate, CResultsDoc* pInto);
    void Begin();
    // Before Begin: called on the batch's thread whenever it reports
    // progress (particles measured, found).
    void WatchProgress(std::function<void(size_t, size_t)> watch) { m_batch.WatchProgress(std::move(watch)); }
    ~CAllParticlesRun() override;

    // The progress window, once the run has lasted long enough to show it.
    CBatchProgressDlg* ProgressDialog() const { return m_pProgress; }
    const CBatchThread& Batch() const { return m_batch; }

signals:
    // The rows are in their document (null when none was opened).
    void ended(CResultsDoc* pResults);

private:
    CAllParticlesRun(QObject* pParent);
    void AwaitEnd();
    void OnFinished();

    CBatchThread m_batch;
    CMeasureOptions m_options;
    CAnalysisSettings m_settings;
    CDocTemplate* m_pGraphTemplate = nullptr;
    std::unique_ptr<CResultsImage> m_pImage;
    CBatchImage m_batchImage; // until Begin
    CResultsDoc* m_pInto = nullptr;
    QPointer<QObject> m_intoAlive;
    bool m_bOpenedInto = false; // the run opened the table
    bool m_bEnded = false;      // OnFinished done
    QPointer<CBatchProgressDlg> m_pProgress; // the main window may delete it first
    QTimer m_timer;
    QElapsedTimer m_sinceBegin;
};
