// The image view's analysis commands: context menu 105 and its toggles,
// arming and the hand cursor, the probe under a click, the two dialogs on
// the way to a new graph document, and the clicks that measure nothing.
#include <QAction>
#include <QBitmap>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QRadioButton>
#include <QPushButton>
#include <QTest>

#include "core/analysis/analysis_request.h"
#include "gui/analysis/analysis_resource.h"
#include "gui/analysis/attributes_dlg.h"
#include "gui/analysis/hand_cursor.h"
#include "gui/analysis/limits_dlg.h"
#include "gui/app/zandry_app.h"
#include "gui/framework/status_text.h"
#include "gui/graph/graph_doc.h"
#include "gui/image/threshold_dlg.h"
#include "gui/image/zandry_doc.h"
#include "gui/image/zandry_view.h"
#include "samplegen/samplegen.h"
#include "support/analysis_driver.h"
#include "support/modal_driver.h"
#include "support/test_app.h"

namespace {

// Drives the image view's analysis commands with clicks and menu choices on one generated bitmap,
// then checks the view's settings, the dialogs shown, the graph documents and the status text. A
// measurement goes from arming through the click, the attributes dialog and the limits dialog to a
// new graph document. Tests leave that path early by rejecting a dialog, or skip a dialog by
// presetting m_bAttributesDefault or m_bLimitsDefault. Menus and dialogs block the event that
// opens them, so their handlers are registered beforehand and nested where one opens from another.
// CShowWatch counts shown windows, which is how a test proves that a dialog stayed away.
constexpr int kWidth = 1200;
constexpr int kHeight = 1000;
const QPoint kParticle(10, 10);   // inside a rectangle of 255
const QPoint kBackground(2, 20);  // 0
const QPoint kGrey(30, 5);        // inside a rectangle of 100
const QPoint kSpeck(50, 25);      // a lone pixel of 255
const QPoint kFarCorner(1100, 900); // 42, reached by scrolling only

// Display order, row 0 at the top.
CSampleImage Fixture()
{
    CSampleImage image = MakeBlankImage(kWidth, kHeight, 0);
    for (int y = 5; y <= 15; ++y)
        for (int x = 5; x <= 20; ++x)
            image.at(x, y) = 255;
    // Columns 25 to 35 and rows 3 to 10 make 11 x 8 = 88 pixels, the particle size expected when
    // this rectangle is measured. Changing these bounds changes that expectation.
    for (int y = 3; y <= 10; ++y)
        for (int x = 25; x <= 35; ++x)
            image.at(x, y) = 100;
    image.at(kSpeck.x(), kSpeck.y()) = 255;
    // A value of its own in the top row. Bitmap rows are usually stored bottom first, so a probe
    // that mixed up the row order would not find 77 here.
    image.at(0, 0) = 77;
    image.at(kFarCorner.x(), kFarCorner.y()) = 42;
    return image;
}

QByteArray Bytes(const std::vector<uint8_t>& v)
{
    // This QByteArray constructor copies the data, so the vector may be a temporary, as it is in
    // OpenFixture.
    return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as failure. The file closes when `file` goes out of scope, so its
    // contents are complete before a caller opens it.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A snapshot taken while the menu is open, to be compared after it has gone. The three lists run
// in parallel with one entry per action, separators included, so the indexes used by the tests
// count the separators too.
struct MenuState {
    QStringList texts;
    QList<bool> checked;
    QList<bool> enabled;
    QPoint pos;
};

MenuState ReadMenu(QMenu* pMenu)
{
    MenuState s;
    for (QAction* pAction : pMenu->actions()) {
        s.texts << (pAction->isSeparator() ? QStringLiteral("-") : pAction->text());
        s.checked << pAction->isChecked();
        s.enabled << pAction->isEnabled();
    }
    s.pos = pMenu->pos();
    return s;
}

// Counts the windows of each object name that show while it lives, and
// hands each one to `onShow`.
class CShowWatch : public QObject {
public:
    explicit CShowWatch(std::function<void(QWidget*)> onShow = {}) : m_onShow(std::move(onShow))
    {
        // A filter on the application object sees the events of its widgets before they do, so
        // windows created later inside a click are caught without knowing them in advance.
        qApp->installEventFilter(this);
    }
    ~CShowWatch() override { qApp->removeEventFilter(this); }
    // value() gives 0 for a name that was not seen, so asking about a window that stayed closed
    // works without adding an entry.
    int Count(const QString& name) const { return m_counts.value(name); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* w = qobject_cast<QWidget*>(o);
        // Child widgets receive Show events as well; isWindow() keeps the count to top-level
        // windows such as dialogs.
        if (e->type() == QEvent::Show && w && w->isWindow()) {
            ++m_counts[w->objectName()];
            if (m_onShow)
                m_onShow(w);
        }
        // Returning false passes the event on. Returning true would swallow it and the watched
        // windows would not be shown properly.
        return false;
    }

private:
    std::function<void(QWidget*)> m_onShow;
    QHash<QString, int> m_counts;
};

} // namespace

class AnalysisViewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CTestApp> m_app;
    // Not owned here: the view belongs to the running application, so cleanup clears the pointer
    // before it destroys the application.
    CZandryView* m_pView = nullptr;

