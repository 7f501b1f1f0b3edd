// The graph editor (dialog 119): one or two fitted lines for the page shown.
// A click on a radio button writes the choice through the pointer at once,
// so it stands even when the dialog is cancelled. "Suggest" places line 1
// on the page's suggested scaling range instead of a pick.
//
//   CGraphEditDlg dlg(nullptr);
//   if (dlg.Prepare(cursor.x(), cursor.y(), &m_nLines) && dlg.exec() == QDialog::Accepted) ...
#pragma once

#include <QDialog>
#include <QPoint>
#include <QString>
#include <functional>

class QLabel;
class QPushButton;
class QRadioButton;

class CGraphEditDlg : public QDialog {
    Q_OBJECT
public:
    // Without a parent the main window owns it.
    explicit CGraphEditDlg(QWidget* pParent = nullptr);

    // What exec() gives when "Suggest" placed line 1: no pick follows.
    static constexpr int kSuggested = 2;

    // The screen point to centre on and the caller's lines choice; true.
    bool Prepare(int x, int y, int* pLines);
    // Shows a choice already made (the page's lines, 1 or 2) checked; any
    // other number checks nothing. OK keeps the checked choice.
    void CheckChoice(int nLines);
    // What "Suggest" does: `place` puts line 1 on the suggested range and
    // answers nothing, or answers why it could not, which the editor shows,
    // staying open. Without it the button is disabled.
    void SetSuggest(std::function<QString()> place);

    QRadioButton* GetOneLine() const { return m_pOneLine; }
    QRadioButton* GetTwoLines() const { return m_pTwoLines; }
    QPushButton* GetOk() const { return m_pOk; }
    QPushButton* GetCancel() const { return m_pCancel; }
    QPushButton* GetSuggest() const { return m_pSuggest; }
    QLabel* GetNote() const { return m_pNote; }

    void OnOneLine();
    void OnTwoLines();
    void OnOK();
    void OnSuggest();

protected:
    void showEvent(QShowEvent* event) override;

private:
    int* m_pLines = nullptr;
    QPoint m_ptCenter;
    bool m_bPlaced = false;
    QRadioButton* m_pOneLine;
    QRadioButton* m_pTwoLines;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
    QPushButton* m_pSuggest;
    QLabel* m_pNote; // why "Suggest" placed nothing; hidden until then
    std::function<QString()> m_place;
};
