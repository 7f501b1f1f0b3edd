// "Analysis of all particles" in the image view's menu: the attributes and
// limits dialogs as for a click (the particle value from the attributes,
// as no pixel is clicked; the smallest particle with the limits), then the
// batch on its thread, its rows into a new results document.
#include <QCursor>

#include "core/image/dib_indexes.h"
#include "gui/analysis/attributes_dlg.h"
#include "gui/analysis/limits_dlg.h"
#include "gui/framework/message_box.h"
#include "gui/image/zandry_doc.h"
#include "gui/image/zandry_view.h"
#include "gui/results/all_particles_options.h"
#include "gui/results/all_particles_run.h"

void CZandryView::OnAllParticles()
{
    CZandryDoc* pDoc = GetDocument();
    if (!pDoc || !pDoc->GetDibBlock())
        return;
    // An image without colour indexes is measured in its two-valued twin.
    if (!DibWhyNotIndexed(pDoc->GetDibBlock()).empty()) {
        if (CZandryView* pTwoValued = OnThreshold(nullptr))
            pTwoValued->OnAllParticles();
        return;
    }
    // Where the dialogs come up; asked of the display only for a dialog.
    if (m_ptDialog.isNull() && (!m_bAttributesDefault || !m_bLimitsDefault))
        m_ptDialog = QCursor::pos();
    if (!m_bAttributesDefault) {
        CAttributesDlg dlg(nullptr);
        dlg.Prepare(&m_nParticleColor, &m_nBackgroundColor, &m_bAttributesDefault, m_ptDialog.x(), m_ptDialog.y());
        if (RunAttributesDialog(dlg) != IDOK)
            return;
    }
    if (m_nParticleColor < 0 || m_nParticleColor > 255) {
        ShowMessageBox(nullptr, QStringLiteral("Choose the particle's colour in the image attributes first"),
                       QString(), MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!m_bLimitsDefault) {
        CLimitsDlg dlg(nullptr);
        dlg.Prepare(&m_bComputeArea, &m_fMinStep, &m_fMaxStep, &m_nSteps, &m_bLimitsDefault, m_ptDialog.x(),
                    m_ptDialog.y(), &m_bLogSteps);
        dlg.AskMinPixels(&m_nMinPixels);
        if (dlg.DoModal() != IDOK)
            return;
    }
    const CAnalysisSettings settings = GetAnalysisSettings();
    // A scale other than the file's holds for the table, as --scale does.
    const CImageScale scale = GetImageScale();
    const bool bOwnScale = !SameScale(scale, pDoc->GetFileScale());
    CAllParticlesRun::Start(pDoc, scale, AllParticlesOptions(settings, m_nMinPixels, bOwnScale ? &scale : nullptr),
                            settings, m_pGraphTemplate, nullptr);
}