    CZandryView* OpenFixture()
    {
        const QString path = m_app->Path(QStringLiteral("fixture.bmp"));
        // Written to a file and opened by path, so the tests start from the application's own
        // loading of an image.
        if (!WriteBytes(path, Bytes(SampleToBmpFile(Fixture()))))
            return nullptr;
        auto* pDoc = static_cast<CZandryDoc*>(m_app->App().OpenDocumentFile(path));
        if (!pDoc)
            return nullptr;
        auto* pView = static_cast<CZandryView*>(pDoc->GetViews().front());
        return QTest::qWaitForWindowExposed(pView->window()) ? pView : nullptr;
    }

private slots:
    void init()
    {
        m_app = std::make_unique<CTestApp>(QStringList{QStringLiteral("-e")});
        QVERIFY(m_app->Started());
        m_pView = OpenFixture();
        QVERIFY(m_pView);
    }

    void cleanup()
    {
        m_pView = nullptr;
        m_app.reset();
    }

    void newViewStartsWithAllMethodsAndDefaultLimits()
    {
        MenuState first;
        QString minText, maxText, stepsText;
        bool bArea = false;
        // The limits dialog is opened from the menu, so its handler is registered inside the popup
        // handler, before the item is clicked.
        WhenPopups({[&](QMenu* pMenu) {
            first = ReadMenu(pMenu);
            WhenModal<CLimitsDlg>([&](CLimitsDlg* pDlg) {
                minText = pDlg->m_editMin->text();
                maxText = pDlg->m_editMax->text();
                stepsText = pDlg->m_editSteps->text();
                bArea = pDlg->m_btnComputeArea->isChecked();
                // Rejecting leaves the view's limits as they were; the texts were copied out first
                // because the dialog does not outlive its call.
                pDlg->reject();
            });
            ClickMenuItem(pMenu, ID_MEASUREMENT_LIMITS);
        }});
        RightClick(m_pView, QPoint(40, 40));
        const QStringList texts{"Analysis of &single particle", "Analysis of &all particles", "-",
                                "&Hybrid Approach", "&Box Counting Approach", "&Covering Set Method", "-",
                                "M&easurement limits...", "&Image attributes...", "&Threshold..."};
        QCOMPARE(first.texts, texts);
        // Entries 3 to 5 are the three methods, all ticked in a new view. The separators at 2 and
        // 6 take a place in the list and count as unchecked.
        QCOMPARE(first.checked, (QList<bool>{false, false, false, true, true, true, false, false, false, false}));
        QVERIFY(!first.enabled[9]); // an indexed image has no grey levels to threshold
        QVERIFY(first.enabled[0] && first.enabled[1] && first.enabled[3] && first.enabled[8]);
        QCOMPARE(minText, QStringLiteral("0.0000"));
        QCOMPARE(maxText, QStringLiteral("0.5000"));
        QCOMPARE(stepsText, QStringLiteral("50"));
        QVERIFY(bArea);
        // The menu opened at the click.
        QCOMPARE(first.pos, m_pView->viewport()->mapToGlobal(QPoint(40, 40)));
    }

