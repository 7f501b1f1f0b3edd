#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "bmp_fixtures.h"
#include "samplegen/samplegen.h"

namespace {

using Bytes = std::vector<uint8_t>;

// An RLE8 file whose data is all end-of-line marks.
Bytes MakeBlankRle8File(int32_t w, int32_t h, size_t dataBytes)
{
    Bytes f = MakeBitmapFile(40, w, h, 8, BI_RLE8, 0, 1024, dataBytes);
    std::fill(f.end() - long(dataBytes), f.end(), 0);
    return f;
}

std::vector<uint8_t> MakeFile(uint32_t headerSize, int32_t w, int32_t h, uint16_t bits, uint32_t compression,
                              uint32_t clrUsed, size_t tableBytes, size_t pixelBytes)
{
    return MakeBitmapFile(headerSize, w, h, bits, compression, clrUsed, tableBytes, pixelBytes);
}

HGLOBAL Read(const Bytes& bytes, std::string* why = nullptr)
{
    CMemFile file(bytes);
    return DibReadFile(file, why);
}

// A 5 x 7 8-bit file whose patterned rows (8 bytes each) start `gap` bytes
// after the colour table, `trailing` after them, in a new temporary file.
void WriteRowsFile(size_t gap, const Bytes& trailing, Bytes* pBytes, std::string* pPath)
{
    Bytes& f = *pBytes;
    f = MakeFile(40, 5, 7, 8, 0, 2, 8, gap + 8 * 7);
    for (size_t i = 14 + 40 + 8 + gap; i < f.size(); ++i)
        f[i] = uint8_t(i * 7);
    DibWriteU32(&f[10], uint32_t(14 + 40 + 8 + gap));
    f.insert(f.end(), trailing.begin(), trailing.end());
    char path[] = "/tmp/zandry-rows-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, f.data(), f.size()), ssize_t(f.size()));
    close(fd);
    *pPath = path;
}

Bytes Write(HGLOBAL h, bool* ok)
{
    CMemFile file;
    *ok = DibWriteFile(h, file);
    return file.TakeData();
}

} // namespace

TEST(DibFile, ReadKeepsTheBodyAndSpareZeroBytes)
{
    const Bytes f = MakeFile(40, 10, 3, 8, 0, 0, 1024, 36);
    CGlobalHandle h(Read(f));
    ASSERT_TRUE(h);
    ASSERT_EQ(GlobalSize(h.get()), f.size());
    CGlobalLock lock(h.get());
    EXPECT_EQ(std::memcmp(lock.get(), f.data() + 14, f.size() - 14), 0);
    for (size_t i = f.size() - 14; i < f.size(); ++i)
        EXPECT_EQ(lock.get()[i], 0);
}

TEST(DibFile, EmptyBodyIsAZeroByZeroImage)
{
    Bytes f(14, 0);
    DibWriteU16(&f[0], kBitmapFileType);
    CGlobalHandle h(Read(f));
    ASSERT_TRUE(h);
    EXPECT_EQ(GlobalSize(h.get()), 14u);
    CGlobalLock lock(h.get());
    EXPECT_EQ(DibPixelWidth(lock.get()), 0);
    EXPECT_EQ(DibPixelHeight(lock.get()), 0);
    EXPECT_TRUE(DibMakePalette(h.get()).empty());
}

TEST(DibFile, RowsAfterAGapAreKeptRightAfterTheColourTable)
{
    // 4 x 2 pixels, 8-bit, two colours; the rows start 6 bytes after the table.
    Bytes f = MakeFile(40, 4, 2, 8, 0, 2, 8, 6 + 8);
    const size_t tableEnd = 14 + 40 + 8;
    DibWriteU32(&f[10], uint32_t(tableEnd + 6));
    const Bytes rows(f.begin() + long(tableEnd + 6), f.end());
    CGlobalHandle h(Read(f));
    ASSERT_TRUE(h);
    EXPECT_EQ(GlobalSize(h.get()), 40u + 8 + 8 + 14);
    CGlobalLock lock(h.get());
    EXPECT_EQ(DibBitsPtr(lock.get()) - lock.get(), 48);
    EXPECT_EQ(Bytes(DibBitsPtr(lock.get()), DibBitsPtr(lock.get()) + 8), rows);
}

