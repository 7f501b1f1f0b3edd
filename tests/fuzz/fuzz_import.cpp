// The import of images other than bitmaps (Qt's readers) on any bytes,
// under a small pixel budget: whatever is accepted fits the budget and its
// grey levels its scale; a refusal says why. Run with a memory limit
// (-rss_limit_mb=512 -malloc_limit_mb=256): a file that makes a reader
// take more than the budget allows is a finding.
#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "fuzz_input.h"
#include "import/image_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Read by name, as the tool and the desktop read images: a file in
    // memory under /proc/self/fd.
    const int fd = memfd_create("fuzz-import", MFD_CLOEXEC);
    if (fd < 0)
        return 0;
    if (size > 0 && write(fd, data, size) != ssize_t(size)) {
        close(fd);
        return 0;
    }
    CPixelBudget budget;
    budget.maxPixels = uint64_t(1) << 24;
    CGreyImage grey;
    std::string why;
    const bool ok = ImportGreyImage("/proc/self/fd/" + std::to_string(fd), &grey, &why, budget);
    close(fd);
    if (!ok) {
        FUZZ_REQUIRE(!why.empty());
        return 0;
    }
    FUZZ_REQUIRE(grey.width > 0 && grey.height > 0);
    FUZZ_REQUIRE(uint64_t(grey.width) * uint64_t(grey.height) <= budget.maxPixels);
    FUZZ_REQUIRE(grey.values.size() == size_t(grey.width) * size_t(grey.height));
    FUZZ_REQUIRE(grey.maxValue == 255 || grey.maxValue == 65535);
    for (uint16_t v : grey.values)
        FUZZ_REQUIRE(v <= grey.maxValue);
    return 0;
}
