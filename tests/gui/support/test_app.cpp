/*
 * Starts and stops the application under test, with its INI settings redirected to the temporary
 * directory before the application object exists.
 */
#include "support/test_app.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSettings>

CTestApp::CTestApp(const QStringList& args)
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("config")));
    m_pApp = std::make_unique<CZandryApp>();
    m_bStarted = m_pApp->InitInstance(args);
    Settle();
}

CTestApp::~CTestApp()
{
    m_pApp.reset();
    Settle();
}

void CTestApp::Settle()
{
    // Delivering events can post further ones, hence several rounds.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
