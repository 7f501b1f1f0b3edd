// The framework's own texts: default prompts and file-error sentences.
#pragma once

#include <QString>

class CFileException;

// "Invalid filename.", "Failed to open document.", "Failed to save document."
// for the AFX_IDP_ numbers; empty for any other number.
QString FrameworkPrompt(unsigned nIDPrompt);

// A sentence naming the file for an error whose cause is known ("… was not
// found."); empty when the cause says nothing more than the default prompt.
QString FileErrorText(const CFileException& e, const QString& pathName);

// "Save changes to %1?"
QString AskToSavePrompt(const QString& title);
