// A view: one window onto a document. Derive, draw in OnDraw, react to the
// document's changes in OnUpdate. The same OnDraw paints screen, printer and
// print preview (see print_info.h).
//
//   class CMyView : public CView {
//       void OnDraw(QPainter* pDC) override;   // GetDocument() holds the data
//   };
//
// Copy and Paste of the Edit menu and toolbar reach the active view:
// CanCopy/CanPaste enable them, OnEditCopy/OnEditPaste carry them out.
// File Print and Print Preview call OnFilePrint / OnFilePrintPreview, which
// run OnPreparePrinting, OnBeginPrinting, then per page OnPrepareDC and
// OnPrint (default: OnDraw), then OnEndPrinting.
#pragma once

#include <QAbstractScrollArea>

#include "gui/framework/print_info.h"

class CDocument;
class CMDIChildWnd;
class QMenu;
class QPainter;
class QPrinter;

class CView : public QAbstractScrollArea {
    Q_OBJECT
public:
    CView();
    ~CView() override; // leaves its document (which may then close)

    CDocument* GetDocument() const { return m_pDocument; }
    // The frame that holds the view; null before it has one.
    CMDIChildWnd* GetParentFrame() const;

    // Draws the document in logical coordinates (the scroll position and any
    // mapping are set up by OnPrepareDC).
    virtual void OnDraw(QPainter* pDC) = 0;
    // After the view joined its document and frame, before it is shown.
    virtual void OnInitialUpdate();
    // The document changed (UpdateAllViews): default repaints the whole view.
    virtual void OnUpdate(CView* pSender, long lHint, QObject* pHint);
    // The view's frame became active (or stopped being active).
    virtual void OnActivateView(bool bActivate, CView* pActivateView, CView* pDeactiveView);
    // Sets up the painter before drawing; pInfo is null on screen.
    virtual void OnPrepareDC(QPainter* pDC, CPrintInfo* pInfo = nullptr);

    // Edit commands.
    virtual bool CanCopy() const { return false; }
    virtual bool CanPaste() const { return false; }
    virtual void OnEditCopy() {}
    virtual void OnEditPaste() {}

    // A menu of the view's own, shown in the main window's menu bar while
    // the view is active; none by default.
    virtual QMenu* GetDocumentMenu() { return nullptr; }

    // File Export, in the menu of the views that offer it, enabled when
    // CanExport.
    virtual bool OffersExport() const { return false; }
    virtual bool CanExport() const { return false; }
    virtual void OnFileExport() {}

    // View zoom commands, enabled when CanZoom.
    enum class ZoomCommand { in, out, actualSize, fitInWindow };
    virtual bool CanZoom() const { return false; }
    virtual void OnZoom(ZoomCommand) {}

    // Printing.
    virtual bool OnPreparePrinting(CPrintInfo* pInfo); // default: DoPreparePrinting
    virtual void OnBeginPrinting(QPainter* pDC, CPrintInfo* pInfo);
    virtual void OnPrint(QPainter* pDC, CPrintInfo* pInfo); // default: OnDraw
    virtual void OnEndPrinting(QPainter* pDC, CPrintInfo* pInfo);
    // The print dialog on pInfo->m_pPrinter, unless previewing or direct.
    bool DoPreparePrinting(CPrintInfo* pInfo);

    // File Print: the print dialog on the application's printer, then prints.
    void OnFilePrint();
    // File Print Preview: a preview window over the application's printer.
    void OnFilePrintPreview();
    // Runs the page loop on the printer, without any dialog. False when
    // OnPreparePrinting refused or the printer could not be started.
    bool PrintTo(QPrinter& printer, bool bPreview = false);

protected:
    // Begin, the pages, end, on the printer of pInfo (after OnPreparePrinting).
    bool RunPrintLoop(CPrintInfo& info);
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    friend class CDocTemplate;
    friend class CDocument;
    CDocument* m_pDocument = nullptr;
};
