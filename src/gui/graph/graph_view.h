// The view of graph documents: one page of the measurement at a time,
// drawn alike on the screen, in print preview and on paper.
#pragma once

#include "gui/framework/view.h"

class CGraphDoc;
struct PAGESOURCE;

class CGraphView : public CView {
    Q_OBJECT
public:
    CGraphView();

    CGraphDoc* GetDocument() const;
    // The page in m_nPage, or nothing when the record holds no measurement.
    // Pending line ends of the page become step indices first.
    void OnDraw(QPainter* pDC) override;

    // The page shown: 0 general information, 1 hybrid, 2 box counting,
    // 3 covering set. Each view has its own.
    int m_nPage = 0;

private:
    // Where the page goes: the view's window rectangle on the screen, the
    // printer's page rectangle when printing.
    PAGESOURCE PageSource(const QPainter* pDC) const;
};
