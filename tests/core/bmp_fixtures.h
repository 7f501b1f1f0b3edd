// Hand-made bitmap files for the reader and command-line tests.
#pragma once

#include <cstdint>
#include <vector>

#include "core/image/dib.h"
#include "core/image/dib_file.h"

// File header, a header of `headerSize` bytes (12 core, 40/108/124 info), a
// colour table of `tableBytes` and `pixelBytes` of patterned pixel data.
inline std::vector<uint8_t> MakeBitmapFile(uint32_t headerSize, int32_t w, int32_t h, uint16_t bits,
                                           uint32_t compression, uint32_t clrUsed, size_t tableBytes,
                                           size_t pixelBytes)
{
    std::vector<uint8_t> f(14 + headerSize + tableBytes + pixelBytes, 0);
    DibWriteU16(&f[0], kBitmapFileType);
    DibWriteU32(&f[2], uint32_t(f.size()));
    DibWriteU32(&f[10], uint32_t(14 + headerSize + tableBytes));
    uint8_t* p = &f[14];
    DibWriteU32(p, headerSize);
    if (headerSize == 12) {
        DibWriteU16(p + 4, uint16_t(w));
        DibWriteU16(p + 6, uint16_t(h));
        DibWriteU16(p + 8, 1);
        DibWriteU16(p + 10, bits);
    } else {
        DibWriteU32(p + 4, uint32_t(w));
        DibWriteU32(p + 8, uint32_t(h));
        DibWriteU16(p + 12, 1);
        DibWriteU16(p + 14, bits);
        DibWriteU32(p + 16, compression);
        DibWriteU32(p + 20, uint32_t(pixelBytes));
        DibWriteU32(p + 32, clrUsed);
    }
    for (size_t i = 14 + headerSize; i < f.size(); ++i)
        f[i] = uint8_t(i * 13 + 1);
    return f;
}
