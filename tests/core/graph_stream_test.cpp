/*
 * Checks how a graph record travels through its byte stream: a record is written to memory, the
 * bytes are examined at fixed offsets, and they are read back into a fresh or an already filled
 * record. The stream is a 74-byte header, then the contour and step arrays, then the flagged
 * method arrays, then an 80-byte block of line ends when a page has lines. Reading merges into the
 * target, so what the target held beforehand matters to the result. Refused or failing reads must
 * leave it as it was, and a damaged block costs only the block, not the record.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstring>

#include "core/graph/crc32.h"
#include "core/graph/graph_stream.h"
#include "core/graph/line_ends_block.h"
#include "core/numerics/line_fit.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Stream(const GRAPHDATA& d)
{
    CMemFile f;
    GraphStreamWrite(d, f);
    return f.TakeData();
}

// What d holds before the call counts: an initialised record stands for opening a file, a filled
// one for pasting into an existing graph. A short or inconsistent stream gives false, while an
// error of the source throws.
bool ReadInto(GRAPHDATA* d, const Bytes& bytes)
{
    CMemFile f(bytes);
    return GraphStreamRead(d, f);
}

uint32_t U32(const Bytes& b, size_t at)
{
    // Built byte by byte, lowest first, so the expected layout does not depend on the byte order
    // of the machine. There is no bounds check, so the size of the stream has to be asserted
    // before the offsets are read.
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

float F32(const Bytes& b, size_t at)
{
    uint32_t u = U32(b, at);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

// The sizes built here are relied on throughout: 2 points of 8 bytes and 3 steps of 4 bytes, with
// two flagged arrays of 3 floats, give 74 + 16 + 12 + 12 + 12 = 126 bytes. Changing a count or
// flag moves the offsets in the tests below.
GRAPHDATA Sample()
{
    GRAPHDATA d;
    GraphDataInit(&d);
    d.bHybrid = 1;
    d.bMass = 1;
    d.nContourPts = 2;
    d.nSteps = 3;
    d.nFeret = 9;
    d.fMinStep = 0.25f;
    d.pContour = std::vector<CONTOURPOINT>{{1, 2}, {3, -4}};
    d.pSteps = std::vector<float>{0.1f, 0.2f, 0.3f};
    d.pHybrid = std::vector<float>{4.f, 5.f, 6.f};
    d.pBoxes = std::vector<float>{7.f, 8.f, 9.f}; // its flag is clear: never written
    d.pMass = std::vector<float>{10.f, 11.f, 12.f};
    return d;
}

} // namespace

TEST(GraphStream, EmptyRecordIsSeventyFourZeroBytes)
{
    GRAPHDATA d;
    GraphDataInit(&d);
    const Bytes b = Stream(d);
    EXPECT_EQ(b, Bytes(74, 0));
    EXPECT_EQ(GraphStreamSize(d), 74u);
    EXPECT_FALSE(GraphHoldsMeasurement(d));

    // An initialised record has no arrays, but one read from a stream has a contour and steps even
    // when both are empty. That presence alone makes it hold a measurement, so null and empty must
    // not be merged.
    GRAPHDATA back;
    GraphDataInit(&back);
    ASSERT_TRUE(ReadInto(&back, b));
    ASSERT_TRUE(back.pContour && back.pSteps);
    EXPECT_TRUE(back.pContour->empty());
    EXPECT_TRUE(back.pSteps->empty());
    EXPECT_FALSE(back.pHybrid || back.pBoxes || back.pMass);
    EXPECT_TRUE(GraphHoldsMeasurement(back));
}

TEST(GraphStream, LayoutOfArraysFollowsTheFlags)
{
    const GRAPHDATA d = Sample();
    const Bytes b = Stream(d);
    ASSERT_EQ(b.size(), 126u);
    EXPECT_EQ(GraphStreamSize(d), 126u);
    EXPECT_EQ(U32(b, 0), 1u);
    EXPECT_EQ(U32(b, 12), 2u);
    EXPECT_EQ(F32(b, 32), 0.25f);
    EXPECT_EQ(U32(b, 44), 9u);
    EXPECT_EQ(U32(b, 74), 1u);          // pContour
    EXPECT_EQ(int32_t(U32(b, 86)), -4); // last y
    EXPECT_EQ(F32(b, 90), 0.1f);        // pSteps
    EXPECT_EQ(F32(b, 102), 4.f);        // pHybrid
    EXPECT_EQ(F32(b, 114), 10.f);       // pMass

    GRAPHDATA back;
    GraphDataInit(&back);
    ASSERT_TRUE(ReadInto(&back, b));
    EXPECT_FALSE(back.pBoxes);
    ASSERT_TRUE(back.pMass);
    EXPECT_EQ(*back.pMass, *d.pMass);
    EXPECT_EQ(back.pContour->at(1).y, -4);
    EXPECT_EQ(Stream(back), b);
}

// The flag is tested against zero but carried unchanged, so 2 comes back as 2. With bMass clear,
// the values still in pMass are left out and the stream ends at 114 bytes.
TEST(GraphStream, AnyNonZeroFlagCounts)
{
    GRAPHDATA d = Sample();
    d.bHybrid = 2;
    d.bMass = 0;
    const Bytes b = Stream(d);
    EXPECT_EQ(b.size(), 74u + 16 + 12 + 12);
    GRAPHDATA back;
    GraphDataInit(&back);
    ASSERT_TRUE(ReadInto(&back, b));
    EXPECT_EQ(back.bHybrid, 2);
    EXPECT_TRUE(back.pHybrid);
    EXPECT_FALSE(back.pMass);
}

// The stream as files were written before the line-ends block: the block,
// when there is one, cut off.
Bytes WithoutBlock(const GRAPHDATA& d)
{
    // The 80 bytes come off only when a page has lines. Without that test the cut would remove
    // array data from a record that never got a block.
    Bytes b = Stream(d);
    if (GraphHasLines(d))
        b.resize(b.size() - kLineEndsBlockBytes);
    return b;
}

// The header ends halfway through xLine1From[2]. Page 1 is stored whole and page 2 keeps its low
// 16 bits: 70000 - 65536 = 4464, and -300 becomes 65536 - 300 = 65236 because the upper half of a
// fresh target is zero. Page 3 and the other end arrays lie beyond the header and stay zero.
TEST(GraphStream, OnlyTheFirstLineEndsTravelInTheHeader)
{
    struct Case {
        const char* name;
        int page;
        int32_t before;
        int32_t afterOpen;
    };
    const Case cases[] = {
        {"page 1 whole", 1, -300, -300},
        {"page 2 cut to 16 bits", 2, 70000, 4464},
        {"page 2 pending end wraps", 2, -300, 65236},
        {"page 3 not stored", 3, 17, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GRAPHDATA d = Sample();
        d.xLine1From[c.page] = c.before;
        d.xLine1To[1] = 5;
        d.nLines[c.page] = 2;
        GRAPHDATA opened;
        GraphDataInit(&opened);
        ASSERT_TRUE(ReadInto(&opened, WithoutBlock(d)));
        EXPECT_EQ(opened.xLine1From[c.page], c.afterOpen);
        EXPECT_EQ(opened.nLines[c.page], 2);
        EXPECT_EQ(opened.xLine1To[1], 0);
    }
}

// The source has no page with lines, so no block follows and the header alone decides. It
// overwrites just the low half of xLine1From[2]: 0xABCD0000 in the target and 0x12345 in the
// source combine to 0xABCD2345.
TEST(GraphStream, PasteKeepsTheTargetsOwnLineEnds)
{
    GRAPHDATA source = Sample();
    source.xLine1To[1] = 5;
    source.xLine1From[2] = 0x00012345;
    GRAPHDATA target;
    GraphDataInit(&target);
    target.xLine1To[1] = 7;
    target.xLine2From[3] = 3;
    target.xLine1From[2] = int32_t(0xABCD0000u);
    ASSERT_TRUE(ReadInto(&target, Stream(source)));
    EXPECT_EQ(target.xLine1To[1], 7);
    EXPECT_EQ(target.xLine2From[3], 3);
    EXPECT_EQ(uint32_t(target.xLine1From[2]), 0xABCD2345u);
}

using Ends = std::array<int32_t, 16>;

// xLine1From[0..3], xLine1To[0..3], xLine2From[0..3], xLine2To[0..3].
Ends EndsOf(const GRAPHDATA& d)
{
    Ends e{};
    const int32_t* rows[4] = {d.xLine1From, d.xLine1To, d.xLine2From, d.xLine2To};
    for (int r = 0; r < 4; ++r)
        for (int p = 0; p < 4; ++p)
            e[size_t(4 * r + p)] = rows[r][p];
    return e;
}

// A record whose every end slot holds a value of its own.
GRAPHDATA WithOwnEnds(int32_t base)
{
    // Tens tell the arrays apart and units the pages, so a swapped or skipped slot shows up in a
    // comparison. With base 500, xLine2To[3] is 500 + 30 + 3 = 533.
    GRAPHDATA d = Sample();
    for (int p = 0; p < 4; ++p) {
        d.xLine1From[p] = base + p;
        d.xLine1To[p] = base + 10 + p;
        d.xLine2From[p] = base + 20 + p;
        d.xLine2To[p] = base + 30 + p;
    }
    return d;
}

TEST(Crc32, StandardCheckValue)
{
    const char* text = "123456789";
    EXPECT_EQ(Crc32(reinterpret_cast<const uint8_t*>(text), 9), 0xCBF43926u);
    // A null pointer is allowed with length 0 and must not be read.
    EXPECT_EQ(Crc32(nullptr, 0), 0u);
}

TEST(GraphStream, LinesOnEachPageTravelWholeInTheBlock)
{
    // Sample() has 3 steps: ends at 0 and at nSteps - 1, both lines, and
    // values the header alone would lose or cut.
    struct Case {
        const char* name;
        int page;
        int lines;
        int32_t from1, to1, from2, to2;
    };
    const Case cases[] = {
        {"page 1, one line", 1, 1, 0, 2, 0, 0},
        {"page 2, two lines, beyond 16 bits", 2, 2, 70000, 2, 0, 1},
        {"page 2, pending end", 2, 1, -300, -40, 0, 0},
        {"page 3, two lines", 3, 2, 0, 2, 1, 2},
        {"page 0 slots as a foreign stream may set them", 0, 2, 5, 6, 7, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GRAPHDATA d = Sample();
        d.nLines[c.page] = c.lines;
        d.xLine1From[c.page] = c.from1;
        d.xLine1To[c.page] = c.to1;
        d.xLine2From[c.page] = c.from2;
        d.xLine2To[c.page] = c.to2;
        const Bytes b = Stream(d);
        // The arrays of Sample() take 52 bytes, so the block starts at 126. Its 80 bytes are 4 of
        // tag, 4 of version, 4 of length, 64 for sixteen ends and 4 of checksum.
        const size_t arrays = 126 - 74;
        ASSERT_EQ(b.size(), 74 + arrays + 80);
        EXPECT_EQ(GraphStreamSize(d), b.size());
        // The block: tag, version, length, the ends in slot order, checksum.
        const size_t at = 74 + arrays;
        EXPECT_EQ(std::string(b.begin() + at, b.begin() + at + 4), "ZFIT");
        EXPECT_EQ(U32(b, at + 4), 1u);
        EXPECT_EQ(U32(b, at + 8), 64u);
        const Ends want = EndsOf(d);
        for (size_t i = 0; i < 16; ++i)
            EXPECT_EQ(int32_t(U32(b, at + 12 + 4 * i)), want[i]) << "end " << i;
        // The checksum covers the 76 bytes before it, tag, version and length included, and not
        // the arrays or the header.
        EXPECT_EQ(U32(b, at + 76), Crc32(&b[at], 76));

        for (const bool bPaste : {false, true}) {
            // The paste target starts with 900 and up in its slots, so an end the block failed to
            // replace would be seen. With a sound block, opening and pasting give the same ends,
            // unlike a read from the header alone.
            GRAPHDATA back = bPaste ? WithOwnEnds(900) : GRAPHDATA{};
            if (!bPaste)
                GraphDataInit(&back);
            ASSERT_TRUE(ReadInto(&back, b));
            EXPECT_EQ(EndsOf(back), want) << (bPaste ? "paste" : "open");
            EXPECT_EQ(back.nLines[c.page], c.lines);
            EXPECT_EQ(Stream(back), b);
        }
    }
}

// It is nLines that calls for the block, not the ends. The expected bytes are therefore this
// record's own header, which differs from that of Sample() in its line ends, followed by the same
// arrays.
TEST(GraphStream, WithoutLinesTheStreamIsTheOldOne)
{
    // Ends in every slot but no page with lines: nothing is appended.
    const GRAPHDATA d = WithOwnEnds(1);
    Bytes old(74);
    std::memcpy(old.data(), &d, 74); // the header is the record's first 74 bytes
    const Bytes plain = Stream(Sample());
    old.insert(old.end(), plain.begin() + 74, plain.end());
    EXPECT_EQ(Stream(d), old);
    EXPECT_EQ(GraphStreamSize(d), old.size());
}

TEST(GraphStream, RestoredEndsAtOrBeyondTheStepsDrawNoLine)
{
    GRAPHDATA d = Sample(); // 3 steps
    d.nLines[1] = 2;
    d.xLine1From[1] = 1;
    d.xLine1To[1] = 3;
    d.xLine2From[1] = 3;
    d.xLine2To[1] = 70000;
    GRAPHDATA back;
    GraphDataInit(&back);
    ASSERT_TRUE(ReadInto(&back, Stream(d)));
    EXPECT_EQ(back.xLine1To[1], 3);
    EXPECT_EQ(back.xLine2To[1], 70000);
    EXPECT_FALSE(FitLine(back, 1, 1));
    EXPECT_FALSE(FitLine(back, 1, 2));
    back.xLine1To[1] = 2; // the same record with the end inside the points
    EXPECT_TRUE(FitLine(back, 1, 1));
}

TEST(GraphStream, AnUnsoundBlockReadsAsNoBlock)
{
    GRAPHDATA d = WithOwnEnds(1);
    d.nLines[2] = 2;
    const Bytes good = Stream(d);
    const size_t at = good.size() - 80;
    const Bytes bare(good.begin(), good.begin() + long(at));
    // Changes one bit and leaves the stored checksum alone, so a change in any of the first 76
    // bytes also makes the checksum disagree.
    auto flipped = [&](size_t offset) {
        Bytes b = good;
        b.at(at + offset) ^= 0x10;
        return b;
    };
    // A block of another version or length, its checksum made to agree.
    auto rewritten = [&](size_t offset, uint32_t v) {
        Bytes b = good;
        for (int i = 0; i < 4; ++i)
            b.at(at + offset + i) = uint8_t(v >> (8 * i));
        // With the checksum recomputed, it can no longer be the reason for refusal: the version or
        // the length itself has to be checked for these cases to pass.
        const uint32_t crc = Crc32(&b[at], 76);
        for (int i = 0; i < 4; ++i)
            b.at(at + 76 + i) = uint8_t(crc >> (8 * i));
        return b;
    };
    struct Case {
        const char* name;
        Bytes bytes;
    };
    std::vector<Case> cases = {
        {"tag", flipped(0)},
        {"tag's last letter", flipped(3)},
        {"version", flipped(4)},
        {"length", flipped(8)},
        {"first end", flipped(12)},
        {"last end", flipped(75)},
        {"checksum", flipped(76)},
        {"checksum's last byte", flipped(79)},
        {"version 2", rewritten(4, 2)},
        {"length 60", rewritten(8, 60)},
    };
    // Cuts inside the tag, at its end, after the three leading words, among the ends and one byte
    // before the full 80. Keeping 0 bytes is the stream with no block at all.
    for (const size_t keep : {0, 1, 4, 12, 40, 79})
        cases.push_back({"cut to its first bytes", Bytes(good.begin(), good.begin() + long(at + keep))});

    // The reference is a read of the same stream without its block into an equal target. Each
    // damaged stream must match it in full, so no end from a partly valid block may slip through.
    GRAPHDATA fromBare = WithOwnEnds(500);
    ASSERT_TRUE(ReadInto(&fromBare, bare));
    const Ends own = EndsOf(fromBare);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + std::string(", ") + std::to_string(c.bytes.size()) + " bytes");
        GRAPHDATA target = WithOwnEnds(500);
        ASSERT_TRUE(ReadInto(&target, c.bytes));
        EXPECT_EQ(EndsOf(target), own);
        EXPECT_EQ(target.nLines[2], 2);
        EXPECT_EQ(Stream(target), Stream(fromBare));
    }
    // The target's own ends stay where the header does not reach.
    EXPECT_EQ(fromBare.xLine2To[3], 533);
    EXPECT_EQ(fromBare.xLine1From[1], 2);
}

TEST(GraphStream, BytesAfterASoundBlockAreIgnored)
{
    GRAPHDATA d = WithOwnEnds(1);
    d.nLines[3] = 1;
    Bytes b = Stream(d);
    // The extra bytes begin with the tag again, so a reader that looked for a block from the end
    // of the stream, or went on to a second one, would go wrong here.
    b.insert(b.end(), {'Z', 'F', 'I', 'T', 9, 9, 9});
    GRAPHDATA back;
    GraphDataInit(&back);
    ASSERT_TRUE(ReadInto(&back, b));
    EXPECT_EQ(EndsOf(back), EndsOf(d));
}

// A set flag with zero steps adds no bytes, yet it must give a present, empty pHybrid rather than
// an absent one, so that flag and array still agree after the read.
TEST(GraphStream, FlagWithoutStepsGivesAnEmptyArray)
{
    GRAPHDATA d = Sample();
    d.bMass = 0;
    d.nSteps = 0;
    d.pSteps = std::vector<float>{};
    d.pHybrid = std::vector<float>{};
    const Bytes b = Stream(d);
    EXPECT_EQ(b.size(), 74u + 16);
    GRAPHDATA back;
    GraphDataInit(&back);
    ASSERT_TRUE(ReadInto(&back, b));
    ASSERT_TRUE(back.pHybrid);
    EXPECT_TRUE(back.pHybrid->empty());
}

TEST(GraphStream, HostileStreamsAreRefusedAndChangeNothing)
{
    const Bytes good = Stream(Sample());
    auto withWord = [&](size_t at, uint32_t v) {
        Bytes b = good;
        for (int i = 0; i < 4; ++i)
            b.at(at + i) = uint8_t(v >> (8 * i));
        return b;
    };
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // Each count is checked against the bytes that are there. INT_MAX points or steps would ask
    // for gigabytes, and the extra flag asks for 3 more floats, 12 bytes past the end.
    const Case cases[] = {
        {"shorter than the header", Bytes(good.begin(), good.begin() + 73)},
        {"one byte short", Bytes(good.begin(), good.end() - 1)},
        {"negative contour count", withWord(12, uint32_t(-1))},
        {"negative step count", withWord(40, uint32_t(-5))},
        {"huge step count", withWord(40, uint32_t(INT_MAX))},
        {"huge contour count", withWord(12, uint32_t(INT_MAX))},
        {"extra flag without its array", withWord(4, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GRAPHDATA target = Sample();
        // 77 differs from the 9 in the stream, so a header copied into the target before the rest
        // was checked would be noticed.
        target.nFeret = 77;
        EXPECT_FALSE(ReadInto(&target, c.bytes));
        EXPECT_EQ(target.nFeret, 77);
        ASSERT_TRUE(target.pContour);
        EXPECT_EQ(target.pContour->size(), 2u);
    }
}

TEST(GraphStream, SourceErrorsPassOnAndChangeNothing)
{
    CMemFile f(Stream(Sample()));
    // The limit of 80 lies past the header but inside the contour, so the failure comes when the
    // header's values are already available. They may not reach the target until the arrays have
    // been read too.
    f.SetFailAfter(80);
    GRAPHDATA target;
    GraphDataInit(&target);
    target.nFeret = 5;
    EXPECT_THROW(GraphStreamRead(&target, f), CFileException);
    EXPECT_EQ(target.nFeret, 5);
    EXPECT_FALSE(target.pContour);
}

TEST(GraphStream, SinkErrorsPassOn)
{
    CMemFile f;
    f.SetFailAfter(100);
    EXPECT_THROW(GraphStreamWrite(Sample(), f), CFileException);
}

// One wrong array or count empties the whole record for its readers: a short pMass also hides the
// contour and steps, which agree with their counts. An array is held to nSteps even when its flag
// is clear, as the pBoxes case shows.
TEST(GraphRecord, CountsAndArraysAgreeOrTheRecordReadsAsEmpty)
{
    const GRAPHDATA good = Sample();
    EXPECT_TRUE(GraphDataConsistent(good));
    GRAPHDATA read;
    GraphDataInit(&read);
    EXPECT_TRUE(GraphDataConsistent(read)); // absent arrays agree with any count
    ASSERT_TRUE(ReadInto(&read, Stream(good)));
    EXPECT_TRUE(GraphDataConsistent(read));
    EXPECT_EQ(GraphContour(read).size(), 2u);
    EXPECT_EQ(GraphSteps(read).size(), 3u);

    const struct {
        const char* what;
        void (*spoil)(GRAPHDATA&);
    } cases[] = {
        {"contour count beyond the points", [](GRAPHDATA& d) { d.nContourPts = 3; }},
        {"negative contour count", [](GRAPHDATA& d) { d.nContourPts = -2; }},
        {"step count short of the steps", [](GRAPHDATA& d) { d.nSteps = 2; }},
        {"negative step count", [](GRAPHDATA& d) { d.nSteps = -1; }},
        {"a method array short", [](GRAPHDATA& d) { d.pMass->pop_back(); }},
        {"an unflagged array long", [](GRAPHDATA& d) { d.pBoxes->push_back(1.f); }},
    };
    for (const auto& c : cases) {
        GRAPHDATA d = Sample();
        c.spoil(d);
        EXPECT_FALSE(GraphDataConsistent(d)) << c.what;
        EXPECT_TRUE(GraphContour(d).empty()) << c.what;
        EXPECT_TRUE(GraphSteps(d).empty()) << c.what;
        EXPECT_EQ(GraphPageValues(d, 1), nullptr) << c.what;
    }
}
