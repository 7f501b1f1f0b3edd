// The graph view's line in the status bar: the step under the pointer on a
// method page, the line end the next click places, what a pick gave.
#include <QKeyEvent>
#include <QMouseEvent>

#include "core/render/step_probe.h"
#include "gui/framework/status_text.h"
#include "gui/graph/graph_doc.h"
#include "gui/graph/graph_status.h"
#include "gui/graph/graph_view.h"

QString CGraphView::StatusLine(const std::optional<QPoint>& point) const
{
    const CGraphDoc* pDoc = GetDocument();
    std::optional<STEPPROBE> probe;
    if (pDoc && point && GraphHoldsMeasurement(pDoc->m_graphData))
        probe = ProbeMethodPage(pDoc->m_graphData, m_nPage, PageSource(nullptr), point->x(), point->y());
    // Off the view only a pick speaks; otherwise the idle text shows.
    QStringList parts;
    if (!m_strPickNote.isEmpty())
        parts << m_strPickNote;
    if (m_nPickState != 0) {
        QString prompt = PickPromptText(m_nPickState);
        if (probe && probe->nClickStep >= 0)
            prompt += QStringLiteral("; a click here sets step %1").arg(probe->nClickStep);
        parts << prompt;
    }
    if (probe)
        parts << StepProbeText(*probe, m_nPage);
    return parts.join(QStringLiteral("  \u00b7  "));
}

void CGraphView::ShowStatus()
{
    const QString text = StatusLine(m_ptPointer);
    // Only this view's own changes reach the bar, so it does not wipe what
    // another window said while the pointer is elsewhere.
    if (text == m_strStatus)
        return;
    m_strStatus = text;
    SetStatusText(text);
}

void CGraphView::mouseMoveEvent(QMouseEvent* event)
{
    m_ptPointer = event->position().toPoint();
    ShowStatus();
    CView::mouseMoveEvent(event);
}

bool CGraphView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Leave) {
        m_ptPointer.reset();
        if (m_nPickState == 0)
            m_strPickNote.clear();
        ShowStatus();
    }
    return CView::viewportEvent(event);
}

bool CGraphView::event(QEvent* event)
{
    // During a pick Escape is this view's, not a shortcut's.
    if (event->type() == QEvent::ShortcutOverride && m_nPickState != 0 &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    return CView::event(event);
}
