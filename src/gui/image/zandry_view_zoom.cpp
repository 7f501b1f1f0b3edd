// The image view's zoom and the pixel under the pointer.
#include <QMouseEvent>
#include <QWheelEvent>

#include "gui/framework/status_text.h"
#include "gui/image/pixel_value_text.h"
#include "gui/image/zandry_doc.h"
#include "gui/image/zandry_view.h"

// The menu commands carry no pointer position, so the middle of the viewport is the point held
// still. Fitting then scrolls to the origin, which overrides the position SetZoom worked out from
// that anchor.
void CZandryView::OnZoom(ZoomCommand command)
{
    const QPoint centre(viewport()->width() / 2, viewport()->height() / 2);
    switch (command) {
    case ZoomCommand::in: SetZoom(ZoomIn(m_zoom), centre); break;
    case ZoomCommand::out: SetZoom(ZoomOut(m_zoom), centre); break;
    case ZoomCommand::actualSize: SetZoom(CZoom{}, centre); break;
    case ZoomCommand::fitInWindow: {
        const CZandryDoc* pDoc = GetDocument();
        // The whole area the window would have without scroll bars.
        const QSize area = size() - QSize(2 * frameWidth(), 2 * frameWidth());
        SetZoom(pDoc ? FitZoom(pDoc->GetImageSize(), area) : CZoom{}, centre);
        ScrollToPosition(QPoint(0, 0));
        break;
    }
    }
}

void CZandryView::SetZoom(const CZoom& zoom, const QPoint& anchor)
{
    const CZandryDoc* pDoc = GetDocument();
    // The anchor's place in image pixels, as a fraction, before and after.
    const QPoint scroll = GetScrollPosition();
    // These divisions must use the old zoom, so they come before m_zoom changes. With anchor x
    // 100, scroll 300 and factor 2, ix is 200; at factor 4 the new scroll is 200 * 4 - 100 = 700,
    // and the same image point is under the anchor again.
    const double ix = (anchor.x() + scroll.x()) / m_zoom.Factor();
    const double iy = (anchor.y() + scroll.y()) / m_zoom.Factor();
    m_zoom = zoom;
    // The scroll range is set for the new zoom before the position is, because the new position
    // may lie outside the old range. Without a document the content is one pixel.
    SetScrollSizes(MM_TEXT, pDoc ? ZoomedSize(pDoc->GetImageSize(), m_zoom) : QSize(1, 1), sizeDefault, sizeDefault);
    ScrollToPosition(QPoint(int(ix * m_zoom.Factor()) - anchor.x(), int(iy * m_zoom.Factor()) - anchor.y()));
    viewport()->update();
    SetStatusText(ZoomText(m_zoom));
    // The zoom text is not recorded as pixel text, so a pointer that is off the image or leaves
    // the window does not erase it.
    m_pixelText.clear();
}

QPoint CZandryView::ImagePixelAtClient(const QPoint& point) const
{
    return ImagePixelAt(point + GetScrollPosition(), m_zoom);
}

void CZandryView::ShowPixelAt(const QPoint& point)
{
    const CZandryDoc* pDoc = GetDocument();
    const QString text =
        pDoc ? PixelValueText(pDoc->GetDibBlock(), pDoc->GetDecodedImage(), ImagePixelAtClient(point)) : QString();
    // Another's status text (a hint, a refusal) stays until the pointer is
    // over a pixel again.
    if (text.isEmpty()) {
        // The status bar is shared: it is emptied only while it still shows what this view wrote.
        if (!m_pixelText.isEmpty() && StatusText() == m_pixelText)
            SetStatusText(QString());
        m_pixelText.clear();
        return;
    }
    m_pixelText = text;
    SetStatusText(text);
}

void CZandryView::mouseMoveEvent(QMouseEvent* event)
{
    ShowPixelAt(event->position().toPoint());
    CScrollView::mouseMoveEvent(event);
}

void CZandryView::leaveEvent(QEvent* event)
{
    if (!m_pixelText.isEmpty() && StatusText() == m_pixelText)
        SetStatusText(QString());
    m_pixelText.clear();
    CScrollView::leaveEvent(event);
}

void CZandryView::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        CScrollView::wheelEvent(event);
        return;
    }
    const int delta = event->angleDelta().y();
    // A purely horizontal wheel movement has a vertical delta of 0 and leaves the zoom alone, yet
    // the event is still accepted.
    if (delta != 0)
        SetZoom(delta > 0 ? ZoomIn(m_zoom) : ZoomOut(m_zoom), event->position().toPoint());
    event->accept();
}
