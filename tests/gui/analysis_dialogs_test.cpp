// The image attributes and measurement limits dialogs: working copies, OK
// and Cancel, the silent corrections of typed limits, Return and Escape,
// and the centring on the click.
#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include "gui/analysis/attributes_dlg.h"
#include "gui/analysis/limits_dlg.h"
#include "gui/framework/message_box.h"
#include "support/modal_driver.h"

namespace {

// The variables a limits dialog writes to. The initial values are a valid setting, and
// cancelWritesNothing compares against these same numbers.
struct Limits {
    int32_t bArea = 1;
    float fMin = 0.0f;
    float fMax = 0.5f;
    int32_t nSteps = 50;
    int32_t bDefault = 0;
    int32_t bLogSteps = 0;
};

// The dialog is given addresses, not values, so l must outlive any OnOK called on dlg.
void PrepareLimits(CLimitsDlg& dlg, Limits& l, QPoint pt = QPoint(300, 300))
{
    dlg.Prepare(&l.bArea, &l.fMin, &l.fMax, &l.nSteps, &l.bDefault, pt.x(), pt.y(), &l.bLogSteps);
}

QStringList EditTexts(const CLimitsDlg& dlg)
{
    return {dlg.m_editMin->text(), dlg.m_editMax->text(), dlg.m_editSteps->text()};
}

} // namespace

class AnalysisDialogsTest : public QObject {
    Q_OBJECT

private slots:
    // Three typed texts, the three values expected in the caller's variables, then the texts a
    // second dialog shows for those values, with four decimals for the fractions.
    void typedLimitsAreCorrected_data()
    {
        QTest::addColumn<QString>("minText");
        QTest::addColumn<QString>("maxText");
        QTest::addColumn<QString>("stepsText");
        QTest::addColumn<float>("min");
        QTest::addColumn<float>("max");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QStringList>("reopened");
        // 0.7 and 0.2 change places, then the maximum 0.7 is cut to 0.6; 0 steps become 1.
        QTest::newRow("swapped and clamped") << "0.7" << "0.2" << "0" << 0.2f << 0.6f << 1
                                             << QStringList{"0.2000", "0.6000", "1"};
        // -1 is raised to 0, text without a number reads as 0, and 99999 steps are cut to 5000.
        QTest::newRow("negative, letters, too many") << "-1" << "abc" << "99999" << 0.0f << 0.0f << 5000
                                                     << QStringList{"0.0000", "0.0000", "5000"};
        // The first eight characters are "0.123456", so the digits 789 never reach the value. The
        // reopened 0.1235 is rounding for display; the stored value keeps six decimals.
        QTest::newRow("eight characters read") << "0.123456789" << "0.5" << "50" << 0.123456f << 0.5f << 50
                                               << QStringList{"0.1235", "0.5000", "50"};
        QTest::newRow("as typed") << " 0.05" << "5e-1" << "+200" << 0.05f << 0.5f << 200
                                  << QStringList{"0.0500", "0.5000", "200"};
        // A comma is read as the decimal mark.
        QTest::newRow("comma") << "0,3" << "0,35" << "50" << 0.3f << 0.35f << 50
                               << QStringList{"0.3000", "0.3500", "50"};
        // Equal limits are accepted as they are: a minimum equal to the maximum is a valid result.
        QTest::newRow("point and comma alike") << "0.3" << "0,3" << "7" << 0.3f << 0.3f << 7
                                               << QStringList{"0.3000", "0.3000", "7"};
        // ",05" reads as 0.05 without a leading zero, so the pair is swapped and 0.7 cut to 0.6.
        // The step count is a whole number: "5,9" gives 5.
        QTest::newRow("comma, swapped and clamped") << "0,7" << ",05" << "5,9" << 0.05f << 0.6f << 5
                                                    << QStringList{"0.0500", "0.6000", "5"};
        // The comma takes one of the eight characters, just as the point does.
        QTest::newRow("comma, eight characters read") << "0,123456789" << "0,5" << "50" << 0.123456f << 0.5f << 50
                                                      << QStringList{"0.1235", "0.5000", "50"};
    }
    void typedLimitsAreCorrected()
    {
        QFETCH(QString, minText);
        QFETCH(QString, maxText);
        QFETCH(QString, stepsText);
        QFETCH(float, min);
        QFETCH(float, max);
        QFETCH(int, steps);
        QFETCH(QStringList, reopened);
        // Declared outside the block: the first dialog is gone before the results are checked, and
        // the second one starts from what it left here.
        Limits l;
        {
            CLimitsDlg dlg;
            PrepareLimits(dlg, l);
            // The handlers are called directly, without a modal loop, so the fields can be filled
            // between OnInitDialog and OnOK.
            dlg.OnInitDialog();
            dlg.m_editMin->setText(minText);
            dlg.m_editMax->setText(maxText);
            dlg.m_editSteps->setText(stepsText);
            dlg.m_btnComputeArea->setChecked(false);
            dlg.m_btnDefault->setChecked(true);
            dlg.OnOK();
        }
        // QCOMPARE on floats allows a small relative error, but an expected 0 has to be exactly 0.
        QCOMPARE(l.fMin, min);
        QCOMPARE(l.fMax, max);
        QCOMPARE(l.nSteps, steps);
        QCOMPARE(l.bArea, 0);
        QCOMPARE(l.bDefault, 1);
        // A fresh dialog on the same variables shows that the corrected values, not the typed
        // texts, were kept.
        CLimitsDlg again;
        PrepareLimits(again, l);
        again.OnInitDialog();
        QCOMPARE(EditTexts(again), reopened);
        QVERIFY(!again.m_btnComputeArea->isChecked());
        QVERIFY(again.m_btnDefault->isChecked());
    }

