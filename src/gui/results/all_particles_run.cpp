#include "gui/results/all_particles_run.h"

#include <QFile>
#include <thread>

#include "core/image/dib.h"
#include "gui/framework/doc_template.h"
#include "gui/framework/mdi_child_wnd.h"
#include "gui/framework/mdi_frame_wnd.h"
#include "gui/framework/message_box.h"
#include "gui/framework/status_text.h"
#include "gui/framework/view.h"
#include "gui/framework/win_app.h"
#include "gui/image/zandry_doc.h"
#include "gui/results/all_particles_options.h"
#include "gui/results/batch_progress_dlg.h"
#include "gui/results/results_doc.h"
#include "gui/results/results_model.h"

namespace {

// How often the progress dialog is brought up to date, and how long a run
// goes before it is shown.
constexpr int kProgressMs = 100;
constexpr int kShowProgressAfterMs = 400;
// How long the user interface watches for the batch's end once its last
// image is measured (see AwaitEnd).
constexpr qint64 kAwaitEndNs = 5'000'000;

// What the end of a run says in the status bar.
QString SummaryText(const CBatchSummary& s, const CMeasureOptions& o)
{
    QString text = QStringLiteral("%1 %2 measured").arg(s.rows).arg(s.rows == 1 ? "particle" : "particles");
    if (s.cancelled)
        text += QStringLiteral(" before the analysis was cancelled");
    if (s.skipped > 0)
        text += QStringLiteral("; skipped %1 of fewer than %2 pixels").arg(s.skipped).arg(o.minPixels);
    if (s.tooSmall > 0)
        text += QStringLiteral("%1 %2 too small to measure").arg(s.skipped > 0 ? " and" : "; skipped").arg(s.tooSmall);
    return text;
}

} // namespace

CAllParticlesRun::CAllParticlesRun(QObject* pParent)
    : QObject(pParent)
{
}

CAllParticlesRun::~CAllParticlesRun()
{
    delete m_pProgress;
}

CAllParticlesRun* CAllParticlesRun::Start(CZandryDoc* pImage, const CImageScale& scale,
                                          const CMeasureOptions& options, const CAnalysisSettings& settings,
                                          CDocTemplate* pGraphTemplate, CResultsDoc* pInto)
{
    CAllParticlesRun* pRun = Prepare(pImage, scale, options, settings, pGraphTemplate, pInto);
    if (pRun)
        pRun->Begin();
    return pRun;
}

CAllParticlesRun* CAllParticlesRun::Prepare(CZandryDoc* pImage, const CImageScale& scale,
                                            const CMeasureOptions& options, const CAnalysisSettings& settings,
                                            CDocTemplate* pGraphTemplate, CResultsDoc* pInto)
{
    if (!pImage || !pImage->GetDibBlock())
        return nullptr;
    // Named in the table as zandry-measure --all names the file it is given.
    const QString name = pImage->GetPathName().isEmpty() ? pImage->GetTitle() : pImage->GetPathName();
    CBatchImage batchImage;
    batchImage.path = QFile::encodeName(name).toStdString();
    // A document that shows its file unchanged, in the file's own scale, is
    // measured from the file, read as --all reads it (mapped, not copied);
    // any other from a copy of its block in the window's scale, as the
    // document may change or close meanwhile.
    const bool bFromFile = pImage->ShowsFileUnchanged() && SameScale(scale, pImage->GetFileScale());
    if (!bFromFile) {
        batchImage.scale = scale;
        batchImage.dib.reset(DibDuplicate(pImage->GetDibBlock()));
        if (!batchImage.dib) {
            AfxMessageBox(QStringLiteral("Not enough memory to measure the image"), MB_OK | MB_ICONINFORMATION);
            return nullptr;
        }
    }
    auto image = std::make_unique<CResultsImage>();
    image->name = batchImage.path;
    image->scale = scale;
    image->height = pImage->GetImageSize().height();
    image->pDoc = pImage;
    image->docAlive = pImage->GetLifetime();

    auto* pRun = new CAllParticlesRun(AfxGetMainWnd());
    pRun->m_options = options;
    pRun->m_settings = settings;
    pRun->m_pGraphTemplate = pGraphTemplate;
    pRun->m_pImage = std::move(image);
    pRun->m_pInto = pInto;
    if (pInto)
        pRun->m_intoAlive = pInto->GetLifetime();
    pRun->m_batchImage = std::move(batchImage);
    return pRun;
}

