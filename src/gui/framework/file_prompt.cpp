#include "gui/framework/file_prompt.h"

#include <QFileDialog>
#include <QFileInfo>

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
    if (!request.initialName.isEmpty()) {
        const QFileInfo info(request.initialName);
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
    return answer.isEmpty() ? QStringList() : answer.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