    void toggleReopensTheMenuInPlace()
    {
        std::vector<MenuState> seen;
        // One right click leads to four menus, because toggling a method opens the menu again. The
        // handlers are used in order, one per menu, and the last has to close its menu or the
        // right click would not return.
        WhenPopups({
            [&](QMenu* p) { seen.push_back(ReadMenu(p)); ClickMenuItem(p, ID_HYBRID); },
            [&](QMenu* p) { seen.push_back(ReadMenu(p)); ClickMenuItem(p, ID_COVERING_SET); },
            [&](QMenu* p) { seen.push_back(ReadMenu(p)); ClickMenuItem(p, ID_HYBRID); },
            [&](QMenu* p) { seen.push_back(ReadMenu(p)); CloseMenu(p); },
        });
        RightClick(m_pView, QPoint(60, 30));
        // Checked before the indexing below: a failed QCOMPARE leaves the function, so a missing
        // menu cannot lead to a read past the end.
        QCOMPARE(int(seen.size()), 4);
        auto marks = [](const MenuState& s) { return QList<bool>{s.checked[3], s.checked[4], s.checked[5]}; };
        QCOMPARE(marks(seen[0]), (QList<bool>{true, true, true}));
        QCOMPARE(marks(seen[1]), (QList<bool>{false, true, true}));
        QCOMPARE(marks(seen[2]), (QList<bool>{false, true, false}));
        // Hybrid was toggled twice and is on again, covering set was toggled once and is off, and
        // box counting was left alone.
        QCOMPARE(marks(seen[3]), (QList<bool>{true, true, false}));
        for (const MenuState& s : seen)
            QCOMPARE(s.pos, seen[0].pos);
        QCOMPARE(m_pView->m_bHybrid, 1);
        // This flag is the one behind the covering set item, the only method left switched off.
        QCOMPARE(m_pView->m_bMass, 0);
        // The click is kept in viewport coordinates, which is what lets the menu reopen at the
        // same place.
        QCOMPARE(m_pView->m_ptMenu, QPoint(60, 30));
    }

    void armingShowsTheHandAndARightClickDisarms()
    {
        // Qt sets this attribute when a widget has a cursor of its own. Reading cursor() alone
        // would not tell, since it falls back to the parent's cursor.
        QVERIFY(!m_pView->viewport()->testAttribute(Qt::WA_SetCursor));
        Arm(m_pView);
        QCOMPARE(m_pView->m_bArmed, 1);
        const QCursor cursor = m_pView->viewport()->cursor();
        QCOMPARE(cursor.shape(), Qt::BitmapCursor);
        QCOMPARE(cursor.hotSpot(), QPoint(12, 4));
        // Black at the fingertip, nothing above it.
        const QImage bits = cursor.bitmap().toImage();
        const QImage mask = cursor.mask().toImage();
        QCOMPARE(bits.size(), QSize(32, 32));
        QCOMPARE(QColor(bits.pixel(12, 4)), QColor(Qt::black));
        // In a cursor, black in both bitmap and mask draws a black pixel, while white in the mask
        // at (12, 3) leaves that pixel transparent. The hot spot is therefore the topmost drawn
        // point of its column.
        QCOMPARE(QColor(mask.pixel(12, 4)), QColor(Qt::black));
        QCOMPARE(QColor(mask.pixel(12, 3)), QColor(Qt::white));

        // The disarming right click still opens the context menu, so a handler must be ready to
        // close it.
        WhenPopups({[](QMenu* p) { CloseMenu(p); }});
        RightClick(m_pView, QPoint(5, 5));
        QCOMPARE(m_pView->m_bArmed, 0);
        QVERIFY(!m_pView->viewport()->testAttribute(Qt::WA_SetCursor));
        CShowWatch shown;
        ClickPixel(m_pView, kParticle);
        // Gives queued events time to run, so that a dialog opened with a delay would still be
        // counted.
        QTest::qWait(30);
        QCOMPARE(shown.Count(QStringLiteral("AttributesDlg")), 0);
        QVERIFY(GraphDocuments().empty());
    }

