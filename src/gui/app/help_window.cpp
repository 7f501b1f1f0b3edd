/*
 * Shows the built-in HTML guide in a separate top-level window that holds nothing but a text
 * browser. ShowTopic can be called again on an open window: it loads the page, moves to the
 * section and brings the window to the front.
 */
#include "gui/app/help_window.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

CHelpWindow::CHelpWindow(QWidget* pParent)
    : QDialog(pParent, Qt::Window)
    , m_pBrowser(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("ZANDRY Help"));
    // An open guide does not keep the application running after Exit.
    setAttribute(Qt::WA_QuitOnClose, false);
    m_pBrowser->setOpenExternalLinks(true);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(m_pBrowser);
    resize(640, 560);
}

void CHelpWindow::ShowTopic(const QString& anchor)
{
    QUrl url(QStringLiteral("qrc:/help/index.html"));
    // Without an anchor the URL has no fragment and the guide opens at its start.
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    m_pBrowser->setSource(url);
    if (!anchor.isEmpty())
        m_pBrowser->scrollToAnchor(anchor);
    show();
    raise();
    activateWindow();
}
