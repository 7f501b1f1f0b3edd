// The CAP, NUM and SCRL panes at the right of the status bar: each shows
// its text while its lock key is on and stays blank (but keeps its place)
// otherwise. The lock state is read from the X server when there is one.
#pragma once

#include <QObject>

class QLabel;
class QStatusBar;

class CStatusIndicators : public QObject {
    Q_OBJECT
public:
    explicit CStatusIndicators(QStatusBar* pBar);

    void Refresh();

protected:
    bool eventFilter(QObject* pWatched, QEvent* event) override;

private:
    QLabel* m_panes[3]; // CAP, NUM, SCRL
};
