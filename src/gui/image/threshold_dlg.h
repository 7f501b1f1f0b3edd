// The "Threshold" dialog: how an image without colour indexes becomes a
// particle image. Otsu's automatic level is preselected; a level slider
// previews the image live in two colours; the invert box takes the dark
// pixels as particles.
#pragma once

#include <QPoint>

#include <QDialog>
#include <QImage>

#include "core/image/grey_threshold.h"

class QCheckBox;
class QLabel;
class QRadioButton;
class QSlider;

class CThresholdDlg : public QDialog {
    Q_OBJECT
public:
    explicit CThresholdDlg(const CGreyImage& grey, QWidget* pParent = nullptr);

    uint32_t GetLevel() const;
    bool IsAutomatic() const;
    bool GetDarkParticles() const;

    QRadioButton* GetAutomaticButton() const { return m_pAutomatic; }
    QRadioButton* GetLevelButton() const { return m_pGiven; }
    QSlider* GetSlider() const { return m_pSlider; }
    QCheckBox* GetInvertBox() const { return m_pInvert; }
    // The two-colour preview as it is shown.
    QImage GetPreview() const { return m_preview; }
    QString GetRuleText() const;
    // Marks an image pixel (column, row from the top) in the preview: the
    // click the threshold is for.
    void MarkPixel(const QPoint& pixel);

private:
    void UpdatePreview();

    const CGreyImage& m_grey;
    uint32_t m_nOtsu = 0;
    // The grey levels sampled down to the preview's size, top row first.
    CGreyImage m_sample;
    QImage m_preview;
    QRadioButton* m_pAutomatic;
    QRadioButton* m_pGiven;
    QSlider* m_pSlider;
    QLabel* m_pLevelText;
    // Which pixels become particles, as the invert box says.
    QLabel* m_pRuleText;
    QCheckBox* m_pInvert;
    QLabel* m_pPreviewLabel;
    QPoint m_ptMark{-1, -1};
};
