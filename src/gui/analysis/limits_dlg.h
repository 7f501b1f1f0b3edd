// The measurement limits dialog (110): smallest and largest yardstick as
// fractions of the Feret diameter, the number of steps, "Compute Area",
// "Logarithmic steps" and "Set as default". Typed values are never refused: OK corrects them
// silently (CorrectLimitsFromText, as the command line does) and writes all
// five back; Cancel writes nothing.
//
//   CLimitsDlg dlg(nullptr);
//   dlg.Prepare(&m_bComputeArea, &m_fMinStep, &m_fMaxStep, &m_nSteps, &m_bLimitsDefault, x, y, &m_bLogSteps);
//   if (dlg.DoModal() == IDOK) ...
#pragma once

#include <QDialog>
#include <QPoint>
#include <cstdint>

class QCheckBox;
class QLineEdit;
class QPushButton;

class CLimitsDlg : public QDialog {
    Q_OBJECT
public:
    // Without a parent the main window owns the dialog, and gets the
    // activation back when it closes.
    explicit CLimitsDlg(QWidget* pParent = nullptr);

    int Prepare(int32_t* pComputeArea, float* pMinStep, float* pMaxStep, int32_t* pSteps, int32_t* pDefault,
                int x, int y, int32_t* pLogSteps = nullptr);
    // For an analysis of all particles: also "smallest particle (pixels)",
    // written back on OK (a negative or missing number reads as 0).
    void AskMinPixels(int32_t* pMinPixels);
    // OnInitDialog, then the dialog until OK or Cancel: IDOK or IDCANCEL.
    int DoModal();
    bool OnInitDialog();
    // Working values into the controls, or (bFromControls) read and
    // corrected from them.
    int ExchangeValues(bool bFromControls);
    void OnOK();
    void OnCancel();

    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }

    QCheckBox* m_btnComputeArea;
    QCheckBox* m_btnLogSteps;
    QCheckBox* m_btnDefault;
    QLineEdit* m_editSteps;
    QLineEdit* m_editMax;
    QLineEdit* m_editMin;
    QLineEdit* m_editMinPixels; // in m_minPixelsRow, shown only when asked for
    QWidget* m_minPixelsRow;
    int32_t* m_pMinPixels = nullptr;
    int32_t m_nMinPixels = 0;
    float* m_pMinStep = nullptr;
    float m_fMinStep = 0;
    float* m_pMaxStep = nullptr;
    float m_fMaxStep = 0;
    int32_t* m_pSteps = nullptr;
    int32_t m_nSteps = 0;
    int32_t* m_pDefault = nullptr;
    int32_t m_bDefault = 0;
    int32_t* m_pComputeArea = nullptr;
    int32_t m_bComputeArea = 0;
    // Without a caller's flag the box shows off and OK writes it nowhere.
    int32_t* m_pLogSteps = nullptr;
    int32_t m_bLogSteps = 0;
    QPoint m_ptCenter;

    QPushButton* m_btnOK;
    QPushButton* m_btnCancel;
};
