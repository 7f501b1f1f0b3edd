#include "gui/image/zandry_doc.h"

#include <QDateTime>
#include <QFileInfo>

#include <QFile>
#include <QImageReader>

#include "core/image/dib_file.h"
#include "core/image/file_scale.h"
#include "core/image/measurable_image.h"
#include "core/platform/file.h"
#include "gui/framework/message_box.h"
#include "gui/framework/refusal_text.h"
#include "gui/framework/wait_cursor.h"
#include "gui/image/colour_block.h"
#include "gui/image/dib_image.h"
#include "gui/image/pixel_limit.h"
#include "import/image_import.h"

namespace {

// The image subsystem's messages: no owner, the default caption, an
// information icon and OK.
void ShowImageMessage(const char* text)
{
    ShowMessageBox(nullptr, QString::fromLatin1(text), QString(), MB_OK | MB_ICONINFORMATION);
}

// The same message, followed by the file and the reader's reason.
void ShowImageRefusal(const char* text, const QString& path, const std::string& why)
{
    ShowMessageBox(nullptr, RefusalText(QString::fromLatin1(text), path, why), QString(), MB_OK | MB_ICONINFORMATION);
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
    m_fileScale = DibFileScale(m_hDibBlock.get(), &m_fileScaleNote);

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
    // Before the kind is looked at: that look would open it.
    if (!CheckRegularFile(path))
        return false;
    // A bitmap of any depth opens as itself; any other picture as what Qt reads.
    if (!IsIndexedBitmapFile(QFile::encodeName(path).toStdString()) && !StartsAsBitmap(path))
        return OpenPicture(path);
    const CPixelBudget budget = DesktopPixelBudget();
    std::string why;
    const FileOutcome outcome = ReadDocumentFile(path, [this, &budget, &why](CFile& file) {
        try {
            CMeasurableImage image = ReadMeasurableBitmap(file, budget);
            why = image.why;
            ReplaceDibBlock(image.dib.release());
        } catch (...) {
            ReplaceDibBlock(nullptr);
            throw;
        }
        PrepareImage();
        return static_cast<bool>(m_hDibBlock);
    });
    if (outcome == FileOutcome::refused)
        ShowImageRefusal("Couldn't load DIB", path, why);
    if (outcome == FileOutcome::done)
        NoteFile(path);
    return outcome == FileOutcome::done;
}

void CZandryDoc::NoteFile(const QString& path)
{
    const QFileInfo info(path);
    m_notedPath = info.absoluteFilePath();
    m_notedSize = info.size();
    m_notedTime = info.lastModified().toMSecsSinceEpoch();
}

bool CZandryDoc::ShowsFileUnchanged() const
{
    const QString path = GetPathName();
    if (path.isEmpty() || IsModified() || m_bPathIsSource)
        return false;
    const QFileInfo info(path);
    return info.isFile() && info.absoluteFilePath() == m_notedPath && info.size() == m_notedSize &&
           info.lastModified().toMSecsSinceEpoch() == m_notedTime;
}

bool CZandryDoc::OpenPicture(const QString& path)
{
    QImageReader reader(path);
    const QSize size = reader.size();
    if (size.isValid()) {
        // Held at once: the picture as read (up to 4 bytes a pixel), its
        // 24-bit block and the copy the views draw (4).
        constexpr unsigned kBytesPerPixel = 11;
        const std::string over = PixelBudgetWhyNot(DesktopPixelBudget(), uint64_t(size.width()),
                                                   uint64_t(size.height()), kBytesPerPixel);
        if (!over.empty()) {
            ShowImageRefusal("Couldn't load DIB", path, over);
            return false;
        }
    }
    QImage picture;
    {
        CWaitCursor wait;
        picture = reader.read();
    }
    if (picture.isNull()) {
        ShowImageRefusal("Couldn't load DIB", path, reader.errorString().toStdString());
        return false;
    }
    QString why;
    HGLOBAL hDib = DibOfColourImage(picture, &why);
    if (!hDib) {
        ShowImageRefusal("Couldn't load DIB", path, why.toStdString());
        return false;
    }
    DeleteContents();
    ReplaceDibBlock(hDib);
    PrepareImage();
    // The block's header holds Qt's default where the file stated nothing.
    int32_t dpmX = 0, dpmY = 0;
    StatedDotsPerMetre(picture, &dpmX, &dpmY);
    m_fileScale = ScaleFromDotsPerMetre(dpmX, dpmY, &m_fileScaleNote);
    // Titled by its file and in the recent files; saved only as a bitmap.
    m_bPathIsSource = true;
    SetModifiedFlag(false);
    return true;
}

void CZandryDoc::SetFileScale(const CImageScale& scale, const std::string& note)
{
    m_fileScale = scale;
    m_fileScaleNote = note;
}

bool CZandryDoc::StartsAsBitmap(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(2) == QByteArrayLiteral("BM");
}

std::string CZandryDoc::SaveRefusalReason() const
{
    if (!m_hDibBlock)
        return "there is no image to save";
    CGlobalLock lock(m_hDibBlock.get());
    if (lock.get() && lock.size() >= 4 && !DibIsInfoHeader(lock.get()))
        return "the image has an old core header, which bitmaps are not written with";
    return std::string();
}

bool CZandryDoc::OnSaveDocument(const QString& path)
{
    const FileOutcome outcome =
        WriteDocumentFile(path, [this](CFile& file) { return DibWriteFile(m_hDibBlock.get(), file); });
    // A refused save keeps the document modified: the image (a pasted one,
    // say) is not on disk.
    if (outcome == FileOutcome::refused)
        ShowImageRefusal("Couldn't save DIB", path, SaveRefusalReason());
    if (outcome == FileOutcome::done)
        NoteFile(path);
    return outcome == FileOutcome::done;
}