TEST(DibFile, APixelOffsetBeforeTheRowsIsIgnoredAndOnePastTheFileRefused)
{
    Bytes early = MakeFile(40, 4, 1, 8, 0, 0, 1024, 4);
    DibWriteU32(&early[10], 0);
    CGlobalHandle h(Read(early));
    ASSERT_TRUE(h);
    CGlobalLock lock(h.get());
    EXPECT_EQ(DibBitsPtr(lock.get()) - lock.get(), 1064);
    EXPECT_EQ(std::memcmp(DibBitsPtr(lock.get()), &early[14 + 1064], 4), 0);

    Bytes late = MakeFile(40, 4, 1, 8, 0, 0, 1024, 4);
    DibWriteU32(&late[10], 5000);
    std::string why;
    EXPECT_EQ(Read(late, &why), nullptr);
    EXPECT_NE(why.find("past the end"), std::string::npos) << why;
}

TEST(DibFile, TopDownRowsAreReadIntoTheBottomUpForm)
{
    const Bytes down = MakeFile(40, 3, -2, 8, 0, 0, 1024, 8);
    CGlobalHandle h(Read(down));
    ASSERT_TRUE(h);
    CGlobalLock lock(h.get());
    EXPECT_EQ(DibPixelHeight(lock.get()), 2);
    const uint8_t* rows = DibBitsPtr(lock.get());
    const uint8_t* top = &down[14 + 1064];
    EXPECT_EQ(std::memcmp(rows, top + 4, 4), 0); // the file's last row is the bottom row
    EXPECT_EQ(std::memcmp(rows + 4, top, 4), 0);
    EXPECT_TRUE(DibIsAnalysable(h.get()));
}

namespace {

// A file as long as a 60000 x 60000 8-bit bitmap that holds nothing on disk:
// its header, then at most `limit` bytes of zeros, the rest unread.
class CSparseFile : public CFile {
public:
    explicit CSparseFile(Bytes head) : m_head(std::move(head)) {}
    uint64_t GetLength() const override { return m_length; }
    uint64_t GetPosition() const override { return m_pos; }
    size_t Read(void* buffer, size_t count) override
    {
        const uint64_t limit = m_head.size() + (1u << 20);
        const size_t n = size_t(std::min<uint64_t>(count, limit - std::min(limit, m_pos)));
        for (size_t i = 0; i < n; ++i)
            static_cast<uint8_t*>(buffer)[i] = m_pos + i < m_head.size() ? m_head[size_t(m_pos + i)] : 0;
        m_pos += n;
        return n;
    }
    void Write(const void*, size_t) override {}

    uint64_t m_length = 14 + 40 + 1024 + uint64_t(60000) * 60000;

private:
    Bytes m_head;
    uint64_t m_pos = 0;
};

} // namespace

TEST(DibFile, AHugeDeclaredImageIsRefusedFromItsHeaderAlone)
{
    Bytes head = MakeFile(40, 60000, 60000, 8, 0, 0, 1024, 0);
    DibWriteU32(&head[2], 0);
    CSparseFile file(head);
    std::string why;
    HGLOBAL h = DibReadFile(file, &why);
    EXPECT_EQ(h, nullptr);
    GlobalFree(h);
    EXPECT_NE(why.find("60000 x 60000 = 3600000000 pixels, more than the pixel limit"), std::string::npos) << why;
    // Nothing past the header was read, so nothing was allocated for it.
    EXPECT_LE(file.GetPosition(), 14u + 40);
    // Under a larger budget the rows' own limit still holds.
    CSparseFile again(head);
    CPixelBudget budget;
    budget.maxPixels = uint64_t(1) << 33;
    h = DibReadFile(again, &why, budget);
    EXPECT_EQ(h, nullptr);
    GlobalFree(h);
    EXPECT_NE(why.find("2 GiB"), std::string::npos) << why;
}

TEST(DibFile, ColourCountsBeyondTheBitCountAreRefused)
{
    struct Case {
        uint16_t bits;
        uint32_t clrUsed;
        bool accepted;
    };
    const Case cases[] = {
        {8, 0xFFFFFFFFu, false}, {8, 65536, false}, {8, 257, false}, {8, 256, true},
        {4, 17, false},          {4, 16, true},     {1, 3, false},   {1, 2, true},
        {24, 257, false},        {24, 256, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bits) + " bits, " + std::to_string(c.clrUsed) + " entries");
        // 16 x 16 pixels with plenty of bytes behind them, so that a count cut
        // to 16 bits would find its table and rows inside the file.
        const size_t table = size_t(std::min<uint32_t>(c.clrUsed, 256)) * 4;
        const Bytes f = MakeFile(40, 16, 16, c.bits, 0, c.clrUsed, table, 300000);
        std::string why;
        CGlobalHandle h(Read(f, &why));
        EXPECT_EQ(bool(h), c.accepted) << why;
        if (!c.accepted) {
            EXPECT_NE(why.find("entries"), std::string::npos) << why;
        }
    }
}

