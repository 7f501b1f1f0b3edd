// Drawing DIB blocks on Qt: every stored kind lands upright with its own
// colours, unscaled or stretched, and blocks without pixels draw nothing.
#include <QImage>
#include <QPainter>
#include <QTest>

#include <vector>

#include "core/image/dib.h"
#include "gui/image/dib_image.h"

namespace {

// Rows are padded to 4 bytes: 7 pixels take 7 of 8 bytes at 8 bits, 3.5 of 4 at 4 bits and 21 of
// 24 at 24 bits.
constexpr int kW = 7; // odd, so every kind pads its rows
constexpr int kH = 5;

// The picture in display order (y = 0 is the top row) as colour indices, and
// the colour each index stands for.
int IndexAt(int x, int y, int colors) { return (x * 5 + y * 3 + x * y) % colors; }
// Green alone differs for every v from 0 to 255, so a wrong index can't give the right colour. No
// v gives black either, which keeps the black of a short table's missing entries distinct.
QRgb ColorOf(int v) { return qRgb(v * 13 % 256, 255 - v, v * 7 % 256); }

// The kinds differ in header size, depth, table length and compression. Info8Short is laid out
// like Info8 but states fewer than 256 colours.
enum class Kind { Info8, Info8Short, Core8, Info4, Info24, Rle8 };

// A block built by hand: header, colour table, rows bottom-up (or RLE8
// records), so the expected colours do not come from the code under test.
HGLOBAL MakeBlock(Kind kind, int tableColors = 256)
{
    const bool core = kind == Kind::Core8;
    const int bits = kind == Kind::Info4 ? 4 : kind == Kind::Info24 ? 24 : 8;
    const int colors = bits == 24 ? 0 : bits == 4 ? 16 : tableColors;
    const int paletteIndexRange = bits == 4 ? 16 : 256;
    const size_t header = core ? 12 : 40;
    const size_t entry = core ? 3 : 4;
    // Bits are rounded up to whole 32-bit words: 7 pixels at 24 bits are 168 bits, (168 + 31) / 32
    // = 6 words, 24 bytes.
    const size_t stride = ((size_t(kW) * bits + 31) / 32) * 4;

    std::vector<uint8_t> pixels;
    // Each pixel is a run of length 1 followed by its index; 0, 0 ends a row and 0, 1 ends the
    // bitmap. The bottom row comes first here too.
    if (kind == Kind::Rle8) {
        for (int r = 0; r < kH; ++r) {
            for (int x = 0; x < kW; ++x)
                pixels.insert(pixels.end(), {1, uint8_t(IndexAt(x, kH - 1 - r, colors))});
            pixels.insert(pixels.end(), {0, 0});
        }
        pixels.insert(pixels.end(), {0, 1});
    } else {
        // The zero fill matters for 4-bit rows, whose pixels are ORed in half a byte at a time.
        pixels.assign(stride * kH, 0);
        for (int r = 0; r < kH; ++r) {
            uint8_t* row = pixels.data() + size_t(r) * stride;
            const int y = kH - 1 - r;
            for (int x = 0; x < kW; ++x) {
                if (bits == 24) {
                    const QRgb c = ColorOf(IndexAt(x, y, 256));
                    row[3 * x] = uint8_t(qBlue(c));
                    row[3 * x + 1] = uint8_t(qGreen(c));
                    row[3 * x + 2] = uint8_t(qRed(c));
                } else if (bits == 4) {
                    // The left pixel of a pair takes the high half. In the top row, x = 2 and 3
                    // have indices 10 and 15, which make the byte 0xAF.
                    row[x / 2] |= uint8_t(IndexAt(x, y, paletteIndexRange) << (x % 2 ? 0 : 4));
                } else {
                    // Short tables still get every index, so the pad shows.
                    row[x] = uint8_t(IndexAt(x, y, 256));
                }
            }
        }
    }

    const size_t bytes = header + entry * size_t(colors) + pixels.size();
    // GHND zeroes the memory, so header fields and the fourth byte of table entries not written
    // below stay 0. The caller owns the returned block.
    HGLOBAL hDib = GlobalAlloc(GHND, bytes);
    CGlobalLock lock(hDib);
    uint8_t* p = lock.get();
    DibWriteU32(p, uint32_t(header));
    if (core) {
        DibWriteU16(p + 4, kW);
        DibWriteU16(p + 6, kH);
        DibWriteU16(p + 8, 1);
        DibWriteU16(p + 10, uint16_t(bits));
    } else {
        DibWriteU32(p + 4, kW);
        DibWriteU32(p + 8, kH);
        DibWriteU16(p + 12, 1);
        DibWriteU16(p + 14, uint16_t(bits));
        DibWriteU32(p + 16, kind == Kind::Rle8 ? BI_RLE8 : BI_RGB);
        DibWriteU32(p + 20, uint32_t(pixels.size()));
        // A colour count of 0 means the full table for the depth, so only a short 8-bit table
        // states its size, such as 20.
        DibWriteU32(p + 32, colors == 256 || bits != 8 ? 0 : uint32_t(colors));
    }
    for (int i = 0; i < colors; ++i) {
        uint8_t* q = p + header + entry * size_t(i);
        const QRgb c = ColorOf(i);
        q[0] = uint8_t(qBlue(c));
        q[1] = uint8_t(qGreen(c));
        q[2] = uint8_t(qRed(c));
    }
    std::copy(pixels.begin(), pixels.end(), p + header + entry * size_t(colors));
    return hDib;
}

// Works out the colour from the index formula alone, without reading the block. Indices reach 66
// at (6, 4), so 4-bit wraps that one to 2, and with 20 colours pixel (3, 0), index 15, keeps its
// colour while (4, 0), index 20, turns black.
QRgb Expected(Kind kind, int x, int y, int tableColors)
{
    if (kind == Kind::Info4)
        return ColorOf(IndexAt(x, y, 16));
    if (kind == Kind::Rle8)
        return ColorOf(IndexAt(x, y, tableColors));
    const int v = IndexAt(x, y, 256);
    if (kind == Kind::Info8Short && v >= tableColors)
        return qRgb(0, 0, 0);
    return ColorOf(v);
}

// Opaque, because pixel() on an RGB32 image reports alpha 0xff, and not a colour that ColorOf
// gives.
constexpr QRgb kUntouched = 0xff123456;

} // namespace

