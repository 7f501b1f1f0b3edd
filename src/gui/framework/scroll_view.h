// A view that scrolls over a drawing of a fixed logical size.
//
//   SetScrollSizes(MM_TEXT, imageSize);   // one logical unit per pixel
//
// OnPrepareDC moves the painter's origin by the scroll position on screen;
// when printing it leaves the painter alone.
#pragma once

#include <QPoint>
#include <QSize>

#include "gui/framework/view.h"

// The only mapping: one logical unit per pixel.
enum : int { MM_TEXT = 1 };

// Default page and line amounts: a page is the visible area, a line a tenth of it.
inline const QSize sizeDefault(0, 0);

class CScrollView : public CView {
    Q_OBJECT
public:
    CScrollView();

    void SetScrollSizes(int nMapMode, const QSize& sizeTotal, const QSize& sizePage = sizeDefault,
                        const QSize& sizeLine = sizeDefault);
    QSize GetTotalSize() const { return m_totalLog; }
    // Top-left corner of the visible area in logical units.
    QPoint GetScrollPosition() const;
    void ScrollToPosition(const QPoint& pt);

    void OnPrepareDC(QPainter* pDC, CPrintInfo* pInfo = nullptr) override;
    // The whole drawing, so that a new frame can fit small drawings.
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void UpdateBars();

    QSize m_totalLog{1, 1};
    QSize m_pageLog = sizeDefault;
    QSize m_lineLog = sizeDefault;
};
