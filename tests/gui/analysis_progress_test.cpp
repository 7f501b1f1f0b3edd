// The progress display: the stage bar above the general bar, positions
// shown as the bars show them, no position lost between two paints, shown
// and closed around a run.
#include <QLabel>
#include <QProgressBar>
#include <QTest>

#include "gui/analysis/stage_progress_dlg.h"

class AnalysisProgressTest : public QObject {
    Q_OBJECT

private slots:
    void barsAndLabels()
    {
        CStageProgressDlg dlg;
        QVERIFY(dlg.Show());
        QVERIFY(dlg.isVisible());
        QVERIFY(dlg.m_barStage->geometry().bottom() < dlg.m_barGeneral->geometry().top());
        QStringList labels;
        for (QLabel* pLabel : dlg.findChildren<QLabel*>())
            labels << pLabel->text();
        labels.sort();
        QCOMPARE(labels, (QStringList{"0%", "0%", "100%", "100%", "General Progress"}));
        QCOMPARE(dlg.m_barStage->value(), 0);
        QCOMPARE(dlg.m_barGeneral->value(), 0);
        dlg.Close();
        QVERIFY(!dlg.isVisible());
    }

    void positionsOutsideTheRangeShowFullOrEmpty()
    {
        CStageProgressDlg dlg;
        QVERIFY(dlg.Show());
        dlg.SetStagePos(250);
        QCOMPARE(dlg.m_barStage->value(), 100);
        dlg.SetStagePos(-7);
        QCOMPARE(dlg.m_barStage->value(), 0);
        dlg.SetGeneralPos(140);
        QCOMPARE(dlg.m_barGeneral->value(), 100);
    }

    void noStagePositionIsLost()
    {
        CStageProgressDlg dlg;
        QVERIFY(dlg.Show());
        dlg.SetStagePos(0);
        for (int pos = 1; pos <= 37; ++pos)
            dlg.SetStagePos(pos);
        // Once a paint is due again, the next position shows at once...
        QTest::qWait(CStageProgressDlg::kStagePaintMs + 5);
        dlg.SetStagePos(38);
        QCOMPARE(dlg.m_barStage->value(), 38);
        // ...and the stage's last position shows when the stage is done.
        dlg.SetStagePos(39);
        dlg.SetStagePos(41);
        dlg.SetGeneralPos(14);
        QCOMPARE(dlg.m_barStage->value(), 41);
        QCOMPARE(dlg.m_barGeneral->value(), 14);
        dlg.SetStagePos(100);
        QCOMPARE(dlg.m_barStage->value(), 100);
    }
};

QTEST_MAIN(AnalysisProgressTest)
#include "analysis_progress_test.moc"