    // The click's pixel, scroll position included, as the attributes dialog
    // sees it (the particle value is set to the probe before it opens).
    void probeReadsTheDisplayedPixel_data()
    {
        QTest::addColumn<bool>("scrolled");
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<int>("value");
        QTest::newRow("top-left, last stored row") << false << QPoint(0, 0) << 77;
        QTest::newRow("particle") << false << kParticle << 255;
        QTest::newRow("background") << false << kBackground << 0;
        QTest::newRow("scrolled to the far corner") << true << kFarCorner << 42;
    }
    void probeReadsTheDisplayedPixel()
    {
        QFETCH(bool, scrolled);
        QFETCH(QPoint, pixel);
        QFETCH(int, value);
        if (scrolled) {
            // Asks for the image's full size, beyond the last reachable position. The check after
            // it makes sure that the view did scroll, without which this row would not test the
            // offset.
            m_pView->ScrollToPosition(QPoint(kWidth, kHeight));
            QVERIFY(m_pView->GetScrollPosition().x() > 0 && m_pView->GetScrollPosition().y() > 0);
        }
        // The handler takes viewport coordinates. If the view stood at (700, 600), pixel (1100,
        // 900) would be clicked at (400, 300).
        const QPoint client = pixel - m_pView->GetScrollPosition();
        QVERIFY(m_pView->viewport()->rect().contains(client));
        Arm(m_pView);
        // No row expects -2, so the comparison also fails if the dialog never opens.
        int probed = -2;
        WhenModal<CAttributesDlg>([&](CAttributesDlg* p) {
            probed = m_pView->m_nParticleColor;
            p->reject();
        });
        // The handler itself: a test click at (0, 0) would land in the middle.
        m_pView->OnLButtonDown(client);
        QCOMPARE(probed, value);
        // Cancel keeps the probed value and measures nothing.
        QCOMPARE(m_pView->m_nParticleColor, value);
        QVERIFY(GraphDocuments().empty());
    }

    void attributesSetAsDefaultSkipsTheDialog()
    {
        m_pView->m_bAttributesDefault = 1;
        // With the dialog skipped, the particle value comes from the view as set here and not from
        // the pixel clicked. The click on background 0 therefore matches nothing and measures
        // nothing.
        m_pView->m_nParticleColor = 255;
        CShowWatch shown;
        Arm(m_pView);
        ClickPixel(m_pView, kBackground);
        QTest::qWait(30);
        QCOMPARE(shown.Count(QStringLiteral("AttributesDlg")), 0);
        QCOMPARE(shown.Count(QStringLiteral("LimitsDlg")), 0);
        QVERIFY(GraphDocuments().empty());

        // Arming lasts for one click, so it is repeated before the second one.
        Arm(m_pView);
        WhenModal<CLimitsDlg>([](CLimitsDlg* p) { p->accept(); });
        ClickPixel(m_pView, kParticle);
        // The attributes default skips its own dialog only; the limits dialog still comes up for a
        // click that hits the particle.
        QCOMPARE(shown.Count(QStringLiteral("LimitsDlg")), 1);
        QCOMPARE(shown.Count(QStringLiteral("AttributesDlg")), 0);
        QCOMPARE(int(GraphDocuments().size()), 1);

        // The menu command is the way back: it shows the dialog with the box
        // ticked, and unticking it brings the dialog back on the next click.
        bool bTicked = false;
        WhenPopups({[&](QMenu* pMenu) {
            WhenModal<CAttributesDlg>([&](CAttributesDlg* p) {
                bTicked = p->m_btnDefault->isChecked();
                p->m_btnDefault->setChecked(false);
                p->accept();
            });
            ClickMenuItem(pMenu, ID_IMAGE_ATTRIBUTES);
        }});
        RightClick(m_pView, QPoint(40, 40));
        QVERIFY(bTicked);
        QCOMPARE(m_pView->m_bAttributesDefault, 0);
        Arm(m_pView);
        WhenModal<CAttributesDlg>([](CAttributesDlg* p) { p->reject(); });
        ClickPixel(m_pView, kParticle);
        // One showing came from the menu command and one from the click after the box was
        // unticked.
        QCOMPARE(shown.Count(QStringLiteral("AttributesDlg")), 2);
    }

