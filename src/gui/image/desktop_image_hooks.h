// What the desktop supplies to the core's image loading: Qt's readers, under
// the wait cursor, and the "Threshold" dialog for the level.
#pragma once

#include "core/image/measurable_image.h"

class CDesktopImageHooks : public CImageLoadHooks {
public:
    bool ImportFile(const std::string& path, CGreyImage* pGrey, std::string* pWhy,
                    const CPixelBudget& budget) override;
    bool ImportBytes(const std::vector<uint8_t>& bytes, CGreyImage* pGrey, std::string* pWhy,
                     const CPixelBudget& budget) override;
    // The dialog over the main window; false, with nothing said, when the
    // user cancels it.
    bool ChooseThreshold(const CGreyImage& grey, CThresholdChoice* pChoice, std::string* pWhy) override;
};
