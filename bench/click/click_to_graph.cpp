// zandry_click_bench: how long the desktop takes from the click on a
// particle to the painted graph window, against the measuring core alone on
// the same block. The view is armed and both dialogs are set as default, so
// the click goes straight to the analysis, as it does for a user who has
// ticked "Set as Default" in both.
//
//   zandry_click_bench IMAGE.bmp X Y MIN MAX STEPS RUNS [OUT.gra]
//
// Prints one line per run: "desktop_ms core_ms handled_ms", the last the
// time until the click's handler returned (analysis, progress display and
// the new document; the graph window paints after it). OUT.gra receives the last
// run's graph document, for comparison with zandry-measure.
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "core/analysis/analysis_params.h"
#include "core/analysis/particle_analysis.h"
#include "gui/app/main_frame.h"
#include "gui/app/zandry_app.h"
#include "gui/graph/graph_doc.h"
#include "gui/graph/graph_view.h"
#include "gui/image/zandry_doc.h"
#include "gui/image/zandry_view.h"

namespace {

// Notes the first paint of a graph view after it is reset.
class CGraphPaintWatch : public QObject {
public:
    bool m_bPainted = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            for (QObject* p = o; p; p = p->parent())
                if (dynamic_cast<CGraphView*>(p)) {
                    m_bPainted = true;
                    break;
                }
        return false;
    }
};

void SendClick(QWidget* pViewport, const QPoint& client)
{
    const QPointF local(client);
    const QPointF global(pViewport->mapToGlobal(client));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(pViewport, &press);
    QApplication::sendEvent(pViewport, &release);
}

double CoreMs(HGLOBAL hDib, const ANALYSISPARAMS& params)
{
    GRAPHDATA data;
    GraphDataInit(&data);
    CParticleAnalysis analysis;
    QElapsedTimer timer;
    timer.start();
    const int ok = analysis.Run(&params, &data);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    (void)hDib;
    return ok ? ms : -1.0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 8) {
        std::fprintf(stderr, "usage: zandry_click_bench IMAGE.bmp X Y MIN MAX STEPS RUNS [OUT.gra]\n");
        return 2;
    }
    QApplication qt(argc, argv);
    QTemporaryDir profile;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, profile.path());
    const QString image = QString::fromLocal8Bit(argv[1]);
    const QPoint pixel(std::atoi(argv[2]), std::atoi(argv[3]));
    const float fMin = float(std::atof(argv[4]));
    const float fMax = float(std::atof(argv[5]));
    const int nSteps = std::atoi(argv[6]);
    const int nRuns = std::atoi(argv[7]);
    const QString out = argc > 8 ? QString::fromLocal8Bit(argv[8]) : QString();

    CZandryApp app;
    if (!app.InitInstance({image}))
        return 1;
    CDocument* pOpened = app.OpenDocumentFile(image);
    auto* pDoc = dynamic_cast<CZandryDoc*>(pOpened);
    if (!pDoc) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    auto* pView = static_cast<CZandryView*>(pDoc->GetViews().front());
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    pView->m_bAttributesDefault = 1;
    pView->m_bLimitsDefault = 1;
    pView->m_fMinStep = fMin;
    pView->m_fMaxStep = fMax;
    pView->m_nSteps = nSteps;
    pView->ScrollToPosition(pixel - QPoint(20, 20));
    const QPoint client = pixel - pView->GetScrollPosition();

    ANALYSISPARAMS params{};
    params.hDibBlock = pDoc->GetDibBlock();
    params.bHybrid = params.bBoxCount = params.bMass = 1;
    params.fMinStep = fMin;
    params.fMaxStep = fMax;
    params.nSteps = nSteps;
    params.nSeedX = pixel.x();
    params.nSeedY = pDoc->GetImageSize().height() - 1 - pixel.y();
    params.nParticleColor = 255;
    params.bComputeArea = 1;

    CGraphPaintWatch watch;
    qt.installEventFilter(&watch);
    CGraphDoc* pLast = nullptr;
    for (int run = 0; run < nRuns; ++run) {
        const double core = CoreMs(params.hDibBlock, params);
        watch.m_bPainted = false;
        pView->OnSingleParticle();
        QElapsedTimer timer;
        timer.start();
        SendClick(pView->viewport(), client);
        const double handled = double(timer.nsecsElapsed()) / 1e6;
        while (!watch.m_bPainted && timer.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        const double desktop = double(timer.nsecsElapsed()) / 1e6;
        std::printf("%.1f %.1f %.1f\n", watch.m_bPainted ? desktop : -1.0, core, handled);
        std::fflush(stdout);
        pLast = dynamic_cast<CGraphDoc*>(app.GetMainFrame()->GetActiveDocument());
        if (run + 1 < nRuns && pLast) {
            pLast->SetModifiedFlag(false);
            pLast->OnCloseDocument();
            pLast = nullptr;
            QApplication::processEvents();
        }
    }
    qt.removeEventFilter(&watch);
    if (pLast && !out.isEmpty() && !pLast->OnSaveDocument(out))
        return 1;
    if (pLast)
        pLast->SetModifiedFlag(false);
    return 0;
}
