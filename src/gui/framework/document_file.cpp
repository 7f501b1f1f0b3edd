// The open and save skeleton the documents share.
#include "gui/framework/document.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <memory>
#include <exception>
#include <string>

#include "core/platform/file.h"
#include "gui/framework/command_ids.h"
#include "gui/framework/message_box.h"
#include "gui/framework/wait_cursor.h"

namespace {

// Negative means off. From zero up, Guarded wraps the file of each read and write in a
// CFailingFile given this number, until SetFileFailAfter changes it again.
long g_failAfter = -1;

// The same encoding is used for the stat and both file classes, so the check and the open look at
// the same name.
std::string LocalPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// Runs `work` under the wait cursor, which is gone again before any report.
// What it threw, if anything: a file error, or a failed allocation.
std::exception_ptr Guarded(const std::function<bool(CFile&)>& work, CFile& file, bool* pAccepted)
{
    CWaitCursor wait;
    try {
        if (g_failAfter >= 0) {
            CFailingFile failing(file, size_t(g_failAfter));
            *pAccepted = work(failing);
        } else {
            *pAccepted = work(file);
        }
    } catch (const std::exception&) {
        // *pAccepted keeps the caller's value when work throws, so callers look at the returned
        // exception before they look at the flag. Something thrown that is not a std::exception
        // passes straight through.
        return std::current_exception();
    }
    return nullptr;
}

// Hands a caught exception to the document's report.
void Report(CDocument& doc, const QString& path, const std::exception_ptr& error, bool bSaving, unsigned nIDP)
{
    // An exception_ptr gives no access to what it holds; throwing it again does. The pointer to e
    // is good only inside the handler, so the report is made there.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        doc.ReportSaveLoadException(path, &e, bSaving, nIDP);
    }
}

} // namespace

void CDocument::SetFileFailAfter(long bytes)
{
    g_failAfter = bytes;
}

bool CDocument::CheckRegularFile(const QString& path)
{
    struct stat st {};
    // A path that cannot be examined counts as fine here: a missing file goes on to the open,
    // whose exception then gives the proper message. Directories pass for the same reason.
    if (::stat(LocalPath(path).c_str(), &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))
        return true;
    ShowMessageBox(nullptr,
                   QStringLiteral("Cannot open %1: it is not a regular file but a pipe, a socket or a device.")
                       .arg(QFileInfo(path).fileName()),
                   QString(), MB_OK | MB_ICONINFORMATION);
    return false;
}

CDocument::FileOutcome CDocument::ReadDocumentFile(const QString& path, const std::function<bool(CFile&)>& read)
{
    // This comes before the open because opening a pipe for reading can block until something
    // writes to it.
    if (!CheckRegularFile(path))
        return FileOutcome::failed;
    std::unique_ptr<CDiskFile> file;
    try {
        file = std::make_unique<CDiskFile>(LocalPath(path), CDiskFile::modeRead);
    } catch (const CFileException& e) {
        ReportSaveLoadException(path, &e, false, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FileOutcome::failed;
    }
    // The old contents go only after the open has succeeded, so a file that cannot be opened costs
    // the user nothing. After this point a failed or refused read does not bring them back.
    DeleteContents();
    bool accepted = false;
    const std::exception_ptr error = Guarded(read, *file, &accepted);
    // The file object is destroyed before any report, so it is not held while the user is being
    // told.
    file.reset();
    if (error) {
        Report(*this, path, error, false, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FileOutcome::failed;
    }
    // Refused means that read returned false without throwing; nothing is reported here, and the
    // path name is not set.
    if (!accepted)
        return FileOutcome::refused;
    SetPathName(path, true);
    SetModifiedFlag(false);
    return FileOutcome::done;
}

CDocument::FileOutcome CDocument::WriteDocumentFile(const QString& path, const std::function<bool(CFile&)>& write)
{
    // Declared outside the try block because the lambda below and the reset after it both use it.
    std::unique_ptr<CAtomicFileWriter> writer;
    try {
        writer = std::make_unique<CAtomicFileWriter>(LocalPath(path));
    } catch (const CFileException& e) {
        ReportSaveLoadException(path, &e, true, AFX_IDP_INVALID_FILENAME);
        return FileOutcome::failed;
    }
    // The rename belongs to the write: a full disk often shows only at the
    // flush before it.
    auto writeAndCommit = [&](CFile& file) {
        // A refusal leaves before Commit, so the target file is not replaced.
        if (!write(file))
            return false;
        writer->Commit();
        return true;
    };
    bool accepted = false;
    // Commit runs inside Guarded too, so what it throws is reported as a failed save, just like an
    // error from write.
    const std::exception_ptr error = Guarded(writeAndCommit, writer->File(), &accepted);
    writer.reset(); // an uncommitted temporary goes; the old file stays
    if (error) {
        Report(*this, path, error, true, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FileOutcome::failed;
    }
    if (!accepted)
        return FileOutcome::refused;
    // Unlike ReadDocumentFile, this does not call SetPathName; a save to another path leaves the
    // document's name to the caller.
    SetModifiedFlag(false);
    return FileOutcome::done;
}
