// The image view: the document's image at its natural size in a scrolling
// window, printed and previewed stretched to the width of the page, with
// Copy and Paste of the whole image.
#pragma once

#include <QImage>
#include <QPoint>
#include <QPolygonF>
#include <cstdint>
#include <map>
#include <vector>

#include "core/image/image_scale.h"
#include "gui/framework/scroll_view.h"
#include "gui/image/image_zoom.h"

struct CAnalysisSettings;
class CAttributesDlg;
class CDocTemplate;
class CZandryDoc;
struct MeasuringMethod;

class CZandryView : public CScrollView {
    Q_OBJECT
public:
    CZandryView();

    CZandryDoc* GetDocument() const;

    // The template an analysis opens its graph document from; none opens
    // without it. The application gives every image view its graph template.
    void SetGraphTemplate(CDocTemplate* pTemplate) { m_pGraphTemplate = pTemplate; }

    void OnDraw(QPainter* pDC) override;
    void OnInitialUpdate() override;
    // The document changed: the zoomed drawing's copy of the image goes.
    void OnUpdate(CView* pSender, long lHint, QObject* pHint) override;

    // The framework's print dialog (none for preview); no page count is set.
    bool OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(QPainter* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(QPainter* pDC, CPrintInfo* pInfo) override;

    // Edit Copy: enabled exactly when the document holds an image.
    bool CanCopy() const override { return OnUpdateCopyImage(); }
    // Edit Paste: enabled exactly when the clipboard offers an image.
    bool CanPaste() const override { return OnUpdatePasteImage(); }
    void OnEditCopy() override { OnCopyImage(); }
    void OnEditPaste() override { OnPasteImage(); }

    // Zoom: View > Zoom In, Zoom Out, Actual Size, Fit in Window, and
    // Ctrl + wheel at the pointer.
    bool CanZoom() const override { return true; }
    void OnZoom(ZoomCommand command) override;
    CZoom GetZoom() const { return m_zoom; }
    // Keeps the image point under `anchor` (a client point) where it is.
    void SetZoom(const CZoom& zoom, const QPoint& anchor);
    // The image pixel (column from the left, row from the top) a client point shows.
    QPoint ImagePixelAtClient(const QPoint& point) const;

    bool OnUpdateCopyImage() const;
    bool OnUpdatePasteImage() const;
    // Puts a byte-for-byte copy of the document's block on the clipboard.
    void OnCopyImage();
    // Replaces the document's image with the clipboard's, marks the document
    // modified, resizes this view's scroll range and repaints every view.
    void OnPasteImage();

    // Analysis settings of this window, not of the document; never saved.
    int32_t m_nParticleColor = 255;
    int32_t m_nBackgroundColor = 0;
    bool m_bHybrid = true;
    bool m_bBoxCount = true;
    bool m_bMass = true;
    // Which of the three flags above is the method's.
    static bool CZandryView::*MethodChoice(const MeasuringMethod& method);
    int32_t m_bComputeArea = 1;
    int32_t m_bLimitsDefault = 0;
    int32_t m_bAttributesDefault = 0;
    float m_fMinStep = 0.0f;
    float m_fMaxStep = 0.5f;
    int32_t m_nSteps = 50;
    int32_t m_bLogSteps = 0; // steps evenly in the logarithm; off keeps the even spacing
    // The scale set in the attributes dialog; until it is, the one the
    // document's file states.
    CImageScale m_imageScale;
    bool m_bScaleChosen = false;
    CImageScale GetImageScale() const;
    QPoint m_ptDialog;      // screen point the analysis dialogs centre on
    bool m_bArmed = false;  // the next left click analyses
    QPoint m_ptMenu{-1, -1}; // client point of the last right click

    // The analysis commands (gui/analysis/zandry_view_analysis.cpp).
    // Disarms and runs context menu 105 at the client point, then its command.
    void OnRButtonDown(const QPoint& point);
    // Switches the method on or off and reopens the menu where it was.
    void OnMethodToggle(const MeasuringMethod& method);
    void OnSingleParticle();
    void OnMeasurementLimits();
    void OnImageAttributes();
    // The attributes dialog, prepared by the caller, with this window's
    // scale row; OK keeps the scale typed for this window.
    int RunAttributesDialog(CAttributesDlg& dlg);
    // Cursor 112 over the client area while armed, the usual one otherwise.
    void OnSetCursor();
    // Armed: probe, dialogs, the analysis and its graph document.
    void OnLButtonDown(const QPoint& point);
    // The same for an image pixel (column, row from the top).
    void MeasurePixel(const QPoint& pixel);
    // An image without colour indexes made two-valued through the
    // "Threshold" dialog (the clicked pixel marked, when there is one), as
    // a new document titled "<name> (level N)"; its view, with this view's
    // settings, or null when cancelled or refused.
    CZandryView* OnThreshold(const QPoint* pClicked);
    // A command chosen in menu 105.
    void OnCommand(unsigned nID);
    // What this window's settings ask of an analysis.
    CAnalysisSettings GetAnalysisSettings() const;
    // Particles smaller than this many pixels are left out of an analysis
    // of all particles.
    int32_t m_nMinPixels = 10;
    // "Analysis of all particles": the dialogs, then every particle of the
    // image measured on a worker thread into a results document
    // (gui/results/zandry_view_all_particles.cpp).
    void OnAllParticles();

    // Outlines drawn over the image, in image pixels (x from the left, y from
    // the top, pixel centres at .5), one set per owner; an empty set clears
    // the owner's.
    void SetParticleOutlines(const void* pOwner, std::vector<QPolygonF> outlines);
    const std::map<const void*, std::vector<QPolygonF>>& GetParticleOutlines() const { return m_outlines; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The pixel under the pointer and its value, in the status bar.
    void ShowPixelAt(const QPoint& point);
    void DrawOutlines(QPainter* pDC) const;

    CDocTemplate* m_pGraphTemplate = nullptr;
    CZoom m_zoom;
    QImage m_zoomSource; // the image top row first, made when a zoom first draws
    QString m_pixelText; // the status text this view put up last
    std::map<const void*, std::vector<QPolygonF>> m_outlines;
};
