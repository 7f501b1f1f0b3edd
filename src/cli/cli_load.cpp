#include "cli_load.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "cli_import.h"
#include "cli_quiet_stderr.h"
#include "core/image/dib.h"
#include "core/image/dib_file.h"
#include "core/image/dib_indexes.h"
#include "core/image/grey_threshold.h"
#include "core/platform/file.h"

namespace {

std::string Refused(const std::string& path, const std::string& why)
{
    if (why == kFileChangedWhileRead)
        return path + ": " + kFileChangedText;
    return path + ": Couldn't load DIB (" + why + ")";
}

// "-" is standard input.
std::unique_ptr<CDiskFile> OpenImageFile(const std::string& path)
{
    if (path != "-")
        return std::make_unique<CDiskFile>(path, CDiskFile::modeRead);
    const int fd = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        throw CFileException::FromErrno(errno, "standard input");
    return std::make_unique<CDiskFile>(fd, "standard input");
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

} // namespace

std::string LoadMeasurableImage(const std::string& path, const CMeasureOptions& opts, CLoadedImage* pImage,
                                std::mutex* stderrLock, bool leaveRows)
{
    // The file is opened once and its kind told from the bytes read first:
    // a pipe gives its bytes only once.
    std::unique_ptr<CDiskFile> file;
    std::vector<uint8_t> stream; // a pipe or a device, read whole
    uint8_t head[kBitmapSniffBytes] = {};
    size_t got = 0;
    try {
        file = OpenImageFile(path);
        if (file->IsRegular()) {
            got = file->ReadAt(0, head, sizeof head);
        } else {
            if (!ReadStream(*file, StreamLimit(opts.maxPixels), &stream))
                return path + ": the stream is longer than any image within --max-pixels " +
                       std::to_string(opts.maxPixels);
            got = std::min(stream.size(), sizeof head);
            std::copy_n(stream.begin(), got, head);
        }
    } catch (const CFileException& e) {
        return "cannot read " + std::string(e.what());
    }
    const bool bStream = !file->IsRegular();
    if (IsIndexedBitmapHead(head, got, path)) {
        if (opts.haveThreshold || opts.darkParticles || !opts.saveBinary.empty())
            return path + ": is an indexed bitmap, measured by its colour indexes; --threshold, "
                          "--dark-particles and --save-binary apply only to other images";
        try {
            std::string why;
            if (bStream) {
                CMemFile bytes(std::move(stream));
                pImage->dib.reset(DibReadFile(bytes, &why, MeasureBudget(opts)));
                if (!pImage->dib)
                    return Refused(path, why);
            } else if (!leaveRows) {
                pImage->dib.reset(DibReadFile(*file, &why, MeasureBudget(opts)));
                if (!pImage->dib)
                    return Refused(path, why);
            } else {
                DIBPENDINGROWS pending;
                pImage->dib.reset(DibReadFileHead(*file, &pending, &why, true, MeasureBudget(opts)));
                if (!pImage->dib)
                    return Refused(path, why);
                if (pending.rows > 0) {
                    if (DibIsAnalysable(pImage->dib.get()) && DibWhyNotIndexed(pImage->dib.get()).empty()) {
                        pImage->file = std::move(file);
                        pImage->pending = pending;
                        return std::string();
                    }
                    // Decoded into 8 bits first: read here, as DibReadFile does.
                    CGlobalLock lock(pImage->dib.get());
                    if (!lock)
                        return path + ": Couldn't load DIB (out of memory)";
                    if (!DibReadPendingRows(*file, pending, lock.get(), 0, pending.rows))
                        return path + ": Couldn't load DIB (the file is cut short)";
                    if (file->Stamp() != pending.stamp)
                        return path + ": " + kFileChangedText;
                }
            }
        } catch (const CFileException& e) {
            return "cannot read " + std::string(e.what());
        }
    } else {
        file.reset();
        CGreyImage grey;
        std::string why;
        bool imported;
        // Qt's readers open a file by its name: its stamp before and after
        // tells whether what they read is one state of it. A pipe's bytes
        // are already here.
        CFileStamp before, after;
        {
            std::unique_lock<std::mutex> lock;
            if (stderrLock)
                lock = std::unique_lock<std::mutex>(*stderrLock);
            CQuietStderr quiet;
            if (bStream) {
                imported = ImportBytesThroughModule(stream, &grey, &why, MeasureBudget(opts));
            } else {
                before = PathStamp(path);
                imported = ImportThroughModule(path, &grey, &why, MeasureBudget(opts));
                after = PathStamp(path);
            }
        }
        if (before != after)
            return path + ": " + kFileChangedText;
        if (!imported)
            return path + ": " + why;
        pImage->thresholded = true;
        pImage->maxValue = grey.maxValue;
        pImage->otsu = opts.thresholdLevel < 0;
        pImage->darkParticles = opts.darkParticles;
        if (!pImage->otsu && uint32_t(opts.thresholdLevel) > grey.maxValue)
            return "--threshold " + std::to_string(opts.thresholdLevel) + " is above the image's scale of 0-" +
                   std::to_string(grey.maxValue);
        pImage->level = pImage->otsu ? OtsuLevel(GreyHistogram(grey)) : uint32_t(opts.thresholdLevel);
        pImage->dib.reset(DibFromThreshold(grey, pImage->level, opts.darkParticles));
        if (!pImage->dib)
            return path + ": out of memory for the two-valued image";
        if (!opts.saveBinary.empty()) {
            try {
                CAtomicFileWriter writer(opts.saveBinary);
                DibWriteFile(pImage->dib.get(), writer.File());
                writer.Commit();
            } catch (const CFileException& e) {
                return "cannot write " + std::string(e.what());
            }
        }
    }

    // The core's verdict on what can be measured; this tool only shows it.
    const std::string why = DibWhyNotIndexed(pImage->dib.get());
    if (!why.empty())
        return path + ": cannot analyse: " + why;
    return std::string();
}
