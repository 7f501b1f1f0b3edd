// Help: the user guide opens from Help Index, F1 and Using Help.
#include <QAction>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextBrowser>
#include <QTest>

#include "gui/app/help_window.h"
#include "gui/framework/command_ids.h"
#include "support/test_app.h"

// Triggers help commands on a running main frame and inspects the browser inside the help window
// they bring up. A data-driven test pairs each command with the URL fragment the browser must end
// on, where an empty fragment means no particular section was asked for. A second test turns the
// loaded guide back into HTML and asks the same browser to load each picture named there, so names
// resolve just as they do on screen.
class AppHelpTest : public QObject {
    Q_OBJECT
private slots:
    void helpCommandsShowTheGuide_data();
    void helpCommandsShowTheGuide();
    void guidePicturesAreInTheResources();
};

void AppHelpTest::helpCommandsShowTheGuide_data()
{
    QTest::addColumn<unsigned>("command");
    QTest::addColumn<QString>("fragment");
    QTest::newRow("Index") << unsigned(ID_HELP_INDEX) << QString();
    QTest::newRow("F1") << unsigned(ID_HELP) << QString();
    QTest::newRow("Using Help") << unsigned(ID_HELP_USING) << QStringLiteral("using-help");
}

void AppHelpTest::helpCommandsShowTheGuide()
{
    QFETCH(unsigned, command);
    QFETCH(QString, fragment);
    CTestApp app;
    app.Frame()->GetAction(command)->trigger();
    auto* pHelp = app.Frame()->findChild<CHelpWindow*>("HelpWindow");
    QVERIFY(pHelp);
    QVERIFY(pHelp->isVisible());
    QTextBrowser* pBrowser = pHelp->GetBrowser();
    QCOMPARE(pBrowser->source().fragment(), fragment);
    const QString text = pBrowser->toPlainText();
    QVERIFY(text.contains("Zandry user guide"));
    for (const char* section : {"Opening and saving files", "Images and the clipboard", "Windows", "Printing", "Using Help"})
        QVERIFY2(text.contains(section), section);
    // A second request reuses the one window.
    app.Frame()->GetAction(ID_HELP_INDEX)->trigger();
    QCOMPARE(app.Frame()->findChildren<CHelpWindow*>().size(), 1);
}

void AppHelpTest::guidePicturesAreInTheResources()
{
    CTestApp app;
    app.Frame()->GetAction(ID_HELP_INDEX)->trigger();
    QTextBrowser* pBrowser = app.Frame()->findChild<CHelpWindow*>("HelpWindow")->GetBrowser();
    // Every picture the guide names must load, or the guide shows holes.
    const QString html = pBrowser->toHtml();
    QRegularExpression img(QStringLiteral("<img src=\"([^\"]+)\""));
    int n = 0;
    // The loop header counts the matches, so n ends as the number of pictures that were tried.
    for (auto it = img.globalMatch(html); it.hasNext(); ++n) {
        const QString name = it.next().captured(1);
        const QVariant picture = pBrowser->loadResource(QTextDocument::ImageResource, QUrl(name));
        // The resource may arrive as a decoded image, a pixmap or raw file bytes; one usable form
        // is enough.
        QVERIFY2(!picture.value<QImage>().isNull() || !picture.value<QPixmap>().isNull() ||
                     !QImage::fromData(picture.toByteArray()).isNull(),
                 qPrintable(name));
    }
    // With no matches the loop body never runs and checks nothing, so a minimum count is needed as
    // well.
    QVERIFY(n >= 6);
}

QTEST_MAIN(AppHelpTest)
#include "app_help_test.moc"
