#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "core/graph/graph_stream.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Stream(const GRAPHDATA& d)
{
    CMemFile f;
    GraphStreamWrite(d, f);
    return f.TakeData();
}

bool ReadInto(GRAPHDATA* d, const Bytes& bytes)
{
    CMemFile f(bytes);
    return GraphStreamRead(d, f);
}

uint32_t U32(const Bytes& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

float F32(const Bytes& b, size_t at)
{
    uint32_t u = U32(b, at);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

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

TEST(GraphStream, OnlyTheFirstLineEndsTravel)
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
        ASSERT_TRUE(ReadInto(&opened, Stream(d)));
        EXPECT_EQ(opened.xLine1From[c.page], c.afterOpen);
        EXPECT_EQ(opened.nLines[c.page], 2);
        EXPECT_EQ(opened.xLine1To[1], 0);
    }
}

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
