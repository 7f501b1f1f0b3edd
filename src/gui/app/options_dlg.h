// View > Options: the pixel limit that images are opened, pasted and
// measured under (gui/image/pixel_limit.h).
#pragma once

#include <QDialog>
#include <cstdint>

class QLineEdit;
class QLabel;

class COptionsDlg : public QDialog {
    Q_OBJECT

public:
    explicit COptionsDlg(uint64_t maxPixels, QWidget* pParent = nullptr);
    // The limit typed, when OK was pressed with a valid one.
    uint64_t GetMaxPixels() const { return m_nMaxPixels; }

    void accept() override;

private:
    QLineEdit* m_pEdit = nullptr;
    QLabel* m_pError = nullptr;
    uint64_t m_nMaxPixels = 0;
};

// Shows the dialog and keeps what it was given.
void RunOptionsDialog(QWidget* pParent);
