// Message boxes of the whole desktop go through this one service, so that a
// test can see every text and answer it without a window.
//
//   ShowMessageBox(nullptr, "Couldn't load DIB", QString(), MB_OK | MB_ICONINFORMATION);
//   if (AfxMessageBox("Save changes to Image1?", MB_YESNOCANCEL | MB_ICONEXCLAMATION) == IDYES) ...
//
// Tests install a handler (SetMessageBoxHandler) that records the request
// and returns the answer; without one a modal QMessageBox is shown.
#pragma once

#include <QString>
#include <functional>

class QWidget;

enum : unsigned {
    MB_OK = 0x00,
    MB_OKCANCEL = 0x01,
    MB_YESNOCANCEL = 0x03,
    MB_YESNO = 0x04,
    MB_ICONSTOP = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONINFORMATION = 0x40,
};

enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

struct MessageBoxRequest {
    QWidget* pOwner = nullptr; // as asked; null boxes are shown over the main window
    QString text;
    QString caption;           // empty: the application's title
    unsigned nType = MB_OK;
};

// Returns IDOK, IDCANCEL, IDYES or IDNO.
using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;

// Replaces the handler (empty = the real message box); returns the old one.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

int ShowMessageBox(QWidget* pOwner, const QString& text, const QString& caption, unsigned nType);

// A box over the main window with the application's title as caption.
int AfxMessageBox(const QString& text, unsigned nType = MB_OK | MB_ICONEXCLAMATION);
