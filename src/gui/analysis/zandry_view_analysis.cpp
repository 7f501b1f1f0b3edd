// The image view's analysis commands: context menu 105, arming, and the
// click that turns into a measurement in a new graph document.
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>

#include "core/analysis/analysis_params.h"
#include "core/analysis/analysis_request.h"
#include "core/analysis/particle_analysis.h"
#include "core/graph/graph_data.h"
#include "core/graph/method_table.h"
#include "core/image/dib.h"
#include "core/image/dib_indexes.h"
#include "gui/analysis/analysis_menu.h"
#include "gui/analysis/analysis_messages.h"
#include "gui/analysis/analysis_resource.h"
#include "gui/analysis/attributes_dlg.h"
#include "gui/analysis/border_hint.h"
#include "gui/analysis/hand_cursor.h"
#include "gui/analysis/limits_dlg.h"
#include "gui/analysis/particle_graph.h"
#include "gui/analysis/stage_progress_dlg.h"
#include "gui/image/pixel_limit.h"
#include "gui/framework/context_menu_key.h"
#include "gui/framework/doc_template.h"
#include "gui/framework/message_box.h"
#include "gui/framework/status_text.h"
#include "gui/framework/wait_cursor.h"
#include "gui/graph/graph_doc.h"
#include "gui/image/zandry_doc.h"
#include "gui/image/zandry_view.h"

namespace {

// The colour table entry of index v; invalid when the image has none there.
QColor PaletteColour(HGLOBAL hDib, int32_t v)
{
    if (v < 0)
        return QColor();
    const std::vector<PALETTEENTRY> palette = DibMakePalette(hDib);
    if (static_cast<size_t>(v) >= palette.size())
        return QColor();
    const PALETTEENTRY& e = palette[static_cast<size_t>(v)];
    return QColor(e.peRed, e.peGreen, e.peBlue);
}

// Where the scale the attributes dialog shows comes from.
QString ScaleNote(const CZandryDoc* pDoc, bool bChosen, const CImageScale& shown)
{
    if (bChosen)
        return shown.Known() ? QStringLiteral("Set for this window.")
                             : QStringLiteral("No scale set for this window: lengths in pixels only.");
    if (shown.Known())
        return QStringLiteral("As the image file states it.");
    const std::string why = pDoc ? pDoc->GetFileScaleNote() : std::string();
    return why.empty() ? QStringLiteral("No scale: lengths in pixels only.")
                       : QStringLiteral("No scale (%1): lengths in pixels only.").arg(QString::fromStdString(why));
}

} // namespace

void CZandryView::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::RightButton)
        OnRButtonDown(point);
    else if (event->button() == Qt::LeftButton)
        OnLButtonDown(point);
    CScrollView::mousePressEvent(event);
}

void CZandryView::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu came with the right button's press already; one asked for
    // from the keyboard opens where the keys put it.
    event->accept();
    if (event->reason() == QContextMenuEvent::Keyboard)
        OnRButtonDown(KeyboardMenuPoint(viewport()));
}

void CZandryView::keyPressEvent(QKeyEvent* event)
{
    // Menu 105 from the keyboard, as the right button opens it.
    if (IsContextMenuKey(event)) {
        event->accept();
        OnRButtonDown(KeyboardMenuPoint(viewport()));
        return;
    }
    CScrollView::keyPressEvent(event);
}

void CZandryView::OnRButtonDown(const QPoint& point)
{
    m_bArmed = false;
    OnSetCursor();
    m_ptMenu = point;
    const QPoint ptScreen = viewport()->mapToGlobal(point);
    unsigned nChosen = 0;
    {
        std::unique_ptr<QMenu> pMenu = LoadAnalysisMenu(this);
        for (const MeasuringMethod& m : kMeasuringMethods)
            CheckMenuItem(*pMenu, MethodToggleCommand(m), this->*MethodChoice(m));
        // Only an image without colour indexes has grey levels to threshold.
        const CZandryDoc* pDoc = GetDocument();
        const HGLOBAL hDib = pDoc ? pDoc->GetDibBlock() : nullptr;
        if (QAction* pThreshold = FindMenuItem(*pMenu, ID_THRESHOLD))
            pThreshold->setEnabled(hDib && !DibWhyNotIndexed(hDib).empty());
        // Every particle of any image: one without colour indexes through
        // the threshold first, as a click.
        if (QAction* pAll = FindMenuItem(*pMenu, ID_ALL_PARTICLES))
            pAll->setEnabled(hDib != nullptr);
        nChosen = MenuItemID(pMenu->exec(ptScreen));
    }
    m_ptDialog = ptScreen;
    // The chosen command arrives after the menu has closed.
    if (nChosen)
        OnCommand(nChosen);
}

