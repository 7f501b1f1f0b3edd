// The progress display of one analysis (116): a small bordered window
// without caption, the stage bar above the general bar ("General
// Progress"), 0% and 100% beside each. Modeless and owned by the main
// window; no cancel. The run stays on the user-interface thread, so the
// bars repaint themselves at once when their position changes and no user
// input is dispatched while the display is up. The stage bar is painted at
// most every kStagePaintMs between a stage's start and end.
#pragma once

#include <QDialog>
#include <QElapsedTimer>

#include "core/analysis/progress_target.h"

class QProgressBar;

class CStageProgressDlg : public QDialog, public CProgressTarget {
    Q_OBJECT
public:
    CStageProgressDlg();

    bool Show() override;
    void Close() override;
    // Passed on unchanged: the bars show values outside 0-100 as full or empty.
    void SetStagePos(int pos) override;
    void SetGeneralPos(int pos) override;

    QProgressBar* m_barGeneral; // control 125, the lower bar
    QProgressBar* m_barStage;   // control 124, the upper bar

    // The stage bar is painted at most this often between a stage's ends.
    static constexpr int kStagePaintMs = 20;

private:
    QElapsedTimer m_sinceStagePaint;
    int m_nStagePending = -1; // a position not yet shown, or -1
};
