/*
 * Lets the user pick a grey level and which side of it counts as particles. The constructor works
 * out Otsu's level and a small copy of the image once; after that, changes to the controls go
 * through UpdatePreview, which redraws the copy. The widgets themselves hold the choice, and the
 * getters read it back from them. The full image is kept by reference, so it must outlive the
 * dialog.
 */
#include "gui/image/threshold_dlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// The preview fits this box; larger images are sampled down.
constexpr int kPreviewWidth = 360;
constexpr int kPreviewHeight = 270;

CGreyImage SampleDown(const CGreyImage& grey)
{
    CGreyImage s;
    s.maxValue = grey.maxValue;
    if (grey.width <= 0 || grey.height <= 0)
        return s;
    // The smaller ratio keeps both sides in the box: 720 x 360 gives min(0.5, 0.75) = 0.5 and a
    // 360 x 180 sample, while 100 x 100 gives 2.7, floored to 2.
    double scale = std::min(double(kPreviewWidth) / grey.width, double(kPreviewHeight) / grey.height);
    // Small images are enlarged by whole pixels, large ones sampled down.
    if (scale >= 1)
        scale = std::floor(scale);
    // The lower bound matters for thin images: 10000 x 1 would otherwise get a height of
    // int(0.036) = 0.
    s.width = std::max(1, int(grey.width * scale));
    s.height = std::max(1, int(grey.height * scale));
    s.values.resize(size_t(s.width) * size_t(s.height));
    for (int y = 0; y < s.height; ++y) {
        // Nearest sampling: at scale 0.5 sample row 3 reads image row 6. The clamp keeps a rounded
        // quotient inside the image.
        const int gy = std::min(grey.height - 1, int(y / scale));
        for (int x = 0; x < s.width; ++x)
            s.values[size_t(y) * size_t(s.width) + size_t(x)] =
                grey.values[size_t(gy) * size_t(grey.width) + size_t(std::min(grey.width - 1, int(x / scale)))];
    }
    return s;
}

} // namespace

CThresholdDlg::CThresholdDlg(const CGreyImage& grey, QWidget* pParent)
    : QDialog(pParent), m_grey(grey), m_nOtsu(OtsuLevel(GreyHistogram(grey))), m_sample(SampleDown(grey))
{
    setWindowTitle(QStringLiteral("Threshold"));
    m_pAutomatic = new QRadioButton(QStringLiteral("&Automatic (Otsu): level %1").arg(m_nOtsu));
    m_pGiven = new QRadioButton(QStringLiteral("&Level:"));
    auto* pGroup = new QButtonGroup(this);
    pGroup->addButton(m_pAutomatic);
    pGroup->addButton(m_pGiven);
    m_pAutomatic->setChecked(true);

    m_pSlider = new QSlider(Qt::Horizontal);
    m_pSlider->setRange(0, int(grey.maxValue));
    // Set before the signals are connected; afterwards a changed slider value would switch the
    // choice to Level.
    m_pSlider->setValue(int(m_nOtsu));
    m_pSlider->setPageStep(grey.maxValue > 255 ? 4096 : 16);
    m_pLevelText = new QLabel;
    m_pLevelText->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("65535 of 65535")));
    m_pInvert = new QCheckBox(QStringLiteral("&Dark particles on a light background"));
    m_pPreviewLabel = new QLabel;
    m_pPreviewLabel->setAlignment(Qt::AlignCenter);
    m_pPreviewLabel->setMinimumSize(m_sample.width, m_sample.height);

    auto* pLevelRow = new QHBoxLayout;
    pLevelRow->addWidget(m_pGiven);
    pLevelRow->addWidget(m_pSlider, 1);
    pLevelRow->addWidget(m_pLevelText);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* pLayout = new QVBoxLayout(this);
    m_pRuleText = new QLabel;
    pLayout->addWidget(m_pRuleText);
    pLayout->addWidget(m_pAutomatic);
    pLayout->addLayout(pLevelRow);
    pLayout->addWidget(m_pInvert);
    pLayout->addWidget(m_pPreviewLabel, 1);
    pLayout->addWidget(pButtons);

    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Moving the slider chooses a level of one's own; Automatic goes back to Otsu's.
    connect(m_pSlider, &QSlider::valueChanged, this, [this] {
        // The group unchecks Automatic here, and that handler redraws too; the direct call below
        // serves a slider moved while Level was already chosen.
        m_pGiven->setChecked(true);
        UpdatePreview();
    });
    connect(m_pAutomatic, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            // Unblocked, setValue would run the slider's handler and switch the choice straight
            // back to Level.
            const QSignalBlocker block(m_pSlider);
            m_pSlider->setValue(int(m_nOtsu));
        }
        UpdatePreview();
    });
    connect(m_pInvert, &QCheckBox::toggled, this, [this] { UpdatePreview(); });
    UpdatePreview();
}