// Lets a test data column hold a Kind; it has to stand at global scope, before the first use in
// addColumn.
Q_DECLARE_METATYPE(Kind)

class ImageDibTest : public QObject {
    Q_OBJECT

private slots:
    void draw_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("tableColors");
        QTest::addColumn<bool>("fromRows");
        QTest::addColumn<int>("scaleX");
        QTest::addColumn<int>("scaleY");
        struct Row {
            const char* name;
            Kind kind;
            int tableColors;
            // The answer DibDrawsFromRows must give; it also decides whether the test decodes an
            // image first.
            bool fromRows;
        };
        const Row rows[] = {
            {"8-bit, 256 colours", Kind::Info8, 256, true},
            {"8-bit, 20 colours, higher values black", Kind::Info8Short, 20, true},
            {"8-bit core header", Kind::Core8, 256, true},
            {"4-bit", Kind::Info4, 16, false},
            {"24-bit", Kind::Info24, 0, false},
            {"8-bit RLE", Kind::Rle8, 256, false},
        };
        for (const Row& r : rows) {
            QTest::addRow("%s, unscaled", r.name) << r.kind << r.tableColors << r.fromRows << 1 << 1;
            // The two factors differ, so swapped axes would show.
            QTest::addRow("%s, stretched", r.name) << r.kind << r.tableColors << r.fromRows << 3 << 2;
        }
    }

    // Every pixel of the picture lands upright, in its colour, in every cell
    // of the destination it was stretched to; nothing outside is touched.
    void draw()
    {
        QFETCH(Kind, kind);
        QFETCH(int, tableColors);
        QFETCH(bool, fromRows);
        QFETCH(int, scaleX);
        QFETCH(int, scaleY);

        CGlobalHandle block(MakeBlock(kind, tableColors));
        QCOMPARE(DibDrawsFromRows(block.get()), fromRows);
        // Kinds drawn straight from their rows get a null image, so the drawing can't lean on a
        // decoded copy.
        const QImage decoded = fromRows ? QImage() : DibDecodeImage(block.get());
        QVERIFY(fromRows || !decoded.isNull());

        const QPoint origin(4, 3);
        // Leaves a margin on all four sides: stretched by 3 and 2, the canvas is 31 x 18 and the
        // picture covers x 4 to 24 and y 3 to 12.
        QImage canvas(kW * scaleX + 10, kH * scaleY + 8, QImage::Format_RGB32);
        canvas.fill(kUntouched);
        {
            // The painter's scope ends before the canvas is read. The expected result is the
            // picture's 5 rows, even when they are stretched over 10.
            QPainter painter(&canvas);
            const QRect dest(origin, QSize(kW * scaleX, kH * scaleY));
            QCOMPARE(DibDraw(painter, dest, block.get(), decoded), kH);
        }
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                const int ix = (x - origin.x()) / scaleX;
                const int iy = (y - origin.y()) / scaleY;
                // Division truncates toward zero, so x = 3 at scale 3 also gives ix = 0; the
                // comparisons with the origin keep such pixels outside.
                const bool inside = x >= origin.x() && y >= origin.y() && ix < kW && iy < kH;
                const QRgb want = inside ? Expected(kind, ix, iy, tableColors) : kUntouched;
                if (canvas.pixel(x, y) != want)
                    QFAIL(qPrintable(QString("pixel (%1, %2) is %3, want %4")
                                         .arg(x).arg(y)
                                         .arg(canvas.pixel(x, y), 8, 16)
                                         .arg(want, 8, 16)));
            }
        }
    }

    // Screen drawing makes no copy of the pixels: the image is the block's rows.
    void rowsImageIsTheBlock()
    {
        CGlobalHandle block(MakeBlock(Kind::Info8));
        // The image refers to the block's memory, so the lock must outlive it; declared in this
        // order, the image goes first, then the lock, then the block.
        CGlobalLock lock(block.get());
        const QImage rows = DibRowsImage(lock.get(), DibColorTable256(block.get()));
        // Compares addresses, not contents: equal pixels in a copy would fail.
        QCOMPARE(rows.constBits(), DibBitsPtr(static_cast<const uint8_t*>(lock.get())));
        QCOMPARE(rows.size(), QSize(kW, kH));
    }

    // No block and the empty 0 x 0 image (a 14-byte "BM" file) draw nothing.
    void nothingToDraw_data()
    {
        QTest::addColumn<bool>("emptyImage");
        QTest::newRow("no block") << false;
        QTest::newRow("0 x 0 image") << true;
    }
    void nothingToDraw()
    {
        QFETCH(bool, emptyImage);
        // GHND makes the 14 bytes zero, so the block exists but its header size reads 0.
        CGlobalHandle block(emptyImage ? GlobalAlloc(GHND, 14) : nullptr);
        QCOMPARE(DibDrawsFromRows(block.get()), false);
        const QImage decoded = DibDecodeImage(block.get());
        QVERIFY(decoded.isNull());
        QImage canvas(16, 16, QImage::Format_RGB32);
        canvas.fill(kUntouched);
        {
            QPainter painter(&canvas);
            QCOMPARE(DibDraw(painter, QRect(0, 0, 16, 16), block.get(), decoded), 0);
        }
        QImage untouched(16, 16, QImage::Format_RGB32);
        untouched.fill(kUntouched);
        QCOMPARE(canvas, untouched);
    }
};

QTEST_MAIN(ImageDibTest)
#include "image_dib_test.moc"
