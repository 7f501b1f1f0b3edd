// The threshold of an image without colour indexes, from the armed click or
// the context menu: the grey levels zandry-measure would read, the
// "Threshold" dialog, and the two-valued image as a new document.
#include <QFileInfo>
#include <QGuiApplication>

#include "core/image/grey_threshold.h"
#include "gui/framework/doc_template.h"
#include "gui/framework/mdi_frame_wnd.h"
#include "gui/framework/message_box.h"
#include "gui/framework/modal_dialog.h"
#include "gui/framework/refusal_text.h"
#include "gui/framework/wait_cursor.h"
#include "gui/framework/win_app.h"
#include "gui/image/bmp_bytes.h"
#include "gui/image/pixel_limit.h"
#include "gui/image/threshold_dlg.h"
#include "gui/image/zandry_doc.h"
#include "gui/image/zandry_view.h"
#include "import/image_import.h"

namespace {

// The file itself while the document shows it unchanged (read by the same
// readers as on the command line), else the image's own bitmap bytes.
bool GreyLevelsOf(const CZandryDoc& doc, CGreyImage* pGrey, std::string* pWhy)
{
    CWaitCursor wait;
    const QString path = doc.GetPathName();
    if (!path.isEmpty() && !doc.IsModified() && QFileInfo(path).isFile())
        return ImportGreyImage(QFile::encodeName(path).toStdString(), pGrey, pWhy, DesktopPixelBudget());
    const QByteArray bytes = DibToBmpBytes(doc.GetDibBlock());
    if (bytes.isEmpty()) {
        *pWhy = "there is no image";
        return false;
    }
    return ImportGreyImageBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()), pGrey, pWhy,
                                DesktopPixelBudget());
}

} // namespace

CZandryView* CZandryView::OnThreshold(const QPoint* pClicked)
{
    CZandryDoc* pDoc = GetDocument();
    if (!pDoc || !pDoc->GetDibBlock() || !pDoc->GetDocTemplate())
        return nullptr;
    CGreyImage grey;
    std::string why;
    if (!GreyLevelsOf(*pDoc, &grey, &why)) {
        ShowMessageBox(nullptr, RefusalText(QStringLiteral("This image cannot be thresholded."), pDoc->GetPathName(), why),
                       QString(), MB_OK | MB_ICONINFORMATION);
        return nullptr;
    }
    CThresholdDlg dlg(grey, AfxGetMainWnd());
    if (pClicked)
        dlg.MarkPixel(*pClicked);
    if (RunModalDialog(&dlg) != IDOK)
        return nullptr;
    HGLOBAL hTwoValued = DibFromThreshold(grey, dlg.GetLevel(), dlg.GetDarkParticles());
    if (!hTwoValued) {
        ShowMessageBox(nullptr, QStringLiteral("Out of memory for the two-valued image."), QString(),
                       MB_OK | MB_ICONINFORMATION);
        return nullptr;
    }
    const QString title = pDoc->GetTitle();
    auto* pNew = dynamic_cast<CZandryDoc*>(pDoc->GetDocTemplate()->OpenDocumentFile(QString()));
    if (!pNew || pNew->GetViews().empty()) {
        GlobalFree(hTwoValued);
        return nullptr;
    }
    pNew->ReplaceDibBlock(hTwoValued);
    pNew->PrepareImage();
    pNew->SetFileScale(pDoc->GetFileScale(), pDoc->GetFileScaleNote());
    pNew->SetTitle(QStringLiteral("%1 (level %2)").arg(title).arg(dlg.GetLevel()));
    pNew->SetModifiedFlag(true);
    auto* pView = static_cast<CZandryView*>(pNew->GetViews().front());
    // The new window measures as this one does: particle 255 on 0.
    pView->m_bHybrid = m_bHybrid;
    pView->m_bBoxCount = m_bBoxCount;
    pView->m_bMass = m_bMass;
    pView->m_bComputeArea = m_bComputeArea;
    pView->m_bLimitsDefault = m_bLimitsDefault;
    pView->m_bAttributesDefault = m_bAttributesDefault;
    pView->m_fMinStep = m_fMinStep;
    pView->m_fMaxStep = m_fMaxStep;
    pView->m_nSteps = m_nSteps;
    pView->m_bLogSteps = m_bLogSteps;
    pView->m_imageScale = m_imageScale;
    pView->m_bScaleChosen = m_bScaleChosen;
    pView->m_nParticleColor = 255;
    pView->m_nBackgroundColor = 0;
    pView->m_zoom = m_zoom;
    pView->OnInitialUpdate();
    pNew->UpdateAllViews(nullptr);
    return pView;
}
