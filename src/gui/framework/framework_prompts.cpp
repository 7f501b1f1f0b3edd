/*
 * Maps prompt numbers and file-error causes to fixed English sentences, using an empty string to
 * say that there is no specific text. The functions keep no state, so a caller can try
 * FileErrorText first and fall back on FrameworkPrompt.
 */
#include "gui/framework/framework_prompts.h"

#include "gui/framework/command_ids.h"
#include "core/platform/file.h"

QString FrameworkPrompt(unsigned nIDPrompt)
{
    switch (nIDPrompt) {
    case AFX_IDP_INVALID_FILENAME: return QStringLiteral("Invalid filename.");
    case AFX_IDP_FAILED_TO_OPEN_DOC: return QStringLiteral("Failed to open document.");
    case AFX_IDP_FAILED_TO_SAVE_DOC: return QStringLiteral("Failed to save document.");
    default: return QString();
    }
}

QString FileErrorText(const CFileException& e, const QString& pathName)
{
    // The name stored in the exception wins; pathName stands in only when it is empty. A name that
    // itself contains "%1" comes out unchanged, because one arg call does not scan the text it has
    // just inserted.
    const QString name = e.m_strFileName.empty() ? pathName : QString::fromStdString(e.m_strFileName);
    switch (e.m_cause) {
    case CFileException::fileNotFound: return QStringLiteral("%1 was not found.").arg(name);
    case CFileException::badPath: return QStringLiteral("%1 contains an incorrect path.").arg(name);
    case CFileException::tooManyOpenFiles:
        return QStringLiteral("%1 could not be opened because there are too many open files.").arg(name);
    case CFileException::accessDenied: return QStringLiteral("Access to %1 was denied.").arg(name);
    case CFileException::diskFull: return QStringLiteral("Disk full while accessing %1.").arg(name);
    case CFileException::hardIO:
        return QStringLiteral("A hardware I/O error was reported while accessing %1.").arg(name);
    case CFileException::endOfFile:
        return QStringLiteral("An attempt was made to access %1 past its end.").arg(name);
    default: return QString();
    }
}

QString AskToSavePrompt(const QString& title)
{
    return QStringLiteral("Save changes to %1?").arg(title);
}
