// An import module from another build: either of another version, or from
// before modules had one (STALE_WITHOUT_VERSION). Its reader must never run.
#include <cstdint>
#include <cstdlib>

#ifndef STALE_WITHOUT_VERSION
extern "C" __attribute__((visibility("default"))) uint32_t ZandryImportVersion() { return 999; }
#endif

extern "C" __attribute__((visibility("default"))) bool ZandryImportGreyImage() { std::abort(); }
extern "C" __attribute__((visibility("default"))) bool ZandryImportGreyImageBytes() { std::abort(); }
extern "C" __attribute__((visibility("default"))) uint64_t ZandryImportDeclaredPixels() { std::abort(); }
