/*
 * Reads an image into the form the analysis measures, under the command's options, and turns the
 * outcome into one line of text, empty on success. The core's loader does the work and calls back
 * into a hooks object for what depends on this tool: opening standard input, refusing options,
 * importing through the module and choosing the threshold. Both entry points, for a path and for
 * grey levels in memory, then go through Loaded, which words the fault, saves the two-valued image
 * if asked and passes on the verdict.
 */
#include "cli_load.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "cli_import.h"
#include "cli_quiet_stderr.h"
#include "cli_units.h"
#include "core/image/dib.h"
#include "core/image/dib_file.h"
#include "core/image/file_scale.h"
#include "core/image/grey_threshold.h"
#include "core/platform/file.h"

namespace {

// The options' threshold, standard input for "-", and Qt's readers through
// the module with their warnings kept off standard error.
class CMeasureLoadHooks : public CImageLoadHooks {
public:
    // The options are kept by reference, so they must outlive the hooks; the gate may be null.
    CMeasureLoadHooks(const CMeasureOptions& opts, CStderrGate* stderrLock)
        : m_opts(opts)
        , m_stderrLock(stderrLock)
    {
    }

    std::unique_ptr<CDiskFile> OpenFile(const std::string& path) override
    {
        if (path != "-")
            return CImageLoadHooks::OpenFile(path);
        // The file object gets a duplicate, so descriptor 0 stays open whatever becomes of the
        // copy, and close-on-exec keeps the copy out of programs started later.
        const int fd = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
        if (fd < 0)
            throw CFileException::FromErrno(errno, "standard input");
        return std::make_unique<CDiskFile>(fd, "standard input");
    }

    std::string RefuseIndexedBitmap() override
    {
        if (m_opts.haveThreshold || m_opts.darkParticles || !m_opts.saveBinary.empty())
            return "is an indexed bitmap, measured by its colour indexes; --threshold, "
                   "--dark-particles and --save-binary apply only to other images";
        return std::string();
    }

    bool ImportFile(const std::string& path, CGreyImage* pGrey, std::string* pWhy,
                    const CPixelBudget& budget) override
    {
        CQuietStderr quiet(m_stderrLock);
        return ImportThroughModule(path, pGrey, pWhy, budget);
    }

    bool ImportBytes(const std::vector<uint8_t>& bytes, CGreyImage* pGrey, std::string* pWhy,
                     const CPixelBudget& budget) override
    {
        CQuietStderr quiet(m_stderrLock);
        return ImportBytesThroughModule(bytes, pGrey, pWhy, budget);
    }

    bool ChooseThreshold(const CGreyImage& grey, CThresholdChoice* pChoice, std::string* pWhy) override
    {
        pChoice->automatic = m_opts.thresholdLevel < 0;
        pChoice->darkParticles = m_opts.darkParticles;
        // A level equal to the maximum is accepted; 300 on a scale of 0-255 is refused. A negative
        // level selects the automatic choice, and the test for it comes first so that the cast to
        // unsigned never turns it into a huge value.
        if (!pChoice->automatic && uint32_t(m_opts.thresholdLevel) > grey.maxValue) {
            *pWhy = "--threshold " + std::to_string(m_opts.thresholdLevel) + " is above the image's scale of 0-" +
                    std::to_string(grey.maxValue);
            return false;
        }
        pChoice->level = pChoice->automatic ? OtsuLevel(GreyHistogram(grey)) : uint32_t(m_opts.thresholdLevel);
        return true;
    }

private:
    const CMeasureOptions& m_opts;
    CStderrGate* m_stderrLock;
};

// Grey levels handed over whole: they stand for the stream's bytes.
class CGreyLoadHooks : public CMeasureLoadHooks {
public:
    // No gate is needed, as ImportBytes below runs no decoder.
    CGreyLoadHooks(const CMeasureOptions& opts, CGreyImage grey)
        : CMeasureLoadHooks(opts, nullptr)
        , m_grey(std::move(grey))
    {
    }

