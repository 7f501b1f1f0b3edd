/*
 * Answers requests for file names, either from an installed handler or from a Qt file dialog. Both
 * public prompts end in the same handler check, and the request for several files only sets a flag
 * and splits the answer at its newlines. The handler is shared by the whole process and stays
 * until replaced.
 */
#include "gui/framework/file_prompt.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

FilePromptHandler& Handler()
{
    static FilePromptHandler handler;
    return handler;
}

QString RealFileDialog(const FilePromptRequest& request)
{
    QFileDialog dialog(request.pParent, request.caption);
    dialog.setNameFilters(request.filters);
    dialog.setAcceptMode(request.bOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(!request.bOpen      ? QFileDialog::AnyFile
                       : request.bMultiple ? QFileDialog::ExistingFiles
                                           : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    // Saving, a filter of one kind of file gives a bare name its ending.
    if (!request.bOpen)
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
            // "GRAPH Files (*.gra)" yields "gra". "All Files (*)" or a filter with several
            // patterns does not match, and the suffix set before stays.
            static const QRegularExpression one(QStringLiteral(R"(\(\*\.(\w+)\)$)"));
            const QRegularExpressionMatch m = one.match(filter);
            if (m.hasMatch())
                dialog.setDefaultSuffix(m.captured(1));
        });
    if (!request.initialName.isEmpty()) {
        const QFileInfo info(request.initialName);
        // A bare name leaves the dialog in its own starting directory.
        if (info.isAbsolute())
            dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return request.bMultiple ? dialog.selectedFiles().join(QLatin1Char('\n')) : dialog.selectedFiles().constFirst();
}

} // namespace

FilePromptHandler SetFilePromptHandler(FilePromptHandler handler)
{
    FilePromptHandler old = std::move(Handler());
    Handler() = std::move(handler);
    return old;
}

QString PromptForFileName(const FilePromptRequest& request)
{
    return Handler() ? Handler()(request) : RealFileDialog(request);
}

QStringList PromptForFileNames(FilePromptRequest request)
{
    request.bMultiple = true;
    const QString answer = PromptForFileName(request);
    // Splitting an empty answer is avoided so that cancelling gives an empty list.
    return answer.isEmpty() ? QStringList() : answer.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
