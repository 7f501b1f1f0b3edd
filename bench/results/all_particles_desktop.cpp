// zandry_results_bench: the desktop's "Analysis of all particles" from the
// command to the painted results table, and then the table itself: how long
// one frame of it takes to paint while it is scrolled through, page by page.
// The view's dialogs are set as default, so the command goes straight to
// the run, as for a user who has ticked "Set as Default" in both.
//
//   zandry_results_bench IMAGE.bmp RUNS [OUT.csv]
//
// Prints per run "run desktop_ms ended_ms settled_ms" (command to the
// results window painted with its rows, to the rows in their table, and to
// the end of the table's last paint before it is left alone for 50 ms),
// then "paint frames median_ms max_ms" over the scrolled frames of the last
// table, and "outline particles select_ms paint_ms" for every row selected
// (their contours traced) and the image painted with the outlines. OUT.csv receives the last table, for comparison with zandry-measure.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScrollBar>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "gui/app/main_frame.h"
#include "gui/app/zandry_app.h"
#include "gui/framework/doc_template.h"
#include "gui/framework/mdi_child_wnd.h"
#include "gui/image/zandry_doc.h"
#include "gui/image/zandry_view.h"
#include "gui/results/all_particles_run.h"
#include "gui/results/results_doc.h"
#include "gui/results/results_view.h"

namespace {

// Once armed, ends the event loop at the first paint of the results table:
// the loop returns when that paint (and its flush to the window) is done.
// Then, while settling, notes when each later paint of the table has ended
// (a call queued from within the paint runs once the whole window's paint
// and flush are done) and restarts the quiet timer.
class CTablePaintWatch : public QObject {
public:
    QEventLoop* m_pArmed = nullptr;
    QTimer* m_pSettling = nullptr;
    const QElapsedTimer* m_pClock = nullptr;
    double m_lastPaintEndMs = -1.0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if ((m_pArmed || m_pSettling) && e->type() == QEvent::Paint && !m_bEndQueued)
            for (QObject* p = o; p; p = p->parent())
                if (dynamic_cast<CResultsView*>(p)) {
                    if (m_pArmed)
                        m_pArmed->quit();
                    m_pArmed = nullptr;
                    m_bEndQueued = true;
                    QMetaObject::invokeMethod(
                        this,
                        [this] {
                            m_bEndQueued = false;
                            m_lastPaintEndMs = double(m_pClock->nsecsElapsed()) / 1e6;
                            if (m_pSettling)
                                m_pSettling->start();
                        },
                        Qt::QueuedConnection);
                    break;
                }
        return false;
    }

private:
    bool m_bEndQueued = false;
};

CResultsDoc* OpenResults()
{
    if (!g_pResultsTemplate || g_pResultsTemplate->GetDocuments().empty())
        return nullptr;
    return static_cast<CResultsDoc*>(g_pResultsTemplate->GetDocuments().back());
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: zandry_results_bench IMAGE.bmp RUNS [OUT.csv]\n");
        return 2;
    }
    QApplication qt(argc, argv);
    QTemporaryDir profile;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, profile.path());
    const QString image = QString::fromLocal8Bit(argv[1]);
    const int nRuns = std::atoi(argv[2]);
    const QString out = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();

    CZandryApp app;
    if (!app.InitInstance({}))
        return 1;
    auto* pDoc = dynamic_cast<CZandryDoc*>(app.OpenDocumentFile(image));
    if (!pDoc) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    app.GetMainFrame()->resize(1200, 900);
    auto* pView = static_cast<CZandryView*>(pDoc->GetViews().front());
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    pView->m_bAttributesDefault = 1;
    pView->m_bLimitsDefault = 1;

    CTablePaintWatch watch;
    qt.installEventFilter(&watch);
    CResultsDoc* pLast = nullptr;
    for (int run = 0; run < nRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        pView->OnAllParticles();
        // The table opens empty at once; the rows come when the run ends.
        // The application's own event loop meanwhile, as a user's desktop
        // waits: asleep until the batch's end wakes it.
        QEventLoop loop;
        double endedMs = -1.0;
        watch.m_pClock = &timer;
        watch.m_lastPaintEndMs = -1.0;
        const QList<CAllParticlesRun*> started = app.GetMainFrame()->findChildren<CAllParticlesRun*>();
        if (CAllParticlesRun* pRun = started.isEmpty() ? nullptr : started.back()) {
            QObject::connect(pRun, &CAllParticlesRun::ended, [&] {
                endedMs = double(timer.nsecsElapsed()) / 1e6;
                watch.m_pArmed = &loop;
            });
            QTimer::singleShot(120000, &loop, &QEventLoop::quit);
            loop.exec();
        }
        watch.m_pArmed = nullptr;
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        // Settled: no paint of the table for 50 ms; the end of its last.
        {
            QEventLoop settle;
            QTimer quiet;
            quiet.setSingleShot(true);
            quiet.setInterval(50);
            QObject::connect(&quiet, &QTimer::timeout, &settle, &QEventLoop::quit);
            watch.m_pSettling = &quiet;
            quiet.start();
            settle.exec();
            watch.m_pSettling = nullptr;
        }
        std::printf("run %.1f %.1f %.1f\n", OpenResults() ? ms : -1.0, endedMs,
                    std::max(ms, watch.m_lastPaintEndMs));
        std::fflush(stdout);
        pLast = OpenResults();
        if (run + 1 < nRuns && pLast) {
            pLast->SetModifiedFlag(false);
            pLast->OnCloseDocument();
            pLast = nullptr;
            QApplication::processEvents();
        }
    }
    qt.removeEventFilter(&watch);
    if (!pLast)
        return 1;

    // Page by page to the end and back: each frame painted at once.
    auto* pResultsView = static_cast<CResultsView*>(pLast->GetViews().front());
    if (CMDIChildWnd* pFrame = pResultsView->GetParentFrame())
        pFrame->showMaximized();
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    QTableView* pTable = pResultsView->Table();
    QScrollBar* pBar = pTable->verticalScrollBar();
    std::vector<double> frames;
    for (int pass = 0; pass < 2; ++pass)
        for (int pos = pBar->minimum(); pos <= pBar->maximum(); pos += std::max(1, pBar->pageStep())) {
            pBar->setValue(pass == 0 ? pos : pBar->maximum() - pos);
            QElapsedTimer timer;
            timer.start();
            pTable->viewport()->repaint();
            frames.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    std::sort(frames.begin(), frames.end());
    std::printf("paint %zu %.2f %.2f rows %d shown %d\n", frames.size(), frames[frames.size() / 2], frames.back(),
                pTable->model()->rowCount(), pTable->viewport()->height() / std::max(1, pTable->rowHeight(0)));
    // Every row selected: each particle's contour traced again and drawn
    // over the image.
    {
        QElapsedTimer timer;
        timer.start();
        pTable->selectAll();
        const double traced = double(timer.nsecsElapsed()) / 1e6;
        timer.restart();
        pView->viewport()->repaint();
        std::printf("outline %zu %.1f %.1f\n", pView->GetParticleOutlines().empty()
                                                 ? size_t(0)
                                                 : pView->GetParticleOutlines().begin()->second.size(),
                    traced, double(timer.nsecsElapsed()) / 1e6);
    }
    if (!out.isEmpty() && !pLast->OnSaveDocument(out))
        return 1;
    pLast->SetModifiedFlag(false);
    return 0;
}
