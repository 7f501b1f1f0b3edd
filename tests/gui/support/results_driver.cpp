/*
 * Drives the all-particles analysis through its real menu and dialogs, and runs external tools for
 * comparison. Each answer is armed before the action that opens its popup or dialog, because that
 * action blocks in a nested event loop. The new results document is recognised by the template's
 * document count growing during the run.
 */
#include "support/results_driver.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "gui/analysis/analysis_resource.h"
#include "gui/analysis/attributes_dlg.h"
#include "gui/analysis/limits_dlg.h"
#include "gui/app/main_frame.h"
#include "gui/framework/doc_template.h"
#include "gui/framework/mdi_frame_wnd.h"
#include "gui/framework/win_app.h"
#include "gui/image/zandry_view.h"
#include "gui/results/all_particles_run.h"
#include "gui/results/results_doc.h"
#include "support/analysis_driver.h"
#include "support/modal_driver.h"

CResultsDoc* RunAllParticles(CZandryView* pView, const CAllParticlesAnswers& answers)
{
    const size_t before = ResultsDocuments().size();
    bool bLimitsShown = false;
    WhenPopups({[](QMenu* p) { ClickMenuItem(p, ID_ALL_PARTICLES); }});
    WhenModal<CAttributesDlg>([&](CAttributesDlg* p) {
        // Armed before OK is clicked below, since that click may open the limits dialog before it
        // returns.
        WhenModal<CLimitsDlg>([&](CLimitsDlg* q) {
            bLimitsShown = q->m_editMinPixels->isVisible();
            // A non-empty list must hold three entries, as all are read by index.
            if (!answers.limits.isEmpty()) {
                q->m_editMin->setText(answers.limits[0]);
                q->m_editMax->setText(answers.limits[1]);
                q->m_editSteps->setText(answers.limits[2]);
            }
            if (!answers.minPixels.isEmpty())
                q->m_editMinPixels->setText(answers.minPixels);
            q->m_btnComputeArea->setChecked(answers.area);
            QTest::mouseClick(q->m_btnOK, Qt::LeftButton);
        });
        if (!answers.scale.isEmpty()) {
            p->m_editPxPerUnit->setText(answers.scale[0]);
            p->m_editUnit->setText(answers.scale[1]);
        }
        QTest::mouseClick(p->m_btnOK, Qt::LeftButton);
    });
    RightClick(pView, QPoint(2, 2));
    // Stays false if the limits dialog never came up or did not show its minimum pixels field.
    if (!bLimitsShown)
        return nullptr;
    // The table opens as the run starts; the run is over when it is gone.
    CMDIFrameWnd* pMain = AfxGetMainWnd();
    if (!QTest::qWaitFor([&] { return pMain && !pMain->findChild<CAllParticlesRun*>(); }, 60000))
        return nullptr;
    // An unchanged count means the run opened no document, so an older one is not mistaken for its
    // result.
    return ResultsDocuments().size() > before ? ResultsDocuments().back() : nullptr;
}

std::vector<CResultsDoc*> ResultsDocuments()
{
    std::vector<CResultsDoc*> docs;
    if (g_pResultsTemplate)
        for (CDocument* pDoc : g_pResultsTemplate->GetDocuments())
            docs.push_back(static_cast<CResultsDoc*>(pDoc));
    return docs;
}

QByteArray RunTool(const QString& program, const QStringList& args, int* pExit)
{
    QProcess tool;
    tool.start(program, args);
    // Waits two minutes at most; a crashed tool yields -1 rather than an exit code.
    tool.waitForFinished(120000);
    *pExit = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    return tool.readAllStandardOutput();
}
