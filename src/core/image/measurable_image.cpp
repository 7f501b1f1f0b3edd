#include "core/image/measurable_image.h"

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

#include "core/image/dib.h"
#include "core/image/dib_indexes.h"
#include "core/image/file_scale.h"

namespace {

CMeasurableImage Failed(ImageLoadFault fault, std::string why = std::string())
{
    CMeasurableImage image;
    image.fault = fault;
    image.why = std::move(why);
    return image;
}

// A bitmap reader's refusal; a file that changed under it is told apart.
CMeasurableImage Refused(const std::string& why)
{
    return why == kFileChangedWhileRead ? Failed(ImageLoadFault::fileChanged, why)
                                        : Failed(ImageLoadFault::bitmapRefused, why);
}

// A bitmap's scale, from its header.
void ReadScale(CMeasurableImage* pImage)
{
    pImage->scale = DibFileScale(pImage->dib.get(), &pImage->scaleNote);
}

// The block as read, with the core's verdict on it.
CMeasurableImage Judged(CMeasurableImage image)
{
    if (image.fault == ImageLoadFault::none && image.dib)
        image.verdict = DibWhyNotIndexed(image.dib.get());
    return image;
}

// No bitmap within the budget is longer than this (its rows at one byte a
// pixel, twice that for RLE8 data of runs of one, and its headers), and no
// other image worth reading whole.
uint64_t StreamLimit(uint64_t maxPixels)
{
    return 2 * std::min<uint64_t>(maxPixels, uint64_t(1) << 40) + (uint64_t(1) << 20);
}

// The whole stream, or false when it is longer than `limit`.
bool ReadStream(CFile& file, uint64_t limit, std::vector<uint8_t>* pBytes)
{
    std::vector<uint8_t>& bytes = *pBytes;
    size_t used = 0;
    for (;;) {
        if (used == bytes.size())
            bytes.resize(std::max<size_t>(65536, bytes.size() * 2));
        const size_t got = file.Read(bytes.data() + used, bytes.size() - used);
        used += got;
        if (used > limit)
            return false;
        if (got == 0)
            break;
    }
    bytes.resize(used);
    return true;
}

CFileStamp PathStamp(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    const CFileStamp stamp = FileStampOf(fd);
    if (fd >= 0)
        ::close(fd);
    return stamp;
}

// A disk file's bitmap with its 8-bit uncompressed rows left unread when it
// has them; others are read here, as DibReadFile does.
CMeasurableImage ReadBitmapLeavingRows(std::unique_ptr<CDiskFile> file, const CPixelBudget& budget)
{
    CMeasurableImage image;
    DIBPENDINGROWS pending;
    std::string why;
    image.dib.reset(DibReadFileHead(*file, &pending, &why, true, budget));
    if (!image.dib)
        return Refused(why);
    if (pending.rows > 0) {
        if (DibIsAnalysable(image.dib.get()) && DibWhyNotIndexed(image.dib.get()).empty()) {
            image.file = std::move(file);
            image.pending = pending;
            ReadScale(&image);
            return image;
        }
        CGlobalLock lock(image.dib.get());
        if (!lock)
            return Failed(ImageLoadFault::bitmapRefused, "out of memory");
        if (!DibReadPendingRows(*file, pending, lock.get(), 0, pending.rows))
            return Failed(ImageLoadFault::bitmapRefused, "the file is cut short");
        if (file->Stamp() != pending.stamp)
            return Failed(ImageLoadFault::fileChanged, kFileChangedWhileRead);
    }
    ReadScale(&image);
    return Judged(std::move(image));
}

} // namespace

std::unique_ptr<CDiskFile> CImageLoadHooks::OpenFile(const std::string& path)
{
    return std::make_unique<CDiskFile>(path, CDiskFile::modeRead);
}

CMeasurableImage ReadMeasurableBitmap(CFile& file, const CPixelBudget& budget)
{
    CMeasurableImage image;
    std::string why;
    image.dib.reset(DibReadFile(file, &why, budget));
    if (!image.dib)
        return Refused(why);
    ReadScale(&image);
    return Judged(std::move(image));
}

CMeasurableImage ImportMeasurableImage(const std::string& path, const std::vector<uint8_t>* pBytes,
                                       const CPixelBudget& budget, CImageLoadHooks& hooks)
{
    CGreyImage grey;
    std::string why;
    bool imported;
    // The readers open a file by its name: its stamp before and after tells
    // whether what they read is one state of it. A stream's bytes are
    // already here.
    CFileStamp before, after;
    if (pBytes) {
        imported = hooks.ImportBytes(*pBytes, &grey, &why, budget);
    } else {
        before = PathStamp(path);
        imported = hooks.ImportFile(path, &grey, &why, budget);
        after = PathStamp(path);
    }
    if (before != after)
        return Failed(ImageLoadFault::fileChanged, kFileChangedWhileRead);
    if (!imported)
        return Failed(ImageLoadFault::importRefused, why);

    CThresholdChoice choice;
    if (!hooks.ChooseThreshold(grey, &choice, &why))
        return Failed(ImageLoadFault::noThreshold, why);
    CMeasurableImage image;
    image.thresholded = true;
    image.maxValue = grey.maxValue;
    image.level = choice.level;
    image.darkParticles = choice.darkParticles;
    image.automatic = choice.automatic;
    image.scale = ScaleFromDotsPerMetre(grey.dotsPerMetreX, grey.dotsPerMetreY, &image.scaleNote);
    image.dib.reset(DibFromThreshold(grey, choice.level, choice.darkParticles));
    if (!image.dib)
        return Failed(ImageLoadFault::outOfMemory);
    return Judged(std::move(image));
}

CMeasurableImage OpenMeasurableImage(const std::string& path, const CPixelBudget& budget, CImageLoadHooks& hooks,
                                     bool leaveRows)
{
    // The file is opened once and its kind told from the bytes read first:
    // a pipe gives its bytes only once.
    std::unique_ptr<CDiskFile> file;
    std::vector<uint8_t> stream; // a pipe or a device, read whole
    uint8_t head[kBitmapSniffBytes] = {};
    size_t got = 0;
    try {
        file = hooks.OpenFile(path);
        if (file->IsRegular()) {
            got = file->ReadAt(0, head, sizeof head);
        } else {
            if (!ReadStream(*file, StreamLimit(budget.maxPixels), &stream))
                return Failed(ImageLoadFault::streamTooLong);
            got = std::min(stream.size(), sizeof head);
            std::copy_n(stream.begin(), got, head);
        }
    } catch (const CFileException& e) {
        return Failed(ImageLoadFault::unreadable, e.what());
    }
    const bool bStream = !file->IsRegular();
    if (!IsIndexedBitmapHead(head, got, path)) {
        file.reset();
        return ImportMeasurableImage(path, bStream ? &stream : nullptr, budget, hooks);
    }
    const std::string refusal = hooks.RefuseIndexedBitmap();
    if (!refusal.empty())
        return Failed(ImageLoadFault::indexedRefused, refusal);
    try {
        if (bStream) {
            CMemFile bytes(std::move(stream));
            return ReadMeasurableBitmap(bytes, budget);
        }
        if (!leaveRows)
            return ReadMeasurableBitmap(*file, budget);
        return ReadBitmapLeavingRows(std::move(file), budget);
    } catch (const CFileException& e) {
        return Failed(ImageLoadFault::unreadable, e.what());
    }
}
