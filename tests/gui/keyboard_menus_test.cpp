// The context menus from the keyboard: the Menu key and Shift+F10 open a
// view's menu at the pointer, or at the view's centre when the pointer is
// elsewhere, and its commands are chosen with their keys.
#include <QCursor>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include "gui/app/main_frame.h"
#include "gui/app/zandry_app.h"
#include "gui/graph/graph_view.h"
#include "gui/image/zandry_view.h"
#include "samplegen/samplegen.h"
#include "support/graph_records.h"
#include "support/graph_view_driver.h"
#include "support/popup_driver.h"
#include "support/test_app.h"

namespace {

CZandryView* ShownImageView(CTestApp& app)
{
    const std::vector<uint8_t> bytes = SampleToBmpFile(MakeDisc(300, 80));
    QFile file(app.Path("disc.bmp"));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())) <= 0)
        return nullptr;
    // The file must be complete on disk before the application opens it.
    file.close();
    app.Frame()->resize(900, 700);
    if (!app.App().OpenDocumentFile(file.fileName()))
        return nullptr;
    // Screen positions and keyboard focus depend on a window that is really shown, so a frame that
    // is not exposed in time gives null.
    if (!QTest::qWaitForWindowExposed(app.Frame()))
        return nullptr;
    CTestApp::Settle();
    QMdiSubWindow* pChild = app.Frame()->GetMdiArea()->activeSubWindow();
    return pChild ? qobject_cast<CZandryView*>(pChild->widget()) : nullptr;
}

// A key with its modifiers, held together so that one table column carries both.
struct KEY {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
};

} // namespace

Q_DECLARE_METATYPE(KEY)

class KeyboardMenusTest : public QObject {
    Q_OBJECT
private slots:
    void keysOpenTheMenuWhereThePointerIs_data()
    {
        QTest::addColumn<bool>("graph");
        QTest::addColumn<KEY>("key");
        QTest::addColumn<bool>("pointerInside");
        // Two views, two keys and two pointer places make eight rows, such as "graph, Shift+F10,
        // pointer away".
        for (bool graph : {false, true})
            for (const auto& [name, key] : {std::pair{"Menu key", KEY{Qt::Key_Menu, Qt::NoModifier}},
                                            std::pair{"Shift+F10", KEY{Qt::Key_F10, Qt::ShiftModifier}}})
                for (bool inside : {true, false})
                    QTest::addRow("%s, %s, pointer %s", graph ? "graph" : "image", name, inside ? "inside" : "away")
                        << graph << key << inside;
    }
    void keysOpenTheMenuWhereThePointerIs()
    {
        QFETCH(bool, graph);
        QFETCH(KEY, key);
        QFETCH(bool, pointerInside);
        CTestApp app;
        QAbstractScrollArea* pView = nullptr;
        // The widget whose coordinates the menu position is measured in: the viewport for the
        // image, the view itself for the graph. The keys go to pView in both cases.
        QWidget* pClient = nullptr;
        if (graph) {
            CGraphView* pGraph = ShownGraphView(app, NewGraphDocWith(GraphRecord(40, 20)));
            pView = pGraph;
            pClient = pGraph;
        } else {
            CZandryView* pImage = ShownImageView(app);
            pView = pImage;
            pClient = pImage ? pImage->viewport() : nullptr;
        }
        // Catches a view that failed to open before either pointer is used.
        QVERIFY(pView && pClient);
        pView->setFocus();
        // Away from the centre of the client area, so that a menu opened at the wrong one of the
        // two places is noticed.
        const QPoint inside(40, 30);
        const QPoint expected = pointerInside ? inside : pClient->rect().center();
        // The pointer is placed before the key is pressed; for "away" it goes 50 pixels above and
        // to the left of the frame's corner, outside both views.
        QCursor::setPos(pointerInside ? pClient->mapToGlobal(inside) : app.Frame()->mapToGlobal(QPoint(-50, -50)));
        int opened = 0;
        QPoint at;
        // Set up ahead of the key press, so the handler is waiting when the menu appears. It notes
        // the position first and then closes the menu.
        WhenPopup([&](QMenu* pMenu) {
            ++opened;
            at = pMenu->pos();
            pMenu->close();
        });
        QTest::keyClick(pView, key.key, key.mods);
        CTestApp::Settle();
        // Exactly one: zero means the key did nothing, and two that one key press opened the menu
        // twice.
        QCOMPARE(opened, 1);
        QCOMPARE(at, pClient->mapToGlobal(expected));
    }

    // A command of each menu reached from the keyboard alone.
    void commandsAreChosenWithTheirKeys()
    {
        CTestApp app;
        CZandryView* pImage = ShownImageView(app);
        QVERIFY(pImage);
        pImage->setFocus();
        // The handler presses S inside the open menu, so the command is reached without the mouse;
        // its effect is read from m_bArmed afterwards.
        WhenPopup([](QMenu* pMenu) { QTest::keyClick(pMenu, Qt::Key_S); });
        QTest::keyClick(pImage, Qt::Key_Menu);
        CTestApp::Settle();
        QVERIFY(pImage->m_bArmed);

        CGraphView* pGraph = ShownGraphView(app, NewGraphDocWith(GraphRecord(40, 20)));
        QVERIFY(pGraph);
        // Starts on page 1, so that the 0 expected at the end can come only from a change made
        // after this point.
        pGraph->m_nPage = 1;
        pGraph->setFocus();
        WhenPopup([](QMenu* pMenu) { QTest::keyClick(pMenu, Qt::Key_G); });
        QTest::keyClick(pGraph, Qt::Key_F10, Qt::ShiftModifier);
        CTestApp::Settle();
        QCOMPARE(pGraph->m_nPage, 0);
    }
};

QTEST_MAIN(KeyboardMenusTest)
#include "keyboard_menus_test.moc"
