// The view of graph documents: one page of the graph at a time, chosen from
// the context menu; the graph editor and the clicks that place the fitted
// lines; Copy and Paste of the whole record.
#pragma once

#include <QPoint>
#include <QString>
#include <cstdint>
#include <optional>

#include "gui/framework/view.h"

class CGraphDoc;
struct PAGESOURCE;
class QMenu;

class CGraphView : public CView {
    Q_OBJECT
public:
    // A new window large enough for its page's texts to be read.
    QSize sizeHint() const override { return QSize(720, 540); }
    CGraphView();

    CGraphDoc* GetDocument() const;
    // The page in m_nPage, or nothing when the record holds no measurement.
    // Pending line ends of the page become step indices first.
    void OnDraw(QPainter* pDC) override;

    // Context menu 118 at the click (client coordinates), its items grayed
    // by the rules of UpdateGraphMenu.
    void OnRButtonDown(const QPoint& point);
    // Grays the items of menu 118 whose conditions fail.
    void UpdateGraphMenu(QMenu* pMenu) const;
    // Runs a command of menu 118 (its number).
    void OnGraphCommand(unsigned nID);

    void OnGeneralInfoPage();
    void OnHybridPage();
    void OnBoxCountPage();
    void OnCoveringSetPage();
    // The local dimensions of every measured method (kLocalDimensionPage):
    // drawn from the record, with no lines and no picking.
    void OnLocalDimensionPage();
    // The editor at the cursor; OK starts picking the ends of the page's lines.
    void OnGraphEditor();
    // A click during a pick stores minus its x as the next pending end.
    void OnLButtonDown(const QPoint& point);
    // Turns the pending line ends of page nPage into step indices through
    // this view's window, as its next drawing of the page would.
    void ResolvePendingEndsAsDrawn(int nPage);
    // Escape during a pick: the page's lines choice and ends, and the
    // modified flag, as they were before the editor's OK.
    void OnCancelPick();
    // The status bar's line for the pointer at `point` (client coordinates),
    // or off the view when absent.
    QString StatusLine(const std::optional<QPoint>& point) const;

    // Edit Copy: enabled exactly when the record holds a measurement.
    bool CanCopy() const override { return OnUpdateCopyGraph(); }
    // Edit Paste: enabled exactly when the clipboard holds a graph block.
    bool CanPaste() const override { return OnUpdatePasteGraph(); }
    void OnEditCopy() override { OnCopyGraph(); }
    void OnEditPaste() override { OnPasteGraph(); }

    // File Export: the page shown as SVG, PNG or PDF, or the measurement
    // as CSV, by the chosen name's ending.
    bool OffersExport() const override { return true; }
    bool CanExport() const override { return OnUpdateCopyGraph(); }
    void OnFileExport() override;
    // Writes the export to `path` through a temporary file renamed over it
    // once complete; false, said in a message box, when it cannot.
    bool ExportTo(const QString& path);

    // A printed sheet: the page, and below its frame the line that says
    // what it shows.
    void OnPrint(QPainter* pDC, CPrintInfo* pInfo) override;

    bool OnUpdateCopyGraph() const;
    bool OnUpdatePasteGraph() const;
    // Puts the record's graph stream on the clipboard.
    void OnCopyGraph();
    // Replaces the record with the clipboard's graph stream; a block the
    // stream reader refuses changes nothing.
    void OnPasteGraph();

    // Page shown, 0 .. kPageCount - 1 or kLocalDimensionPage; pick state 0 (not picking) or 1..4 (the end the next
    // click sets); the editor's lines choice, 1 or 2. All per view.
    int m_nPage = 0;
    QPoint m_ptDialog;
    int m_nPickState = 0;
    int m_nLines = 1;
    const QString m_cfGraph;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    // The page's lines as a pick found them, for Escape.
    struct PICKUNDO {
        int nPage;
        int32_t nLines;
        int32_t ends[4]; // line 1 from, to; line 2 from, to
        bool bModified;
        unsigned nRecordSerial; // the document's record it was taken from
    };
    std::optional<PICKUNDO> m_pickUndo;
    // What the last pick said (its lines, or that it was cancelled); kept
    // while the pointer stays in the view.
    QString m_strPickNote;
    std::optional<QPoint> m_ptPointer;
    QString m_strStatus; // the last line this view put in the status bar
    void ShowStatus();

    // Where the page goes: the view's window rectangle on the screen, the
    // printer's page rectangle when printing.
    PAGESOURCE PageSource(const QPainter* pDC) const;
    void SetPage(int nPage);
    // The state and its cursor over the client area.
    void SetPickState(int nPickState);
};