    // The levels are moved out, so a hooks object can supply them once.
    bool ImportBytes(const std::vector<uint8_t>&, CGreyImage* pGrey, std::string*, const CPixelBudget&) override
    {
        *pGrey = std::move(m_grey);
        return true;
    }

private:
    CGreyImage m_grey;
};

// The one line of a fault, as this tool has always said it.
std::string FaultText(const std::string& path, const CMeasureOptions& opts, const CMeasurableImage& image)
{
    switch (image.fault) {
    case ImageLoadFault::none:
        break;
    case ImageLoadFault::unreadable:
        return "cannot read " + image.why;
    case ImageLoadFault::streamTooLong:
        return path + ": the stream is longer than any image within --max-pixels " + std::to_string(opts.maxPixels);
    case ImageLoadFault::indexedRefused:
        return path + ": " + image.why;
    case ImageLoadFault::bitmapRefused:
        return path + ": Couldn't load DIB (" + image.why + ")";
    case ImageLoadFault::fileChanged:
        return path + ": " + kFileChangedText;
    case ImageLoadFault::importRefused:
        return path + ": " + image.why;
    case ImageLoadFault::noThreshold:
        // This text names the option at fault, so the path is not put before it.
        return image.why;
    case ImageLoadFault::outOfMemory:
        return path + ": out of memory for the two-valued image";
    }
    return std::string();
}

// The steps after the image is read: its fault, --save-binary, the verdict.
std::string Loaded(const std::string& path, const CMeasureOptions& opts, CMeasurableImage* pImage)
{
    if (pImage->fault != ImageLoadFault::none)
        return FaultText(path, opts, *pImage);
    // Saving comes before the verdict is looked at, so the two-valued image is written even when
    // it cannot be analysed. An image that was not thresholded is not saved.
    if (pImage->thresholded && !opts.saveBinary.empty()) {
        // The run's scale goes with the image, where a header can state it.
        const int32_t dpm = DotsPerMetreOfScale(ScaleOfRun(opts, pImage->scale));
        if (CGlobalLock lock(pImage->dib.get()); lock && DibIsInfoHeader(lock.get())) {
            // Bytes 24 and 28 of an info header hold the horizontal and vertical pixels per metre;
            // the shorter core header has no such fields, hence the test above.
            DibWriteU32(lock.get() + 24, uint32_t(dpm));
            DibWriteU32(lock.get() + 28, uint32_t(dpm));
        }
        try {
            CAtomicFileWriter writer(opts.saveBinary);
            DibWriteFile(pImage->dib.get(), writer.File());
            writer.Commit();
        } catch (const CFileException& e) {
            return "cannot write " + std::string(e.what());
        }
    }
    // The core's verdict on what can be measured; this tool only shows it.
    if (!pImage->verdict.empty())
        return path + ": cannot analyse: " + pImage->verdict;
    return std::string();
}

} // namespace

std::string LoadMeasurableImage(const std::string& path, const CMeasureOptions& opts, CMeasurableImage* pImage,
                                CStderrGate* stderrLock, bool leaveRows)
{
    CMeasureLoadHooks hooks(opts, stderrLock);
    *pImage = OpenMeasurableImage(path, MeasureBudget(opts), hooks, leaveRows);
    return Loaded(path, opts, pImage);
}

std::string LoadMeasurableGrey(const std::string& name, CGreyImage grey, const CMeasureOptions& opts,
                               CMeasurableImage* pImage)
{
    CGreyLoadHooks hooks(opts, std::move(grey));
    // Stays empty: the hooks ignore the bytes and hand over the grey levels instead.
    const std::vector<uint8_t> none;
    *pImage = ImportMeasurableImage(name, &none, MeasureBudget(opts), hooks);
    return Loaded(name, opts, pImage);
}