    void logStepsReachTheRequestAndSetAsDefaultKeepsThem()
    {
        m_pView->m_bAttributesDefault = 1;
        m_pView->m_nParticleColor = 255;
        // Fewer steps than the particle's pixel sizes, so that the two
        // spacings differ.
        m_pView->m_nSteps = 4;
        // Off by default: the steps as they always were.
        bool bShownChecked = true;
        Arm(m_pView);
        WhenModal<CLimitsDlg>([&](CLimitsDlg* p) {
            // The variable starts as true, so the check after the click fails both for a ticked
            // box and for a dialog that never opened.
            bShownChecked = p->m_btnLogSteps->isChecked();
            p->accept();
        });
        ClickPixel(m_pView, kParticle);
        QVERIFY(!bShownChecked);
        QVERIFY(!m_pView->GetAnalysisSettings().logSteps);

        Arm(m_pView);
        WhenModal<CLimitsDlg>([](CLimitsDlg* p) {
            p->m_btnLogSteps->setChecked(true);
            p->m_btnDefault->setChecked(true);
            // Presses the real button, so the dialog's own OK handling carries both ticks into the
            // view.
            QTest::mouseClick(p->m_btnOK, Qt::LeftButton);
        });
        ClickPixel(m_pView, kParticle);
        QVERIFY(m_pView->GetAnalysisSettings().logSteps);
        // Passing no image is enough here, since only the flag copied from the settings into the
        // request is looked at.
        QVERIFY(AnalysisRequest(m_pView->GetAnalysisSettings(), nullptr, 0, 0).bLogSteps);
        // Set as default: the next click measures the same way without the dialog.
        CShowWatch shown;
        Arm(m_pView);
        ClickPixel(m_pView, kParticle);
        QCOMPARE(shown.Count(QStringLiteral("LimitsDlg")), 0);

        const std::vector<CGraphDoc*> docs = GraphDocuments();
        // The documents are in the order of the clicks: even steps, logarithmic steps chosen in
        // the dialog, and logarithmic steps kept as the default.
        QCOMPARE(int(docs.size()), 3);
        const std::vector<float> even = *docs[0]->m_graphData.pSteps;
        const std::vector<float> logarithmic = *docs[1]->m_graphData.pSteps;
        QVERIFY(logarithmic != even);
        QVERIFY(*docs[2]->m_graphData.pSteps == logarithmic);
        // Spaced in the logarithm: the steps grow by a factor, not by a size.
        const size_t n = logarithmic.size();
        // With at least four steps the last gap and the gap between entries 1 and 2 are different
        // gaps, so the comparison below means something.
        QVERIFY(n > 3);
        // For steps 1, 2, 4, 8 the last gap is 4 and the earlier one 2; evenly spaced steps would
        // give equal gaps.
        QVERIFY(logarithmic[n - 1] - logarithmic[n - 2] > logarithmic[2] - logarithmic[1]);

        // Shown ticked when the dialog comes back through the menu.
        bool bTicked = false;
        WhenPopups({[&](QMenu* pMenu) {
            WhenModal<CLimitsDlg>([&](CLimitsDlg* p) {
                bTicked = p->m_btnLogSteps->isChecked();
                p->reject();
            });
            ClickMenuItem(pMenu, ID_MEASUREMENT_LIMITS);
        }});
        RightClick(m_pView, QPoint(40, 40));
        QVERIFY(bTicked);
    }

    void okUntouchedMakesTheClickedValueTheParticle()
    {
        Arm(m_pView);
        WhenModal<CAttributesDlg>([](CAttributesDlg* p) {
            // The limits dialog opens after the attributes dialog is confirmed but still within
            // the same click, so its handler is registered before OK is pressed.
            WhenModal<CLimitsDlg>([](CLimitsDlg* q) { QTest::mouseClick(q->m_btnOK, Qt::LeftButton); });
            QTest::mouseClick(p->m_btnOK, Qt::LeftButton);
        });
        ClickPixel(m_pView, kGrey);
        // The click set the particle value to the probed 100, and an untouched OK kept it.
        QCOMPARE(m_pView->m_nParticleColor, 100);
        const std::vector<CGraphDoc*> docs = GraphDocuments();
        QCOMPARE(int(docs.size()), 1);
        CGraphDoc* pGraph = docs.front();
        QCOMPARE(pGraph->GetTitle(), QStringLiteral("Graph1"));
        QVERIFY(pGraph->IsModified());
        // The cast brings both sides to the same pointer type, which QCOMPARE requires.
        QCOMPARE(m_app->Frame()->GetActiveDocument(), static_cast<CDocument*>(pGraph));
        // The 11 x 8 rectangle: its outline and its area.
        QCOMPARE(pGraph->m_graphData.lParticlePts, 88);
        // This is the 0.5000 the limits dialog starts with, passed on unchanged. One half is exact
        // in a float, so the comparison is sound.
        QCOMPARE(pGraph->m_graphData.fMaxStep, 0.5f);
        QCOMPARE(m_pView->m_bArmed, 0);
        QVERIFY(m_app->Boxes().Texts().isEmpty());
    }