void CZandryView::OnCommand(unsigned nID)
{
    if (const MeasuringMethod* m = MethodOfToggleCommand(nID)) {
        OnMethodToggle(*m);
        return;
    }
    switch (nID) {
    case ID_SINGLE_PARTICLE:
        OnSingleParticle();
        break;
    case ID_ALL_PARTICLES:
        OnAllParticles();
        break;
    case ID_MEASUREMENT_LIMITS:
        OnMeasurementLimits();
        break;
    case ID_IMAGE_ATTRIBUTES:
        OnImageAttributes();
        break;
    case ID_THRESHOLD:
        OnThreshold(nullptr);
        break;
    default:
        break;
    }
}

bool CZandryView::*CZandryView::MethodChoice(const MeasuringMethod& method)
{
    // In the order of kMeasuringMethods.
    static constexpr bool CZandryView::*kChoices[kMethodCount] = {&CZandryView::m_bHybrid, &CZandryView::m_bBoxCount,
                                                                  &CZandryView::m_bMass};
    return kChoices[MethodIndex(method)];
}

void CZandryView::OnMethodToggle(const MeasuringMethod& method)
{
    bool& bChoice = this->*MethodChoice(method);
    bChoice = !bChoice;
    OnRButtonDown(m_ptMenu);
}

void CZandryView::OnSingleParticle()
{
    m_bArmed = true;
    OnSetCursor();
}

void CZandryView::OnSetCursor()
{
    if (m_bArmed)
        viewport()->setCursor(LoadHandCursor());
    else
        viewport()->unsetCursor();
}

void CZandryView::OnMeasurementLimits()
{
    m_ptDialog = QCursor::pos();
    CLimitsDlg dlg(nullptr);
    dlg.Prepare(&m_bComputeArea, &m_fMinStep, &m_fMaxStep, &m_nSteps, &m_bLimitsDefault, m_ptDialog.x(),
                m_ptDialog.y(), &m_bLogSteps);
    dlg.DoModal();
}

void CZandryView::OnImageAttributes()
{
    m_ptDialog = QCursor::pos();
    CAttributesDlg dlg(nullptr);
    dlg.Prepare(&m_nParticleColor, &m_nBackgroundColor, &m_bAttributesDefault, m_ptDialog.x(), m_ptDialog.y());
    RunAttributesDialog(dlg);
}

int CZandryView::RunAttributesDialog(CAttributesDlg& dlg)
{
    CImageScale scale = GetImageScale();
    dlg.PrepareScale(&scale, ScaleNote(GetDocument(), m_bScaleChosen, scale));
    const int nResult = dlg.DoModal();
    if (nResult == IDOK) {
        m_imageScale = scale;
        m_bScaleChosen = true;
    }
    return nResult;
}

CImageScale CZandryView::GetImageScale() const
{
    if (m_bScaleChosen)
        return m_imageScale;
    const CZandryDoc* pDoc = GetDocument();
    return pDoc ? pDoc->GetFileScale() : CImageScale();
}

CAnalysisSettings CZandryView::GetAnalysisSettings() const
{
    CAnalysisSettings settings;
    for (const MeasuringMethod& m : kMeasuringMethods)
        settings.methods[MethodIndex(m)] = this->*MethodChoice(m);
    settings.minStep = m_fMinStep;
    settings.maxStep = m_fMaxStep;
    settings.steps = m_nSteps;
    settings.particle = m_nParticleColor;
    settings.background = m_nBackgroundColor;
    settings.computeArea = m_bComputeArea != 0;
    settings.logSteps = m_bLogSteps != 0;
    return settings;
}