TEST(DibFile, LongHeadersOfUncompressedImagesBecomeInfoHeaders)
{
    for (uint32_t size : {108u, 124u}) {
        SCOPED_TRACE(size);
        const Bytes f = MakeFile(size, 5, 2, 8, 0, 2, 8, 16);
        CGlobalHandle h(Read(f));
        ASSERT_TRUE(h);
        CGlobalLock lock(h.get());
        EXPECT_EQ(DibReadU32(lock.get()), 40u);
        EXPECT_EQ(DibPixelWidth(lock.get()), 5);
        EXPECT_EQ(DibColorCount(lock.get()), 2);
        // The colour table and rows now follow the 40-byte header.
        EXPECT_EQ(std::memcmp(lock.get() + 40, f.data() + 14 + size, 8 + 16), 0);
        EXPECT_TRUE(DibIsAnalysable(h.get()));
    }
}

TEST(DibFile, RefusesWhatItCannotHold)
{
    struct Case {
        const char* name;
        Bytes file;
    };
    Bytes reversed = MakeFile(40, 2, 2, 8, 0, 0, 1024, 8);
    reversed[0] = 'M';
    reversed[1] = 'B';
    Bytes cutRows = MakeFile(40, 10, 3, 8, 0, 0, 1024, 36);
    cutRows.resize(cutRows.size() - 1);
    Bytes cutHeader = MakeFile(40, 2, 2, 8, 0, 0, 0, 0);
    cutHeader.resize(14 + 20);
    const Case cases[] = {
        {"13 bytes", Bytes{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"empty", Bytes{}},
        {"MB magic", reversed},
        {"pixel rows cut short", cutRows},
        {"header cut short", cutHeader},
        {"width 2^31-1", MakeFile(40, 0x7FFFFFFF, 2, 8, 0, 0, 1024, 64)},
        {"height 2^31-1", MakeFile(40, 4, 0x7FFFFFFF, 8, 0, 0, 1024, 64)},
        {"both huge", MakeFile(40, 0x7FFFFFFF, 0x7FFFFFFF, 32, 0, 0, 0, 64)},
        {"colour table longer than the file", MakeFile(40, 2, 2, 8, 0, 60000, 1024, 8)},
        {"unknown header size", MakeFile(64, 2, 2, 8, 0, 0, 1024, 8)},
        {"bit-field masks", MakeFile(40, 2, 2, 16, 3, 0, 0, 8)},
        {"long header, compressed", MakeFile(124, 2, 2, 16, 3, 0, 0, 8)},
        {"RLE8 on a 24-bit image", MakeFile(40, 2, 2, 24, 1, 0, 0, 8)},
        {"RLE data past the end", [] {
             Bytes f = MakeFile(40, 2, 2, 8, 1, 0, 1024, 8);
             DibWriteU32(&f[14 + 20], 9);
             return f;
         }()},
        {"bit count 7", MakeFile(40, 2, 2, 7, 0, 0, 0, 8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        HGLOBAL h = Read(c.file, &why);
        EXPECT_EQ(h, nullptr);
        EXPECT_FALSE(why.empty());
        GlobalFree(h);
    }
}

TEST(DibFile, AcceptsWhatTheDocumentJudges)
{
    // Negative-width images reach the document, which refuses them itself.
    CGlobalHandle negativeWidth(Read(MakeFile(40, -4, 2, 8, 0, 0, 1024, 8)));
    EXPECT_TRUE(negativeWidth);
    CGlobalHandle rle(Read(MakeBlankRle8File(2, 2, 8)));
    EXPECT_TRUE(rle);
    CGlobalHandle core(Read(MakeFile(12, 5, 2, 8, 0, 0, 768, 16)));
    ASSERT_TRUE(core);
    EXPECT_TRUE(DibIsAnalysable(core.get()));
}

TEST(DibFile, ReadErrorsPassOnAndLeaveNothingAllocated)
{
    CMemFile file(MakeFile(40, 10, 3, 8, 0, 0, 1024, 36));
    file.SetFailAfter(100);
    EXPECT_THROW(DibReadFile(file), CFileException);
}

TEST(DibFile, WritesHeaderAndSetsImageSize)
{
    Bytes f = MakeFile(40, 10, 3, 8, 0, 0, 1024, 36);
    DibWriteU32(&f[14 + 20], 0); // biSizeImage left 0, as many writers do
    CGlobalHandle h(Read(f));
    ASSERT_TRUE(h);
    bool ok = false;
    const Bytes out = Write(h.get(), &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(out.size(), 1114u);
    EXPECT_EQ(DibReadU16(&out[0]), kBitmapFileType);
    EXPECT_EQ(DibReadU32(&out[2]), 1114u);
    EXPECT_EQ(DibReadU16(&out[6]), 0);
    EXPECT_EQ(DibReadU16(&out[8]), 0);
    EXPECT_EQ(DibReadU32(&out[10]), 1078u);
    EXPECT_EQ(DibReadU32(&out[14 + 20]), 36u);
    CGlobalLock lock(h.get());
    EXPECT_EQ(DibReadU32(lock.get() + 20), 36u); // saving changes the image in memory
    EXPECT_EQ(std::memcmp(out.data() + 14, lock.get(), 1100), 0);
}

TEST(DibFile, WritesCompressedImagesAsStored)
{
    CGlobalHandle h(Read(MakeBlankRle8File(2, 2, 8)));
    bool ok = false;
    const Bytes out = Write(h.get(), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(out.size(), 14u + 40 + 1024 + 8);
}

TEST(DibFile, RoundTripGivesTheSameBytes)
{
    const Bytes first = SampleToBmpFile(MakeAggregate(37, 6, 3));
    CGlobalHandle h(Read(first));
    ASSERT_TRUE(h);
    bool ok = false;
    EXPECT_EQ(Write(h.get(), &ok), first);
    EXPECT_TRUE(ok);
}

TEST(DibFile, WriterRefusals)
{
    bool ok = true;
    EXPECT_TRUE(Write(nullptr, &ok).empty());
    EXPECT_FALSE(ok);
    CGlobalHandle core(Read(MakeFile(12, 5, 2, 8, 0, 0, 768, 16)));
    EXPECT_TRUE(Write(core.get(), &ok).empty());
    EXPECT_FALSE(ok);
    // A header claiming more rows than the block holds is not written out.
    CGlobalHandle block(GlobalAlloc(GHND, 40 + 1024 + 4));
    {
        CGlobalLock lock(block.get());
        DibWriteU32(lock.get(), 40);
        DibWriteU32(lock.get() + 4, 4);
        DibWriteU32(lock.get() + 8, 1000);
        DibWriteU16(lock.get() + 14, 8);
    }
    EXPECT_TRUE(Write(block.get(), &ok).empty());
    EXPECT_FALSE(ok);
}

TEST(DibFile, WriteErrorsPassOnWithTheBlockUnlocked)
{
    CGlobalHandle h(Read(MakeFile(40, 10, 3, 8, 0, 0, 1024, 36)));
    CMemFile file;
    file.SetFailAfter(20);
    EXPECT_THROW(DibWriteFile(h.get(), file), CFileException);
    EXPECT_EQ(GlobalLockCount(h.get()), 0);
}

// The rows left for later, read in pieces at their offsets, make the block
// DibReadFile makes; a file cut short after its header was read is found
// out by the piece that misses its rows.
TEST(DibFile, RowsReadLaterInPiecesMakeTheSameBlock)
{
    Bytes f;
    std::string path;
    ASSERT_NO_FATAL_FAILURE(WriteRowsFile(6, {}, &f, &path));

    CGlobalHandle whole(Read(f));
    ASSERT_TRUE(whole);
    CDiskFile file(path, CDiskFile::modeRead);
    DIBPENDINGROWS rows;
    CGlobalHandle h(DibReadFileHead(file, &rows));
    ASSERT_TRUE(h);
    EXPECT_EQ(rows.rows, 7u);
    EXPECT_EQ(rows.rowBytes, 8u);
    CGlobalLock lock(h.get());
    for (size_t y0 : {4, 0, 2}) // any order, as workers finish
        EXPECT_TRUE(DibReadPendingRows(file, rows, lock.get(), y0, y0 == 4 ? 7 : y0 + 2));
    ASSERT_EQ(GlobalSize(h.get()), GlobalSize(whole.get()));
    EXPECT_EQ(std::memcmp(lock.get(), CGlobalLock(whole.get()).get(), GlobalSize(h.get())), 0);

    ASSERT_EQ(truncate(path.c_str(), off_t(f.size() - 8)), 0);
    EXPECT_TRUE(DibReadPendingRows(file, rows, lock.get(), 0, 6));
    EXPECT_FALSE(DibReadPendingRows(file, rows, lock.get(), 5, 7));
    unlink(path.c_str());
}

// An image laid out as its block is mapped rather than read; one whose rows
// follow a gap is left to read. Either way the block is the one a read makes.
TEST(DibFile, MappedRowsMakeTheSameBlock)
{
    const bool canMap = true; // under AddressSanitizer too, its bytes past the block poisoned
    for (size_t gap : {0, 6}) {
        SCOPED_TRACE("gap " + std::to_string(gap));
        Bytes f;
        std::string path;
        // Bytes after the rows are not the block's spare bytes.
        ASSERT_NO_FATAL_FAILURE(WriteRowsFile(gap, {1, 2, 3}, &f, &path));

        CGlobalHandle whole(Read(f));
        ASSERT_TRUE(whole);
        CDiskFile file(path, CDiskFile::modeRead);
        DIBPENDINGROWS rows;
        CGlobalHandle h(DibReadFileHead(file, &rows, nullptr, true));
        ASSERT_TRUE(h);
        EXPECT_EQ(rows.rows, canMap && gap == 0 ? 0u : 7u);
        CGlobalLock lock(h.get());
        if (rows.rows) {
            EXPECT_TRUE(DibReadPendingRows(file, rows, lock.get(), 0, rows.rows));
        }
        ASSERT_EQ(GlobalSize(h.get()), GlobalSize(whole.get()));
        EXPECT_EQ(std::memcmp(lock.get(), CGlobalLock(whole.get()).get(), GlobalSize(h.get())), 0);
        EXPECT_FALSE(GlobalFileChanged(h.get()));
        if (rows.rows == 0) {
            ASSERT_EQ(truncate(path.c_str(), 20), 0);
            EXPECT_TRUE(GlobalFileChanged(h.get()));
        }
        unlink(path.c_str());
    }
}

namespace {

// A disk file that, once `after` bytes have been read from it, is cut to
// `cutTo` bytes (or, with cutTo < 0, written in place at the same size) by
// "another program", right after that read returns.
class CChangingFile : public CDiskFile {
public:
    CChangingFile(const std::string& path, size_t after, long cutTo)
        : CDiskFile(path, modeRead), m_path(path), m_after(after), m_cutTo(cutTo)
    {
    }
    size_t Read(void* buffer, size_t count) override
    {
        const size_t got = CDiskFile::Read(buffer, count);
        m_read += got;
        if (!m_done && m_read >= m_after) {
            m_done = true;
            if (m_cutTo >= 0) {
                EXPECT_EQ(truncate(m_path.c_str(), off_t(m_cutTo)), 0);
            } else {
                const int fd = open(m_path.c_str(), O_WRONLY);
                const uint8_t b = 0xAB;
                EXPECT_EQ(pwrite(fd, &b, 1, 70), 1);
                struct stat st {};
                fstat(fd, &st);
                timespec times[2] = {st.st_atim, st.st_mtim};
                times[1].tv_sec += 10; // coarse clocks may not have moved yet
                futimens(fd, times);
                close(fd);
            }
        }
        return got;
    }
    bool Changed() const { return m_done; }

private:
    std::string m_path;
    size_t m_after, m_read = 0;
    long m_cutTo;
    bool m_done = false;
};

} // namespace

// A file cut short or written after any read of the reader (between its
// header check and the mapping among them) is never taken for a whole
// image: the read refuses it, its rows fail or differ in stamp, or the
// mapped block says it changed.
TEST(DibFile, AFileChangedAtAnyStepOfItsReadIsFoundOut)
{
    for (const long cutTo : {-1L, 0L, 20L, 14L + 40 + 8 + 12})
        for (size_t after : {size_t(14), size_t(18), size_t(54), size_t(62), size_t(80)})
            for (const int how : {0, 1, 2}) { // DibReadFile, rows left, rows mapped
                SCOPED_TRACE("cut to " + std::to_string(cutTo) + " after " + std::to_string(after) + " bytes, way " +
                             std::to_string(how));
                Bytes f;
                std::string path;
                ASSERT_NO_FATAL_FAILURE(WriteRowsFile(0, {}, &f, &path));
                CChangingFile file(path, after, cutTo);
                std::string why;
                DIBPENDINGROWS rows;
                CGlobalHandle h(how == 0 ? DibReadFile(file, &why)
                                         : DibReadFileHead(file, &rows, &why, how == 2));
                bool whole = bool(h);
                if (h && rows.rows > 0) {
                    CGlobalLock lock(h.get());
                    whole = DibReadPendingRows(file, rows, lock.get(), 0, rows.rows) && file.Stamp() == rows.stamp;
                }
                if (h && GlobalFileChanged(h.get()))
                    whole = false;
                // Reads past the header come by pread or the mapping: a
                // change planned after them never happens.
                EXPECT_TRUE(file.Changed() || after > 54);
                EXPECT_FALSE(whole && file.Changed()) << why;
                unlink(path.c_str());
            }
}