    // The fields are changed to values that differ from the initial ones, so anything written back
    // by OnCancel would show in the comparisons.
    void cancelWritesNothing()
    {
        Limits l;
        {
            CLimitsDlg dlg;
            PrepareLimits(dlg, l);
            dlg.OnInitDialog();
            dlg.m_editMin->setText(QStringLiteral("0.3"));
            dlg.m_editSteps->setText(QStringLiteral("9"));
            dlg.m_btnComputeArea->setChecked(false);
            dlg.m_btnDefault->setChecked(true);
            dlg.m_btnLogSteps->setChecked(true);
            dlg.OnCancel();
        }
        QCOMPARE(l.fMin, 0.0f);
        QCOMPARE(l.fMax, 0.5f);
        QCOMPARE(l.nSteps, 50);
        QCOMPARE(l.bArea, 1);
        QCOMPARE(l.bDefault, 0);
        QCOMPARE(l.bLogSteps, 0);

        // The same for the attributes: after OK, the black button would give 0 and 255, so an
        // unchanged 255 and 0 proves the choice was dropped.
        int32_t particle = 255, background = 0, bDefault = 0;
        CAttributesDlg dlg;
        dlg.Prepare(&particle, &background, &bDefault, 300, 300);
        dlg.OnInitDialog();
        dlg.m_btnBlack->click();
        dlg.m_btnDefault->setChecked(true);
        dlg.OnCancel();
        QCOMPARE(particle, 255);
        QCOMPARE(background, 0);
        QCOMPARE(bDefault, 0);
    }

    // Each case starts from 37 and 12, values that match neither button. The dialog must therefore
    // open with no button checked, and OK without a choice must leave both numbers alone, while a
    // button sets the pair to 0 and 255 or the reverse.
    void attributesWriteTheChoiceBack()
    {
        struct Case {
            const char* name;
            QRadioButton* CAttributesDlg::*button; // null: no radio button touched
            int32_t particle, background;
        };
        const Case cases[] = {
            {"untouched", nullptr, 37, 12},
            {"black particle", &CAttributesDlg::m_btnBlack, 0, 255},
            {"white particle", &CAttributesDlg::m_btnWhite, 255, 0},
        };
        for (const Case& c : cases) {
            // Starts at 1 so that both directions are tested: the box must open checked, and
            // unchecking it must write 0.
            int32_t particle = 37, background = 12, bDefault = 1;
            CAttributesDlg dlg;
            dlg.Prepare(&particle, &background, &bDefault, 300, 300);
            dlg.OnInitDialog();
            QVERIFY2(dlg.m_btnDefault->isChecked(), c.name);
            QVERIFY2(!dlg.m_btnBlack->isChecked() && !dlg.m_btnWhite->isChecked(), c.name);
            if (c.button)
                QTest::mouseClick(dlg.*(c.button), Qt::LeftButton);
            dlg.m_btnDefault->setChecked(false);
            dlg.OnOK();
            QVERIFY2(particle == c.particle && background == c.background, c.name);
            QVERIFY2(bDefault == 0, c.name);
        }
    }

    void returnAcceptsAndEscapeCancels()
    {
        for (int key : {int(Qt::Key_Return), int(Qt::Key_Escape)}) {
            const int expected = key == Qt::Key_Return ? IDOK : IDCANCEL;
            Limits l;
            CLimitsDlg limits;
            PrepareLimits(limits, l);
            // Set up before DoModal, which does not return until the dialog is closed; the key
            // sent inside closes it.
            WhenModal<CLimitsDlg>([key](CLimitsDlg*) {
                // Typed over the focused edit's selected text, then the key.
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0.25"));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
            });
            QCOMPARE(limits.DoModal(), expected);
            // The min edit has the focus with its text selected.
            QCOMPARE(l.fMin, key == Qt::Key_Return ? 0.25f : 0.0f);

            int32_t particle = 9, background = 0, bDefault = 0;
            CAttributesDlg attributes;
            attributes.Prepare(&particle, &background, &bDefault, 300, 300);
            // The attributes dialog may have no focused control, in which case the key goes to the
            // dialog itself.
            WhenModal<CAttributesDlg>([key](CAttributesDlg* p) {
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : p, Qt::Key(key));
            });
            QCOMPARE(attributes.DoModal(), expected);
        }
    }

    void dialogsCentreOnTheClickInsideTheScreen()
    {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QPoint middle = screen.center();
        // Two pixels from the corner, a centred dialog would run off the screen on the right and
        // below, so it has to be shifted back inside.
        const QPoint corner = screen.bottomRight() - QPoint(2, 2);
        for (const QPoint& pt : {middle, corner}) {
            Limits l;
            CLimitsDlg dlg;
            PrepareLimits(dlg, l, pt);
            QRect outer;
            // The frame is measured while the dialog is open, window border included. If the
            // handler never ran, outer stays empty and the check after DoModal fails.
            WhenModal<CLimitsDlg>([&](CLimitsDlg* p) {
                outer = p->frameGeometry();
                p->reject();
            });
            dlg.DoModal();
            QVERIFY(!outer.isEmpty());
            QVERIFY(screen.contains(outer));
            if (pt == middle) {
                // Integer halves: a frame 301 wide starts 150 pixels left of the click.
                QCOMPARE(outer.left(), pt.x() - outer.width() / 2);
                QCOMPARE(outer.top(), pt.y() - outer.height() / 2);
            } else {
                // Shifted just as far as needed: the frame ends on the last available column and
                // row. QRect's right() and bottom() are inclusive on both sides of the comparison.
                QCOMPARE(outer.right(), screen.right());
                QCOMPARE(outer.bottom(), screen.bottom());
            }
        }
    }
};

QTEST_MAIN(AnalysisDialogsTest)
#include "analysis_dialogs_test.moc"