void CZandryView::OnLButtonDown(const QPoint& point)
{
    if (!m_bArmed)
        return;
    m_bArmed = false; // one arming serves one click
    OnSetCursor();
    SetStatusText(QString()); // what an earlier click said is over
    m_ptDialog = viewport()->mapToGlobal(point);

    // The pixel the view shows there, at any zoom.
    MeasurePixel(ImagePixelAtClient(point));
}

void CZandryView::MeasurePixel(const QPoint& pixel)
{
    const int32_t x = pixel.x();
    const int32_t yv = pixel.y(); // display rows from the top
    CZandryDoc* pDoc = GetDocument();
    HGLOBAL hDib = pDoc ? pDoc->GetDibBlock() : nullptr;

    // Only a block the analysis can read is probed, by its own layout; any
    // other image is refused with its reason.
    // An image without colour indexes is measured through a threshold: the
    // two-valued image opens as a new document and the same pixel is
    // measured in it.
    const std::string why = hDib ? DibWhyNotIndexed(hDib) : std::string();
    const QSize size = pDoc ? pDoc->GetImageSize() : QSize();
    if (!why.empty() && !QRect(QPoint(0, 0), size).contains(pixel)) {
        SetStatusText(QStringLiteral("the click at %1,%2 is outside the image").arg(x).arg(yv));
        return;
    }
    if (!why.empty()) {
        if (CZandryView* pTwoValued = OnThreshold(&pixel))
            pTwoValued->MeasurePixel(pixel);
        return;
    }
    int32_t v = -1;
    int32_t r = -1;
    if (hDib) {
        CGlobalLock lock(hDib);
        const uint8_t* p = lock.get();
        const int32_t h = p ? DibPixelHeight(p) : 0;
        if (yv >= 0 && yv < h) {
            r = h - 1 - yv;
            v = DibPixelIndex(hDib, x, r);
        }
    }

    if (!m_bAttributesDefault) {
        // OK without a radio button makes the clicked value the particle's.
        m_nParticleColor = v;
        CAttributesDlg dlg(nullptr);
        dlg.Prepare(&m_nParticleColor, &m_nBackgroundColor, &m_bAttributesDefault, m_ptDialog.x(), m_ptDialog.y());
        dlg.ShowClickedPixel(v, PaletteColour(hDib, v));
        if (RunAttributesDialog(dlg) != IDOK)
            return;
    }
    if (v == -1 || v != m_nParticleColor) {
        // Not a click on the particle: no analysis, but the reason is said.
        SetStatusText(v == -1 ? QStringLiteral("the click at %1,%2 is outside the image").arg(x).arg(yv)
                              : QStringLiteral("pixel %1,%2 has value %3; the particle value is %4")
                                    .arg(x)
                                    .arg(yv)
                                    .arg(v)
                                    .arg(m_nParticleColor));
        return;
    }
    if (!m_bLimitsDefault) {
        CLimitsDlg dlg(nullptr);
        dlg.Prepare(&m_bComputeArea, &m_fMinStep, &m_fMaxStep, &m_nSteps, &m_bLimitsDefault, m_ptDialog.x(),
                    m_ptDialog.y(), &m_bLogSteps);
        if (dlg.DoModal() != IDOK)
            return;
    }

    const ANALYSISPARAMS params = AnalysisRequest(GetAnalysisSettings(), hDib, x, r);
    const CMeasuredParticle measured =
        MeasureIntoGraph(params, m_pGraphTemplate, GetImageScale(),
                         pDoc ? (pDoc->GetPathName().isEmpty() ? pDoc->GetTitle() : pDoc->GetPathName()) : QString());
    if (measured.pGraph && pDoc) {
        const QString hint =
            BorderHint(measured.minX, measured.minY, measured.maxX, measured.maxY, pDoc->GetImageSize());
        if (!hint.isEmpty())
            SetStatusText(hint);
    }
}
