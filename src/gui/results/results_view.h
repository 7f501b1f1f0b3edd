// The results view: the table of a results document in a sortable table
// (numbers by value), particles touching the border tinted. Selecting rows
// outlines their particles in the image views they came from; a double
// click on a row opens that particle's graph, as a click on it in the image
// would. Edit Copy copies the selected rows with the header, tab-separated.
#pragma once

#include <QPointer>
#include <QTableView>
#include <memory>

#include "gui/framework/view.h"

class CResultsDoc;
class CResultsPrintLayout;
class CResultsSort;
class CZandryView;
class QMenu;

class CResultsView : public CView {
    Q_OBJECT
public:
    CResultsView();
    ~CResultsView() override; // the outlines go

    CResultsDoc* GetDocument() const;
    QTableView* Table() const { return m_pTable; }
    CResultsSort* Sorted() const { return m_pSort; }

    void OnDraw(QPainter* pDC) override;
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, long lHint, QObject* pHint) override;
    // Printed as the view shows it: its order, every row (results_print.h).
    bool OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(QPainter* pDC, CPrintInfo* pInfo) override;
    void OnPrint(QPainter* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(QPainter* pDC, CPrintInfo* pInfo) override;

    bool CanCopy() const override;
    void OnEditCopy() override;
    QMenu* GetDocumentMenu() override { return m_pMenu; }
    // Room for a dozen columns and twenty rows; the frame keeps it within the area.
    QSize sizeHint() const override { return QSize(900, 440); }

    // The document's rows (model rows) selected, in the order shown.
    std::vector<int> SelectedRows() const;
    // The particle of the model row in a new graph document.
    void OpenRowGraph(int row);
    // Results > Add Image...: another open image, or a file, measured with
    // the table's settings into the table.
    void OnAddImage();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateOutlines();
    void FitColumns();
    void ClearOutlines();

    std::unique_ptr<CResultsPrintLayout> m_pPrint; // while printing
    QTableView* m_pTable;
    CResultsSort* m_pSort;
    QMenu* m_pMenu;
    // The image views outlined now.
    std::vector<QPointer<CZandryView>> m_outlined;
};
