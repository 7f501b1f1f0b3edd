// Whatever the bitmap reader accepts, the writer writes (unless it is one the
// writer says it refuses: a core header, an empty image, a top-down one) and
// the reader accepts again, with the same bytes written the second time.
#include <cstdint>

#include "core/image/dib.h"
#include "core/image/dib_file.h"
#include "core/platform/file.h"
#include "fuzz_input.h"

namespace {
bool WriterRefuses(HGLOBAL dib)
{
    CGlobalLock lock(dib);
    const uint8_t* p = lock.get();
    return lock.size() < kInfoHeaderSize || !DibIsInfoHeader(p) || DibPixelWidth(p) < 0 || DibPixelHeight(p) < 0;
}

std::vector<uint8_t> Written(HGLOBAL dib)
{
    CMemFile out;
    FUZZ_REQUIRE(DibWriteFile(dib, out));
    return out.TakeData();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CMemFile file(std::vector<uint8_t>(data, data + size));
    CGlobalHandle first;
    try {
        first.reset(DibReadFile(file));
    } catch (const CFileException&) {
        return 0;
    }
    if (!first || WriterRefuses(first.get()))
        return 0;
    const std::vector<uint8_t> bytes = Written(first.get());
    CMemFile again(bytes);
    std::string why;
    CGlobalHandle second(DibReadFile(again, &why));
    FUZZ_REQUIRE(second);
    FUZZ_REQUIRE(Written(second.get()) == bytes);
    return 0;
}