    void cancelInEitherDialogAbandonsTheClick()
    {
        Arm(m_pView);
        CShowWatch shown;
        WhenModal<CAttributesDlg>([](CAttributesDlg* p) { QTest::mouseClick(p->m_btnCancel, Qt::LeftButton); });
        ClickPixel(m_pView, kParticle);
        QTest::qWait(30);
        QCOMPARE(shown.Count(QStringLiteral("AttributesDlg")), 1);
        QCOMPARE(shown.Count(QStringLiteral("LimitsDlg")), 0);
        QVERIFY(GraphDocuments().empty());

        bool bLimits = false;

        Arm(m_pView);
        WhenModal<CAttributesDlg>([&](CAttributesDlg* p) {
            WhenModal<CLimitsDlg>([&](CLimitsDlg* q) {
                bLimits = true;
                // A changed field gives Cancel something to discard; the view must still hold 50
                // steps afterwards.
                q->m_editSteps->setText(QStringLiteral("7"));
                QTest::mouseClick(q->m_btnCancel, Qt::LeftButton);
            });
            p->accept();
        });
        ClickPixel(m_pView, kParticle);
        QVERIFY(bLimits);
        QCOMPARE(m_pView->m_nSteps, 50);
        QVERIFY(GraphDocuments().empty());
        // An abandoned click uses up the arming just as a measuring one does.
        QCOMPARE(m_pView->m_bArmed, 0);
    }

    void aClickOffTheParticleSaysWhy_data()
    {
        QTest::addColumn<QPoint>("pixel");    // as displayed; x beyond the image: the handler is called
        QTest::addColumn<int>("particle");    // 0: BLACK particle chosen in the dialog, else set as default
        QTest::addColumn<QString>("said");
        QTest::newRow("grey") << kGrey << 255 << "pixel 30,5 has value 100; the particle value is 255";
        QTest::newRow("background") << kBackground << 255 << "pixel 2,20 has value 0; the particle value is 255";
        QTest::newRow("scrolled") << kFarCorner << 255 << "pixel 1100,900 has value 42; the particle value is 255";
        QTest::newRow("black particle chosen") << kParticle << 0 << "pixel 10,10 has value 255; the particle value is 0";
        // The image is 1200 wide with columns 0 to 1199, so kWidth + 3 gives the column 1203 named
        // in the message.
        QTest::newRow("outside the image") << QPoint(kWidth + 3, 4) << 255 << "the click at 1203,4 is outside the image";
    }
    void aClickOffTheParticleSaysWhy()
    {
        QFETCH(QPoint, pixel);
        QFETCH(int, particle);
        QFETCH(QString, said);
        CShowWatch shown;
        if (particle != 0) {
            m_pView->m_bAttributesDefault = 1;
            m_pView->m_nParticleColor = particle;
        } else {
            // For particle 0 the dialog has to appear, because the choice is made there after the
            // click has set the probed value. It is registered now and runs during the click
            // below.
            WhenModal<CAttributesDlg>([](CAttributesDlg* p) {
                QTest::mouseClick(p->m_btnBlack, Qt::LeftButton);
                p->accept();
            });
        }
        Arm(m_pView);
        // A column beyond the image may have no place on screen to click, so the handler is called
        // with the computed viewport point.
        if (pixel.x() < kWidth)
            ClickPixel(m_pView, pixel);
        else
            m_pView->OnLButtonDown(pixel - m_pView->GetScrollPosition());
        QCOMPARE(StatusText(), said);
        QCOMPARE(m_pView->m_bArmed, 0);
        QCOMPARE(shown.Count(QStringLiteral("LimitsDlg")), 0);
        QVERIFY(GraphDocuments().empty());
        QVERIFY(m_app->Boxes().Texts().isEmpty());
        // The next click that measures leaves nothing of it behind.
        m_pView->m_bAttributesDefault = 1;
        m_pView->m_nParticleColor = 255;
        // With both default flags set the following click runs without dialogs, including in the
        // row that chose black and still had both switched off.
        m_pView->m_bLimitsDefault = 1;
        Arm(m_pView);
        ClickPixel(m_pView, kParticle);
        QCOMPARE(int(GraphDocuments().size()), 1);
        // The reason for the earlier refusal must be gone from the status bar once a click has
        // measured.
        QCOMPARE(StatusText(), QString());
    }

