// The image document: one bitmap image held as a DIB block, with the palette
// built from its colour table and its size in pixels.
#pragma once

#include <string>

#include <QImage>
#include <QObject>
#include <QSize>
#include <memory>
#include <vector>

#include "gui/framework/document.h"
#include "core/image/dib.h"
#include "core/image/image_scale.h"
#include "core/platform/global_memory.h"

// The logical palette of an image: its colour table's entries in order.
using CPalette = std::vector<PALETTEENTRY>;

class CZandryDoc : public CDocument {
public:
    CZandryDoc();
    ~CZandryDoc() override;

    // Null when the document holds no image.
    HGLOBAL GetDibBlock() const { return m_hDibBlock.get(); }
    // Null when there is no image or the image has no colour table.
    const CPalette* GetImagePalette() const { return m_pPalette.get(); }
    // The size of the last image PrepareImage accepted; 1 x 1 before any.
    QSize GetImageSize() const { return m_sizeImage; }
    // What the views draw for blocks that cannot be drawn from their rows
    // (DibDrawsFromRows): the image decoded once by PrepareImage. A null
    // image otherwise.
    const QImage& GetDecodedImage() const { return m_imageDecoded; }

    // The scale the image's file states (unknown when none, with why in
    // the note): a bitmap's pixels per metre, a picture's resolution, a
    // pasted block's header. PrepareImage reads it from the block.
    const CImageScale& GetFileScale() const { return m_fileScale; }
    const std::string& GetFileScaleNote() const { return m_fileScaleNote; }
    // For an image made from another (a threshold): the other's scale.
    void SetFileScale(const CImageScale& scale, const std::string& note);

    // Frees the held block and takes hDib as the image; PrepareImage next.
    void ReplaceDibBlock(HGLOBAL hDib);
    // Brings palette, size and decoded copy in line with the block, or drops
    // a block whose width or height is negative ("DIB is too large").
    void PrepareImage();

    bool OnNewDocument() override;
    bool OnOpenDocument(const QString& path) override;
    bool OnSaveDocument(const QString& path) override;

    // The document holds its file's image as it is on disk now: opened from
    // it (as itself, not imported into a new kind) or saved to it, unmodified
    // since, and the file not written since by anyone else (its size and
    // time as then). Such a file can be read for the document's pixels.
    bool ShowsFileUnchanged() const;

    // Goes with the document: a QPointer to it tells whoever keeps a pointer
    // to the document (a results table) whether it is still open.
    QObject* GetLifetime() { return &m_lifetime; }

private:
    // A picture Qt reads (PNG, TIFF, JPEG...): a document of its own holding
    // it as a 24-bit image, titled by its file.
    bool OpenPicture(const QString& path);
    static bool StartsAsBitmap(const QString& path);
    // Why the bitmap writer refuses the image (none of its own reasons).
    std::string SaveRefusalReason() const;

    CGlobalHandle m_hDibBlock;
    std::unique_ptr<CPalette> m_pPalette;
    QSize m_sizeImage{1, 1};
    QImage m_imageDecoded;
    QObject m_lifetime;
    // The file as it was read or written last (see ShowsFileUnchanged).
    void NoteFile(const QString& path);
    QString m_notedPath;
    qint64 m_notedSize = -1;
    qint64 m_notedTime = 0; // milliseconds since the epoch
    CImageScale m_fileScale;
    std::string m_fileScaleNote;
};
