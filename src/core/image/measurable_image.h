// From a file to the block the analysis measures: an indexed bitmap by its
// colour indexes, any other image through a threshold (particle 255 on 0),
// and the core's verdict on what can be measured. The front end supplies
// what the core does not do itself: reading images other than bitmaps (Qt's
// readers live outside the core) and choosing their threshold (options, or
// a dialog).
//
//   CMyHooks hooks;  // a CImageLoadHooks
//   CMeasurableImage image = OpenMeasurableImage(path, budget, hooks);
//   if (image.fault != ImageLoadFault::none) ... image.why ...
//   else if (!image.verdict.empty()) ... cannot be measured ...
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/image/dib_file.h"
#include "core/image/grey_threshold.h"
#include "core/image/image_scale.h"
#include "core/image/pixel_budget.h"
#include "core/platform/file.h"
#include "core/platform/global_memory.h"

// How an image without colour indexes becomes two-valued.
struct CThresholdChoice {
    uint32_t level = 0;
    bool darkParticles = false; // the pixels at or below the level are the particle's
    bool automatic = false;     // the level is Otsu's
};

class CImageLoadHooks {
public:
    virtual ~CImageLoadHooks() = default;
    // The named file, open for reading; throws CFileException.
    virtual std::unique_ptr<CDiskFile> OpenFile(const std::string& path);
    // Before an indexed bitmap is read: empty to read it, else why not.
    virtual std::string RefuseIndexedBitmap() { return std::string(); }
    // Any other image, by its name or from the bytes of a stream; false with
    // one line in *pWhy.
    virtual bool ImportFile(const std::string& path, CGreyImage* pGrey, std::string* pWhy,
                            const CPixelBudget& budget) = 0;
    virtual bool ImportBytes(const std::vector<uint8_t>& bytes, CGreyImage* pGrey, std::string* pWhy,
                             const CPixelBudget& budget) = 0;
    // The threshold for the grey levels read; false when there is none, with
    // the reason in *pWhy (left empty when the user cancelled).
    virtual bool ChooseThreshold(const CGreyImage& grey, CThresholdChoice* pChoice, std::string* pWhy) = 0;
};

enum class ImageLoadFault {
    none,
    unreadable,     // the file could not be opened or read; why: the file error
    streamTooLong,  // a stream longer than any image within the budget
    indexedRefused, // the hooks refused an indexed bitmap; why: their reason
    bitmapRefused,  // the bitmap reader's refusal; why: its reason
    fileChanged,    // the file changed or was cut while it was read
    importRefused,  // the hooks' readers failed; why: their reason
    noThreshold,    // the hooks chose no threshold; why: their reason, empty for a cancel
    outOfMemory,    // no memory for the two-valued image
};

struct CMeasurableImage {
    CGlobalHandle dib;
    // With rows left to read (see OpenMeasurableImage): the open file, and
    // where they lie.
    std::unique_ptr<CDiskFile> file;
    DIBPENDINGROWS pending;
    // An image without colour indexes, made two-valued by the choice.
    bool thresholded = false;
    uint32_t level = 0;
    uint32_t maxValue = 255;
    bool darkParticles = false;
    bool automatic = false;
    // The scale the file states (core/image/file_scale.h); when unknown,
    // scaleNote says why.
    CImageScale scale;
    std::string scaleNote;

    ImageLoadFault fault = ImageLoadFault::none;
    std::string why;
    // With a block: empty when it can be measured, else why not
    // (DibWhyNotIndexed).
    std::string verdict;
};

// The file is opened once and its kind told from its first bytes; a stream
// (a pipe, a device) is read whole first, as it gives its bytes only once.
// With `leaveRows`, the rows of an 8-bit uncompressed bottom-up bitmap (the
// common case, which is measured as it is stored) are left for the caller
// to read (image.pending.rows > 0), in pieces at the same time if it likes;
// every check has been made, and DibReadPendingRows on image.file can only
// still find the file cut short or failing. Such a bitmap laid out as the
// block itself is mapped instead, with nothing left to read; ask
// GlobalFileChanged after measuring it.
CMeasurableImage OpenMeasurableImage(const std::string& path, const CPixelBudget& budget, CImageLoadHooks& hooks,
                                     bool leaveRows = false);

// The steps of OpenMeasurableImage, for a front end that opens the file in
// its own way. An indexed bitmap from an open file (at its start); errors of
// the file pass on as CFileException.
CMeasurableImage ReadMeasurableBitmap(CFile& file, const CPixelBudget& budget);
// Any other image: read by the hooks (by name, or from `pBytes` when given),
// thresholded as they choose.
CMeasurableImage ImportMeasurableImage(const std::string& path, const std::vector<uint8_t>* pBytes,
                                       const CPixelBudget& budget, CImageLoadHooks& hooks);