    void attributesShowTheClickedPixelAndTheChoiceInForce()
    {
        struct Seen {
            QString pixel;
            bool bPixelShown = false;
            bool bSwatchShown = false;
            QColor swatch;
            bool bWhite = false, bBlack = false;
        };
        // Copies everything out while the dialog is open and then rejects it, so that looking does
        // not change the colours chosen in the view.
        auto look = [](CAttributesDlg* p) {
            Seen s;
            s.bPixelShown = p->m_lblPixel->isVisible();
            s.pixel = p->m_lblPixel->text();
            s.bSwatchShown = p->m_lblSwatch->isVisible();
            const QImage grab = p->m_lblSwatch->grab().toImage();
            // The middle of the swatch is sampled, away from a border that could have another
            // colour.
            s.swatch = grab.pixelColor(grab.width() / 2, grab.height() / 2);
            s.bWhite = p->m_btnWhite->isChecked();
            s.bBlack = p->m_btnBlack->isChecked();
            p->reject();
            return s;
        };
        Seen s;
        // A click shows the pixel read, in its palette colour (a grey ramp).
        Arm(m_pView);
        WhenModal<CAttributesDlg>([&](CAttributesDlg* p) { s = look(p); });
        ClickPixel(m_pView, kGrey);
        QVERIFY(s.bPixelShown && s.bSwatchShown);
        QCOMPARE(s.pixel, QStringLiteral("Clicked pixel value: 100"));
        QCOMPARE(s.swatch, QColor(100, 100, 100));
        QVERIFY(!s.bWhite && !s.bBlack); // 100 on 0 is neither choice

        Arm(m_pView);
        WhenModal<CAttributesDlg>([&](CAttributesDlg* p) { s = look(p); });
        ClickPixel(m_pView, kSpeck);
        QCOMPARE(s.pixel, QStringLiteral("Clicked pixel value: 255"));
        QCOMPARE(s.swatch, QColor(255, 255, 255));
        QVERIFY(s.bWhite && !s.bBlack); // OK would make 255 on 0 the particle

        // From the menu: no pixel, the choice the view holds checked.
        const struct {
            int32_t particle, background;
            bool bWhite, bBlack;
        } held[] = {{255, 0, true, false}, {0, 255, false, true}, {37, 12, false, false}};
        // Neither button is checked for 37 on 12: the buttons stand for exactly 255 on 0 and 0 on
        // 255, and other pairs are shown as no choice.
        for (const auto& h : held) {
            m_pView->m_nParticleColor = h.particle;
            m_pView->m_nBackgroundColor = h.background;
            WhenModal<CAttributesDlg>([&](CAttributesDlg* p) { s = look(p); });
            // Runs the menu command's handler directly. There was no click, so the dialog has no
            // pixel to show and goes by the two colours set above.
            m_pView->OnImageAttributes();
            QVERIFY(!s.bPixelShown && !s.bSwatchShown);
            QCOMPARE(s.bWhite, h.bWhite);
            QCOMPARE(s.bBlack, h.bBlack);
        }
    }

    void aDegenerateParticleSaysWhyAndOpensNoGraph()
    {
        m_pView->m_bAttributesDefault = 1;
        m_pView->m_bLimitsDefault = 1;
        Arm(m_pView);
        // The speck matches the particle value and passes the click checks, so it is the analysis
        // that refuses it: one pixel has too few contour points.
        ClickPixel(m_pView, kSpeck);
        QCOMPARE(m_app->Boxes().Texts(),
                 QStringList{"This particle cannot be measured: the particle is too small to measure (fewer than two "
                             "distinct contour points or a Feret diameter of 0)."});
        QVERIFY(GraphDocuments().empty());
    }

