#include "gui/image/zandry_doc.h"

#include <optional>

#include "gui/framework/command_ids.h"
#include "gui/framework/message_box.h"
#include "gui/framework/native_path.h"
#include "gui/framework/wait_cursor.h"
#include "core/image/dib_file.h"
#include "gui/image/dib_image.h"
#include "core/platform/file.h"

namespace {

// The image subsystem's messages: no owner, the default caption, an
// information icon and OK.
void ShowImageMessage(const char* text)
{
    ShowMessageBox(nullptr, QString::fromLatin1(text), QString(), MB_OK | MB_ICONINFORMATION);
}

} // namespace

CZandryDoc::CZandryDoc() = default;

CZandryDoc::~CZandryDoc() = default;

void CZandryDoc::ReplaceDibBlock(HGLOBAL hDib)
{
    if (hDib != m_hDibBlock.get())
        m_hDibBlock.reset(hDib);
    m_imageDecoded = QImage();
}

void CZandryDoc::PrepareImage()
{
    m_pPalette.reset();
    m_imageDecoded = QImage();
    if (!m_hDibBlock)
        return;

    bool refused = false;
    QSize size;
    {
        CGlobalLock lock(m_hDibBlock.get());
        const uint8_t* p = lock.get();
        // Every block arrives validated; one too short for its own header is
        // refused all the same rather than read past its end.
        const size_t bytes = lock.size();
        const bool fits = p && bytes >= 4 && bytes >= (DibIsInfoHeader(p) ? kInfoHeaderSize : kCoreHeaderSize);
        if (!fits || DibPixelWidth(p) < 0 || DibPixelHeight(p) < 0)
            refused = true;
        else
            size = QSize(DibPixelWidth(p), DibPixelHeight(p));
    }
    if (refused) {
        m_hDibBlock.reset();
        ShowImageMessage("DIB is too large");
        return;
    }
    m_sizeImage = size;

    std::vector<PALETTEENTRY> entries = DibMakePalette(m_hDibBlock.get());
    if (!entries.empty())
        m_pPalette = std::make_unique<CPalette>(std::move(entries));
    if (!DibDrawsFromRows(m_hDibBlock.get()))
        m_imageDecoded = DibDecodeImage(m_hDibBlock.get());
}

bool CZandryDoc::OnNewDocument()
{
    // A new image document is empty until something is pasted into it.
    return CDocument::OnNewDocument();
}

bool CZandryDoc::OnOpenDocument(const QString& path)
{
    std::unique_ptr<CDiskFile> file;
    try {
        file = std::make_unique<CDiskFile>(NativePath(path), CDiskFile::modeRead);
    } catch (const CFileException& e) {
        ReportSaveLoadException(path, &e, false, AFX_IDP_FAILED_TO_OPEN_DOC);
        return false;
    }

    DeleteContents();
    std::optional<CFileException> readError;
    {
        CWaitCursor wait;
        try {
            ReplaceDibBlock(DibReadFile(*file));
        } catch (const CFileException& e) {
            readError = e;
        }
        if (!readError)
            PrepareImage();
    }
    if (readError) {
        file.reset();
        ReplaceDibBlock(nullptr);
        ReportSaveLoadException(path, &*readError, false, AFX_IDP_FAILED_TO_OPEN_DOC);
        return false;
    }

    if (!m_hDibBlock) {
        ShowImageMessage("Couldn't load DIB");
        return false;
    }
    SetPathName(path, true);
    SetModifiedFlag(false);
    return true;
}

bool CZandryDoc::OnSaveDocument(const QString& path)
{
    // The old file stays until a complete new one is written beside it and
    // renamed over it; a refused or failed save leaves it as it was.
    std::unique_ptr<CAtomicFileWriter> writer;
    try {
        writer = std::make_unique<CAtomicFileWriter>(NativePath(path));
    } catch (const CFileException& e) {
        ReportSaveLoadException(path, &e, true, AFX_IDP_INVALID_FILENAME);
        return false;
    }

    bool ok = false;
    try {
        CWaitCursor wait;
        ok = DibWriteFile(m_hDibBlock.get(), writer->File());
        if (ok)
            writer->Commit();
    } catch (const CFileException& e) {
        writer.reset();
        ReportSaveLoadException(path, &e, true, AFX_IDP_FAILED_TO_SAVE_DOC);
        return false;
    }
    writer.reset();

    if (!ok) {
        // Kept modified: the image (a pasted one, say) is not on disk.
        ShowImageMessage("Couldn't save DIB");
        return false;
    }
    SetModifiedFlag(false);
    return true;
}
