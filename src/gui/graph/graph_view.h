// The view of graph documents. Its pages, editor and clipboard come with
// the graph rendering; until then it shows an empty page.
#pragma once

#include "gui/framework/view.h"

class CGraphDoc;

class CGraphView : public CView {
    Q_OBJECT
public:
    CGraphView();

    CGraphDoc* GetDocument() const;
    void OnDraw(QPainter* pDC) override;
};