    void theProgressDisplayRunsWithTheAnalysis()
    {
        m_pView->m_bAttributesDefault = 1;
        m_pView->m_bLimitsDefault = 1;
        QList<int> general;
        QList<bool> visible;
        QStringList labels;
        // Serves as the context of the connection below, whose lambda refers to local lists and to
        // the dialog. Deleting it ends the connection, and its parent frees it if the test returns
        // early.
        auto* pContext = new QObject(m_pView);
        // The display is made inside the click: its general bar is watched
        // from the moment it shows.
        CShowWatch shown([&](QWidget* w) {
            // Other windows may show during the click, and their contents are not what is examined
            // here.
            if (w->objectName() != QLatin1String("StageProgressDlg"))
                return;
            const QList<QProgressBar*> bars = w->findChildren<QProgressBar*>();
            // A failure here returns from the callback only; the test is marked as failed but the
            // click runs on.
            QCOMPARE(bars.size(), 2);
            // The stage bar lies above the general bar.
            QProgressBar* pGeneral = bars[0]->y() > bars[1]->y() ? bars[0] : bars[1];
            for (QLabel* pLabel : w->findChildren<QLabel*>())
                labels << pLabel->text();
            // valueChanged is sent only when the value differs, so the starting 0 does not appear
            // in the list.
            connect(pGeneral, &QProgressBar::valueChanged, pContext, [&general, &visible, w](int v) {
                general << v;
                visible << w->isVisible();
            });
        });
        Arm(m_pView);
        ClickPixel(m_pView, kParticle);
        delete pContext;
        QCOMPARE(shown.Count(QStringLiteral("StageProgressDlg")), 1);
        // These are the sevenths of 100 rounded down, for example 3 * 100 / 7 = 42 and 6 * 100 / 7
        // = 85. A different number of stages would change the whole list.
        QCOMPARE(general, (QList<int>{14, 28, 42, 57, 71, 85, 100}));
        QVERIFY(!visible.contains(false));
        labels.sort();
        QCOMPARE(labels, (QStringList{"0%", "0%", "100%", "100%", "General Progress"}));
        // After the click the display may be destroyed or merely hidden; both count as closed.
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(w->objectName() != QLatin1String("StageProgressDlg") || !w->isVisible());
        QCOMPARE(int(GraphDocuments().size()), 1);
    }

    // A pasted image without colour indexes is measured through the
    // threshold: the click opens the dialog with the click marked, and
    // Cancel measures nothing and says nothing.
    void aPastedImageWithoutIndexesAsksForTheThreshold()
    {
        // RGB32 holds colours directly without a palette, so there is no index to compare with a
        // particle value.
        QImage colour(20, 20, QImage::Format_RGB32);
        colour.fill(qRgb(255, 255, 255));
        QByteArray bmp;
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(QImageWriter(&buffer, "bmp").write(colour));
        // An empty path gives a new document with no file behind it, which the paste then fills.
        auto* pDoc = static_cast<CZandryDoc*>(g_pImageTemplate->OpenDocumentFile(QString()));
        QVERIFY(pDoc);
        auto* pView = static_cast<CZandryView*>(pDoc->GetViews().front());
        auto* pData = new QMimeData;
        pData->setData(QStringLiteral("image/bmp"), bmp);
        // The clipboard takes ownership of the mime data, so it is not deleted here.
        QGuiApplication::clipboard()->setMimeData(pData);
        pView->OnEditPaste();
        QVERIFY(pDoc->GetDibBlock());
        QVERIFY(QTest::qWaitForWindowExposed(pView->window()));
        CShowWatch shown;
        Arm(pView);
        QImage preview;
        WhenModal<CThresholdDlg>([&](CThresholdDlg* d) {
            // Converted to RGB32 so that pixel() can be compared directly with a qRgb value
            // whatever format the preview has.
            preview = d->GetPreview().convertToFormat(QImage::Format_RGB32);
            d->reject();
        });
        LeftClick(pView, QPoint(3, 3));
        QVERIFY(!preview.isNull());
        // The preview may be scaled, so column 3 of 20 is found in proportion: at a width of 200
        // it would be 3 * 200 / 20 = 30. Red is the mark on the clicked pixel.
        QCOMPARE(preview.pixel(3 * preview.width() / 20, 3 * preview.height() / 20), qRgb(255, 0, 0));
        QVERIFY(m_app->Boxes().Texts().isEmpty());
        QCOMPARE(shown.Count(QStringLiteral("AttributesDlg")), 0);
        QVERIFY(GraphDocuments().empty());
        QCOMPARE(pView->m_bArmed, 0);
    }
};

// The test class is declared in a .cpp file, so the generated moc code has to be included after
// it; without it the Q_OBJECT members would be undefined at link time.
QTEST_MAIN(AnalysisViewTest)
#include "analysis_view_test.moc"
