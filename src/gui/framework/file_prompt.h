// The Open and Save As file dialogs go through this one service, so that a
// test can answer them without a window (as with message_box.h).
//
//   FilePromptRequest request;
//   request.bOpen = false; request.filters = {"GRAPH Files (*.gra)"}; ...
//   QString path = PromptForFileName(request);   // empty: cancelled
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

struct FilePromptRequest {
    QWidget* pParent = nullptr;
    bool bOpen = true;       // Open (an existing file) or Save As
    QString caption;         // "Open" or "Save As"
    QStringList filters;     // "IMAGE Files (*.bmp)", ..., "All Files (*)"
    QString initialName;     // suggested file name or path
    QString defaultSuffix;   // "bmp": added to a saved name without one
    bool bMultiple = false;  // Open: several files may be chosen at once
};

// Returns the chosen path, empty when cancelled; for a request of several
// files, the paths one a line.
using FilePromptHandler = std::function<QString(const FilePromptRequest&)>;

// Replaces the handler (empty = the real file dialog); returns the old one.
FilePromptHandler SetFilePromptHandler(FilePromptHandler handler);

QString PromptForFileName(const FilePromptRequest& request);
// Open with several files allowed: the chosen paths, none when cancelled.
QStringList PromptForFileNames(FilePromptRequest request);
