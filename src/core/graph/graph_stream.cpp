/*
 * Turns a measurement record into its byte stream and back. The size, the writer and the reader
 * each work out the layout from the two counts and from the flags listed in kMeasuringMethods, so
 * a change to the layout has to be made in all three. The writer pads or cuts its arrays to fit
 * the counts. The reader decodes into locals first and changes the caller's record only once
 * nothing can be refused any more.
 */
#include "core/graph/graph_stream.h"

#include <cstring>
#include <vector>

#include "core/graph/line_ends_block.h"
#include "core/graph/method_table.h"

namespace {

// Shifts fix the byte order whatever the host's: 0x12345678 goes out as 78 56 34 12.
void PutU32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

uint32_t GetU32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Copies the bit pattern, since a cast would convert the value: 1.0f gives 0x3F800000, not 1.
uint32_t FloatBits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

float BitsFloat(uint32_t u)
{
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

// A negative count stands for an empty array, so that the size and the arrays written agree.
uint32_t Count(int32_t n)
{
    return n > 0 ? uint32_t(n) : 0;
}

// A flag adds one whatever its nonzero value, which matches how the writer and the reader pick the
// arrays.
int SetFlags(const GRAPHDATA& d)
{
    int n = 0;
    for (const MeasuringMethod& m : kMeasuringMethods)
        n += d.*m.flag != 0;
    return n;
}

// Writes exactly `count` floats, zero beyond what the array holds.
void WriteFloats(CFile& sink, const std::optional<std::vector<float>>& arr, uint32_t count)
{
    // Three values with a count of 5 give 20 bytes, the last 8 of them zero; a longer array is cut
    // at the count.
    std::vector<uint8_t> bytes(size_t(count) * 4, 0);
    const size_t have = arr ? std::min<size_t>(arr->size(), count) : 0;
    for (size_t i = 0; i < have; ++i)
        PutU32(&bytes[i * 4], FloatBits((*arr)[i]));
    sink.Write(bytes.data(), bytes.size());
}

// A short read is a failure. The buffer is resized on each call, so one vector can serve a whole
// stream.
bool ReadExactly(CFile& source, std::vector<uint8_t>& bytes, size_t n)
{
    bytes.resize(n);
    return source.Read(bytes.data(), n) == n;
}

std::vector<float> DecodeFloats(const std::vector<uint8_t>& bytes)
{
    std::vector<float> out(bytes.size() / 4);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = BitsFloat(GetU32(&bytes[i * 4]));
    return out;
}

bool Refuse(std::string* pWhy, const char* why)
{
    if (pWhy)
        *pWhy = why;
    return false;
}

} // namespace

uint32_t GraphStreamSize(const GRAPHDATA& data)
{
    // The 1 is the step array itself: 10 points, 5 steps and two set flags give 74 + 80 + 60 = 214
    // bytes, or 294 with lines.
    return kGraphHeaderBytes + 8 * Count(data.nContourPts) + 4 * Count(data.nSteps) * uint32_t(1 + SetFlags(data)) +
           (GraphHasLines(data) ? kLineEndsBlockBytes : 0);
}

void GraphStreamWrite(const GRAPHDATA& data, CFile& sink)
{
    uint8_t header[kGraphHeaderBytes];
    // The reader picks these words by index, so their order is fixed; they fill bytes 0 to 71.
    const uint32_t words[18] = {
        uint32_t(data.bHybrid),      uint32_t(data.bBoxCount),     uint32_t(data.bMass),
        uint32_t(data.nContourPts),  uint32_t(data.nWidth),        uint32_t(data.nHeight),
        uint32_t(data.lPerimeter),   uint32_t(data.lParticlePts),  FloatBits(data.fMinStep),
        FloatBits(data.fMaxStep),    uint32_t(data.nSteps),        uint32_t(data.nFeret),
        uint32_t(data.nLines[0]),    uint32_t(data.nLines[1]),     uint32_t(data.nLines[2]),
        uint32_t(data.nLines[3]),    uint32_t(data.xLine1From[0]), uint32_t(data.xLine1From[1]),
    };
    for (int i = 0; i < 18; ++i)
        PutU32(header + 4 * i, words[i]);
    // The header ends after the low half of xLine1From[2]; files have always had it so.
    const uint32_t third = uint32_t(data.xLine1From[2]);
    // For 70000, which is 0x00011170, the bytes 70 11 are stored; by themselves they read as 4464.
    header[72] = uint8_t(third);
    header[73] = uint8_t(third >> 8);
    sink.Write(header, sizeof header);

    const uint32_t points = Count(data.nContourPts);
    std::vector<uint8_t> contour(size_t(points) * 8, 0);
    const size_t have = data.pContour ? std::min<size_t>(data.pContour->size(), points) : 0;
    for (size_t i = 0; i < have; ++i) {
        PutU32(&contour[i * 8], uint32_t((*data.pContour)[i].x));
        PutU32(&contour[i * 8 + 4], uint32_t((*data.pContour)[i].y));
    }
    sink.Write(contour.data(), contour.size());

    const uint32_t steps = Count(data.nSteps);
    WriteFloats(sink, data.pSteps, steps);
    // The flag alone decides: a set flag without values still writes a zero for each step, because
    // the reader expects an array there.
    for (const MeasuringMethod& m : kMeasuringMethods)
        if (data.*m.flag)
            WriteFloats(sink, data.*m.values, steps);
    // Only a record with lines gets the block, so every other stream stays
    // exactly as files have always been.
    if (GraphHasLines(data)) {
        uint8_t block[kLineEndsBlockBytes];
        EncodeLineEndsBlock(data, block);
        sink.Write(block, sizeof block);
    }
}

bool GraphStreamRead(GRAPHDATA* pData, CFile& source, std::string* pWhy)
{
    const uint64_t length = source.GetLength();
    const uint64_t position = source.GetPosition();
    // Counted from the current position, so a stream may start part-way into the source. The
    // comparison keeps the unsigned subtraction from wrapping.
    const uint64_t remaining = length > position ? length - position : 0;
    if (remaining < kGraphHeaderBytes)
        return Refuse(pWhy, "the graph data is shorter than its header");

    std::vector<uint8_t> header;
    if (!ReadExactly(source, header, kGraphHeaderBytes))
        return Refuse(pWhy, "the graph data is shorter than its header");
    int32_t w[18];
    for (int i = 0; i < 18; ++i)
        w[i] = int32_t(GetU32(&header[4 * i]));
    const int32_t nContourPts = w[3];
    const int32_t nSteps = w[10];
    if (nContourPts < 0 || nSteps < 0)
        return Refuse(pWhy, "the graph data has a negative count");
    // The method flags are the header's first words; their arrays follow.
    GRAPHDATA methods{};
    // A scratch record lets the table's member pointers work on flags and arrays while *pData is
    // still untouched.
    methods.bHybrid = w[0];
    methods.bBoxCount = w[1];
    methods.bMass = w[2];
    // Checked against the bytes present before anything is allocated.
    const uint64_t need = 8 * uint64_t(nContourPts) + 4 * uint64_t(nSteps) * uint64_t(1 + SetFlags(methods));
    if (need > remaining - kGraphHeaderBytes)
        return Refuse(pWhy, "the graph data is shorter than its counts call for");

    std::vector<uint8_t> bytes;
    if (!ReadExactly(source, bytes, size_t(nContourPts) * 8))
        return Refuse(pWhy, "the graph data is cut short");
    std::vector<CONTOURPOINT> contour(static_cast<size_t>(nContourPts));
    for (size_t i = 0; i < contour.size(); ++i)
        contour[i] = CONTOURPOINT{int32_t(GetU32(&bytes[i * 8])), int32_t(GetU32(&bytes[i * 8 + 4]))};

    if (!ReadExactly(source, bytes, size_t(nSteps) * 4))
        return Refuse(pWhy, "the graph data is cut short");
    std::vector<float> steps = DecodeFloats(bytes);
    // Goes over the table in the writer's order, since nothing in the stream labels one array from
    // the next.
    for (const MeasuringMethod& m : kMeasuringMethods) {
        if (!(methods.*m.flag))
            continue;
        if (!ReadExactly(source, bytes, size_t(nSteps) * 4))
            return Refuse(pWhy, "the graph data is cut short");
        methods.*m.values = DecodeFloats(bytes);
    }

    // The line-ends block, when one follows whole and sound; anything else
    // after the arrays is not ours and is left unread.
    int32_t ends[16];
    bool bEnds = false;
    const uint64_t after = source.GetPosition();
    // A block that is missing or fails its checks only leaves bEnds false; the arrays already read
    // still make a valid record.
    if (length > after && length - after >= kLineEndsBlockBytes &&
        ReadExactly(source, bytes, kLineEndsBlockBytes))
        bEnds = DecodeLineEndsBlock(bytes.data(), ends);

    // The last refusal and the last file access lie behind, so the record is replaced from here on
    // without a way to stop half done.
    GraphDataFree(pData);
    for (const MeasuringMethod& m : kMeasuringMethods)
        pData->*m.flag = methods.*m.flag;
    pData->nContourPts = w[3];
    pData->nWidth = w[4];
    pData->nHeight = w[5];
    pData->lPerimeter = w[6];
    pData->lParticlePts = w[7];
    pData->fMinStep = BitsFloat(uint32_t(w[8]));
    pData->fMaxStep = BitsFloat(uint32_t(w[9]));
    pData->nSteps = w[10];
    pData->nFeret = w[11];
    for (int i = 0; i < 4; ++i)
        pData->nLines[i] = w[12 + i];
    pData->xLine1From[0] = w[16];
    pData->xLine1From[1] = w[17];
    const uint32_t low = uint32_t(header[72]) | (uint32_t(header[73]) << 8);
    // Joins the record's old high half to the stored low half: 0x00011170 with a stored 0x2222
    // becomes 0x00012222.
    pData->xLine1From[2] = int32_t((uint32_t(pData->xLine1From[2]) & 0xFFFF0000u) | low);
    // Comes after the header's ends, so that the block's full 32-bit values win where both carry
    // one.
    if (bEnds)
        SetLineEnds(pData, ends);
    pData->pContour = std::move(contour);
    pData->pSteps = std::move(steps);
    for (const MeasuringMethod& m : kMeasuringMethods)
        pData->*m.values = std::move(methods.*m.values);
    return true;
}