uint32_t CThresholdDlg::GetLevel() const
{
    return IsAutomatic() ? m_nOtsu : uint32_t(m_pSlider->value());
}

bool CThresholdDlg::IsAutomatic() const
{
    return m_pAutomatic->isChecked();
}

bool CThresholdDlg::GetDarkParticles() const
{
    return m_pInvert->isChecked();
}

void CThresholdDlg::UpdatePreview()
{
    const uint32_t level = GetLevel();
    m_pLevelText->setText(QStringLiteral("%1 of %2").arg(level).arg(m_grey.maxValue));
    m_pRuleText->setText(GetDarkParticles() ? QStringLiteral("Particle pixels are those at or below the level.")
                                            : QStringLiteral("Particle pixels are those brighter than the level."));
    if (m_sample.values.empty())
        return;
    // Particles white on black, as the two-valued image will show them.
    QImage preview(m_sample.width, m_sample.height, QImage::Format_Indexed8);
    preview.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(255, 0, 0)});
    const bool dark = GetDarkParticles();
    for (int y = 0; y < m_sample.height; ++y) {
        // QImage pads its rows to four bytes while the sample is packed, so the two are addressed
        // separately.
        uchar* row = preview.scanLine(y);
        const uint16_t* src = &m_sample.values[size_t(y) * size_t(m_sample.width)];
        // Dark flips the comparison, level included: at level 100 a value of 100 is background
        // normally and a particle when dark.
        for (int x = 0; x < m_sample.width; ++x)
            row[x] = (src[x] > level) != dark ? 1 : 0;
    }
    // The clicked pixel: a red cross over it.
    if (m_ptMark.x() >= 0 && m_grey.width > 0 && m_grey.height > 0) {
        // Scales the mark to the sample: column 400 of 720 lands at 400 * 360 / 720 = 200. The
        // 64-bit product can't overflow.
        const int cx = int(int64_t(m_ptMark.x()) * m_sample.width / m_grey.width);
        const int cy = int(int64_t(m_ptMark.y()) * m_sample.height / m_grey.height);
        for (int d = -5; d <= 5; ++d) {
            // Each arm is clipped pixel by pixel, so a mark near an edge loses only what falls
            // outside.
            if (cx + d >= 0 && cx + d < m_sample.width && cy >= 0 && cy < m_sample.height)
                preview.scanLine(cy)[cx + d] = 2;
            if (cy + d >= 0 && cy + d < m_sample.height && cx >= 0 && cx < m_sample.width)
                preview.scanLine(cy + d)[cx] = 2;
        }
    }
    m_preview = preview;
    m_pPreviewLabel->setPixmap(QPixmap::fromImage(preview));
}

// The mark stays through later redraws until another replaces it; a negative x, as at the start,
// draws no cross.
void CThresholdDlg::MarkPixel(const QPoint& pixel)
{
    m_ptMark = pixel;
    UpdatePreview();
}

QString CThresholdDlg::GetRuleText() const
{
    return m_pRuleText->text();
}
