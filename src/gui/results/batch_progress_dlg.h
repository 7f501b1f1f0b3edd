// The progress of an analysis of all particles: "Measured N of M
// particles" over a bar, and Cancel, which stops the run between particles
// and keeps what is measured. Modeless: the application goes on meanwhile.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class CBatchProgressDlg : public QDialog {
    Q_OBJECT
public:
    explicit CBatchProgressDlg(QWidget* pParent = nullptr);

    void SetProgress(size_t done, size_t found);
    // Cancel was pressed (or the window closed): the text says so until the
    // run ends.
    bool Cancelling() const { return m_bCancelling; }

    QLabel* m_pText;
    QProgressBar* m_pBar;
    QPushButton* m_btnCancel;

signals:
    void cancelled();

protected:
    void reject() override;

private:
    bool m_bCancelling = false;
};
