// The About box: the program's icon, name and version, our notice line and
// the research-code disclaimer, and OK. No caption text and no close box.
#pragma once

#include <QDialog>

class CAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit CAboutBox(QWidget* pParent = nullptr);
};

// The texts of the box, in the order of its controls.
extern const char* const kAboutNameText;       // "Zandry (ver. 1.0)"
extern const char* const kAboutNoticeText;
extern const char* const kAboutDisclaimerText;