void CAllParticlesRun::Begin()
{
    // A table's first image decides its unit columns, as with --all; the
    // scale the batch reads for it is the one it was prepared with.
    const std::string unit = m_pInto && m_pInto->TableUnit() ? *m_pInto->TableUnit()
                                                             : TableUnit(m_options, m_pImage->scale);
    std::vector<CBatchImage> images;
    images.push_back(std::move(m_batchImage));
    // The end comes back to this thread; a run already gone drops it.
    m_batch.WatchEnding([this] { QMetaObject::invokeMethod(this, [this] { AwaitEnd(); }, Qt::QueuedConnection); });
    m_batch.Start(m_options, std::move(images), unit, [this] {
        QMetaObject::invokeMethod(this, [this] { OnFinished(); }, Qt::QueuedConnection);
    });

    // While the batch runs: the table's window opens, empty until the rows
    // come. The table keeps the block the batch measured (for outlines and
    // single measurements): no second mapping or copy.
    if (!m_pInto && g_pResultsTemplate) {
        // Shown once it has its columns: the table is laid out once.
        m_pInto = dynamic_cast<CResultsDoc*>(g_pResultsTemplate->OpenDocumentFile(QString(), false));
        if (m_pInto) {
            m_pInto->SetMeasurement(m_options, m_settings);
            m_pInto->SetHeader(TableHeader(m_options, unit), unit);
            m_pInto->SetGraphTemplate(m_pGraphTemplate);
            if (!m_pInto->GetViews().empty())
                if (CMDIChildWnd* pFrame = m_pInto->GetViews().front()->GetParentFrame())
                    CDocTemplate::ShowFrame(pFrame);
            m_intoAlive = m_pInto->GetLifetime();
            m_bOpenedInto = true;
        }
    }
    if (!m_pInto)
        m_batch.Cancel();

    // The progress window comes up only for a run that lasts: most images
    // are done before it could be read.
    m_sinceBegin.start();
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // The table closed meanwhile: nothing is left to measure for.
        if (!m_intoAlive)
            m_batch.Cancel();
        if (!m_pProgress && m_sinceBegin.elapsed() >= kShowProgressAfterMs) {
            m_pProgress = new CBatchProgressDlg(AfxGetMainWnd());
            connect(m_pProgress, &CBatchProgressDlg::cancelled, this, [this] { m_batch.Cancel(); });
            m_pProgress->show();
        }
        if (m_pProgress)
            m_pProgress->SetProgress(m_batch.Done(), m_batch.Found());
    });
    m_timer.start(kProgressMs);
}

// The last image is measured and its rows are on their way: they come
// sooner than this thread would wake from sleep for them (a millisecond or
// more where idle processors halt), so it watches for them a while.
void CAllParticlesRun::AwaitEnd()
{
    QElapsedTimer watch;
    watch.start();
    while (!m_batch.Finished() && watch.nsecsElapsed() < kAwaitEndNs)
        std::this_thread::yield();
    if (m_batch.Finished())
        OnFinished();
}

void CAllParticlesRun::OnFinished()
{
    // Once, whether the end was watched for or came by itself.
    if (m_bEnded)
        return;
    m_bEnded = true;
    m_timer.stop();
    delete m_pProgress;
    const CBatchSummary summary = m_batch.Summary();
    QString status = SummaryText(summary, m_options);
    for (const std::string& note : m_batch.Notes())
        status += QStringLiteral("; ") + QString::fromStdString(m_pImage->name + ": " + note);
    std::vector<CResultRow> rows = m_batch.TakeRows();
    m_pImage->dib = m_batch.TakeBlock(0);
    for (const std::string& error : m_batch.Errors())
        AfxMessageBox(QString::fromStdString(error), MB_OK | MB_ICONINFORMATION);

    CResultsDoc* pResults = m_intoAlive ? m_pInto : nullptr;
    if (pResults && m_pImage->dib && !rows.empty()) {
        const int image = pResults->AddImage(std::move(m_pImage));
        for (CResultRow& row : rows)
            row.image = image;
        pResults->Model().AppendRows(std::move(rows));
        pResults->SetModifiedFlag(true);
        pResults->UpdateAllViews(nullptr);
    } else if (pResults && m_bOpenedInto) {
        // Nothing measured: the empty table goes again.
        pResults->OnCloseDocument();
        pResults = nullptr;
    }
    if (summary.rows == 0 && !summary.anyFailed && !summary.cancelled)
        AfxMessageBox(QStringLiteral("No particle of value %1 with at least %2 pixels was found")
                          .arg(m_options.particle)
                          .arg(m_options.minPixels),
                      MB_OK | MB_ICONINFORMATION);
    SetStatusText(status);
    emit ended(pResults);
    deleteLater();
}
