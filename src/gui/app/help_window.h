// The user guide, shown in a window of its own (Help Index, Using Help, F1).
#pragma once

#include <QDialog>

class QTextBrowser;

class CHelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit CHelpWindow(QWidget* pParent);

    // Shows the guide at a section ("" for the start, "using-help", ...).
    void ShowTopic(const QString& anchor);
    QTextBrowser* GetBrowser() const { return m_pBrowser; }

private:
    QTextBrowser* m_pBrowser;
};
