// The image attributes dialog (106): which pixel value is the particle and
// which the background, and whether to stop asking before every analysis.
// Works on copies; OK writes them back, Cancel writes nothing. The choice
// the values match opens checked; a click shows the pixel it read.
//
//   CAttributesDlg dlg(nullptr);
//   dlg.Prepare(&m_nParticleColor, &m_nBackgroundColor, &m_bAttributesDefault, pt.x(), pt.y());
//   if (dlg.DoModal() == IDOK) ...
#pragma once

#include <QColor>
#include <QDialog>
#include <QPoint>
#include <cstdint>

#include "core/image/image_scale.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CAttributesDlg : public QDialog {
    Q_OBJECT
public:
    // Without a parent the main window owns the dialog, and gets the
    // activation back when it closes.
    explicit CAttributesDlg(QWidget* pParent = nullptr);

    int Prepare(int32_t* pParticle, int32_t* pBackground, int32_t* pDefault, int x, int y);
    // Before DoModal, on a click: shows the clicked pixel's value (-1: the
    // click missed the image) beside a swatch of its palette colour (none
    // when `colour` is invalid).
    void ShowClickedPixel(int32_t nValue, const QColor& colour);
    // Before DoModal: the scale row (pixels per unit and the unit's name),
    // written to *pScale on OK; both fields left empty make it unknown.
    // `note` says where the scale shown comes from, or why there is none.
    void PrepareScale(CImageScale* pScale, const QString& note);
    // The scale typed, or why it cannot be one (empty: it can).
    QString ReadScale(CImageScale* pScale) const;
    // OnInitDialog, then the dialog until OK or Cancel: IDOK or IDCANCEL.
    int DoModal();
    bool OnInitDialog();
    void OnWhiteParticle();
    void OnBlackParticle();
    void OnOK();
    void OnCancel();

    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }

    QCheckBox* m_btnDefault;
    int32_t* m_pParticleColor = nullptr;
    int32_t m_nParticleColor = 0;
    int32_t* m_pBackgroundColor = nullptr;
    int32_t m_nBackgroundColor = 0;
    QPoint m_ptCenter;
    int32_t* m_pDefault = nullptr;

    CImageScale* m_pScale = nullptr;
    QLineEdit* m_editPxPerUnit;
    QLineEdit* m_editUnit;
    QLabel* m_lblScaleNote;
    QWidget* m_scaleRow; // the two edits and the note

    QLabel* m_lblPixel;  // the clicked pixel's value; hidden from the menu
    QLabel* m_lblSwatch; // its palette colour
    QRadioButton* m_btnWhite; // control 114
    QRadioButton* m_btnBlack; // control 115
    QPushButton* m_btnOK;
    QPushButton* m_btnCancel;
};
