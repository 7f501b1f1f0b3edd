#include "cli_load.h"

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
    if (IsIndexedBitmapFile(path)) {
        if (opts.haveThreshold || opts.darkParticles || !opts.saveBinary.empty())
            return path + ": is an indexed bitmap, measured by its colour indexes; --threshold, "
                          "--dark-particles and --save-binary apply only to other images";
        try {
            auto file = std::make_unique<CDiskFile>(path, CDiskFile::modeRead);
            std::string why;
            if (!leaveRows) {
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
        CGreyImage grey;
        std::string why;
        bool imported;
        // Qt's readers open the file by its name: its stamp before and after
        // tells whether what they read is one state of it.
        CFileStamp before, after;
        {
            std::unique_lock<std::mutex> lock;
            if (stderrLock)
                lock = std::unique_lock<std::mutex>(*stderrLock);
            CQuietStderr quiet;
            before = PathStamp(path);
            imported = ImportThroughModule(path, &grey, &why, MeasureBudget(opts));
            after = PathStamp(path);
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
