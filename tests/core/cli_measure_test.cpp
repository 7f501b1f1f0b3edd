/*
 * Runs the measuring tool as a separate process and checks its exit status, its two output streams
 * and the files it leaves. Many tests write a small bitmap into the fixture's directory and call
 * Run; those that need pipes, limits or special devices build their own shell command. Status 0 is
 * success, 1 means there was nothing to measure, and 2 covers bad input, bad options and failed
 * writes. Graph files are compared byte for byte with those of a plain run or with committed ones,
 * so a reference run must succeed before its file is used.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bmp_fixtures.h"
#include "cli_fixture.h"
#include "core/graph/graph_stream.h"
#include "samplegen/samplegen.h"

namespace {

// A 9 x 7 picture with a 4 x 3 particle whose top-left pixel is (2, 1).
CSampleImage SmallParticle(uint8_t value = 255)
{
    // The loops' upper bounds are exclusive: columns 2 to 5 and rows 1 to 3 are set, 12 pixels,
    // the area expected in the tests below.
    CSampleImage img = MakeBlankImage(9, 7);
    for (int y = 1; y < 4; ++y)
        for (int x = 2; x < 6; ++x)
            img.at(x, y) = value;
    // It does not touch the rectangle, whose nearest corner is (5, 3), so it must not add to the
    // area. It also serves as the particle too small to measure.
    img.at(8, 6) = value; // a lone pixel in the bottom-right corner
    return img;
}

} // namespace

// Every refusal must give exactly one line on standard error and nothing on standard output, so a
// script never sees half a report. The status tells unusable input or options, 2, from a readable
// image without a measurable particle, 1.
TEST_F(CliTest, BadInputGivesOneLineAndAStatus)
{
    const std::string good = WriteFile("good.bmp", SampleToBmpFile(SmallParticle()));
    std::vector<uint8_t> reversed = SampleToBmpFile(SmallParticle());
    std::swap(reversed[0], reversed[1]);
    std::vector<uint8_t> truncated = SampleToBmpFile(SmallParticle());
    // The header still announces the whole picture, so the loader has to compare it with the bytes
    // that are really there.
    truncated.resize(truncated.size() - 5);
    struct Case {
        const char* name;
        std::string args;
        int status;
        const char* says;
    };
    // The WriteFile calls run while this array is initialised, so all the input files exist before
    // the first case runs. Their paths are used unquoted, which works because the temporary
    // directory's name and these file names hold no blanks.
    const Case cases[] = {
        {"missing file", Path("missing.bmp") + " --seed 1,1", 2, "No such file"},
        {"empty file", WriteFile("empty.bmp", {}) + " --seed 1,1", 2, "Couldn't load DIB"},
        {"13-byte file", WriteFile("13.bmp", std::vector<uint8_t>(13, 'B')) + " --seed 1,1", 2, "Couldn't load DIB"},
        {"MB magic", WriteFile("mb.bmp", reversed) + " --seed 1,1", 2, "Couldn't load DIB"},
        {"truncated rows", WriteFile("cut.bmp", truncated) + " --seed 1,1", 2, "Couldn't load DIB"},
        {"width 2^31-1", WriteFile("w.bmp", MakeBitmapFile(40, 0x7FFFFFFF, 2, 8, 0, 0, 1024, 64)) + " --seed 1,1", 2,
         "Couldn't load DIB"},
        {"height 2^31-1", WriteFile("h.bmp", MakeBitmapFile(40, 4, 0x7FFFFFFF, 8, 0, 0, 1024, 64)) + " --seed 1,1", 2,
         "Couldn't load DIB"},
        {"negative width", WriteFile("nw.bmp", MakeBitmapFile(40, -4, 2, 8, 0, 0, 1024, 8)) + " --seed 1,1", 2,
         "DIB is too large"},
        {"huge PNG", Input("hostile_huge.png") + " --seed 1,1", 2, "100000 x 100000"},
        {"huge TIFF", Input("hostile_huge.tif") + " --seed 1,1", 2, "100000 x 100000"},
        {"truncated TIFF", Input("hostile_truncated.tif") + " --seed 1,1", 2, "cannot be decoded"},
        {"level above the scale", Input("shapes_grey8.png") + " --seed 6,14 --threshold 256", 2, "0-255"},
        {"bad level", Input("shapes_grey8.png") + " --seed 6,14 --threshold half", 2, "--threshold"},
        {"threshold of an indexed bitmap", good + " --seed 2,1 --threshold 9", 2, "indexed bitmap"},
        {"RLE8 run past its row", WriteFile("rle.bmp", MakeBitmapFile(40, 4, 2, 8, 1, 0, 1024, 8)) + " --seed 1,1", 2,
         "RLE run"},
        {"colour table past the end", WriteFile("ct.bmp", MakeBitmapFile(40, 4, 2, 8, 0, 9000, 1024, 8)) + " --seed 1,1",
         2, "Couldn't load DIB"},
        {"seed outside", good + " --seed 9,0", 2, "outside the 9 x 7 image"},
        {"negative seed", good + " --seed 0,-1", 2, "outside"},
        {"seed on background", good + " --seed 0,0 --particle 255", 1, "nothing to measure"},
        {"seed not the given value", good + " --seed 2,1 --particle 7", 1, "nothing to measure"},
        {"one-pixel particle", good + " --seed 8,6", 1, "nothing to measure"},
        {"no seed", good, 2, "--seed"},
        {"bad seed", good + " --seed 1", 2, "--seed"},
        {"bad methods", good + " --seed 2,1 --methods hybrid,fast", 2, "--methods"},
        {"bad particle", good + " --seed 2,1 --particle 256", 2, "--particle"},
        {"bad format", good + " --seed 2,1 --format xml", 2, "--format"},
        {"unknown option", good + " --seed 2,1 --fast", 2, "unknown option"},
        {"unwritable output", good + " --seed 2,1 -o /nonexistent/dir/x.gra", 2, "cannot write"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult r = Run(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(Lines(r.err), 1) << r.err;
        // Only a telling fragment is matched, so the wording around it may change without breaking
        // the case.
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

TEST_F(CliTest, ThresholdedImagesSayTheirLevelAndSaveTheTwoValuedImage)
{
    // No level is given, so the tool picks one by Otsu's method and must report it. The image with
    // that threshold applied is saved too, for the second run.
    const RunResult otsu = Run(Input("shapes_rgb.png") + " --seed 6,14 --methods none --save-binary " +
                               Path("binary.bmp") + " -o " + Path("png.gra"));
    ASSERT_EQ(otsu.status, 0) << otsu.err;
    EXPECT_NE(otsu.out.find("threshold    level 90 of 0-255 (Otsu), particles above it"), std::string::npos)
        << otsu.out;
    // The saved image measures to the same graph file as a bitmap.
    const RunResult again = Run(Path("binary.bmp") + " --seed 6,14 --methods none -o " + Path("bmp.gra"));
    ASSERT_EQ(again.status, 0) << again.err;
    // The saved image is already two-valued, so the second run must not apply or report a
    // threshold. Equal graph files then show that the saved pixels are the ones that were
    // measured.
    EXPECT_EQ(again.out.find("threshold"), std::string::npos);
    EXPECT_EQ(Slurp(Path("png.gra")), Slurp(Path("bmp.gra")));

    // A level of 40000 is possible only on the 16-bit scale, so the report must name 65535 as its
    // maximum and not 255.
    const RunResult given = Run(Input("shapes_grey16.tif") + " --seed 28,12 --threshold 40000 --format json");
    ASSERT_EQ(given.status, 0) << given.err;
    EXPECT_NE(given.out.find("\"threshold\":{\"level\":40000,\"maxValue\":65535,\"method\":\"given\","
                             "\"darkParticles\":false}"),
              std::string::npos)
        << given.out;

    // Dark particles: the ground becomes the particle, the bright shapes its background.
    const RunResult dark = Run(Input("shapes_grey8.png") + " --seed 0,0 --methods none --dark-particles");
    ASSERT_EQ(dark.status, 0) << dark.err;
    // Together with "above it" in the first run this fixes the edge case: a pixel exactly at the
    // level counts as dark, whichever side is the particle.
    EXPECT_NE(dark.out.find("particles at or below it"), std::string::npos) << dark.out;
}

TEST_F(CliTest, MeasuresAndSavesTheGraphFile)
{
    const std::string image = WriteFile("p.bmp", SampleToBmpFile(SmallParticle()));
    const RunResult r = Run(image + " --seed 2,2 --limits 0,0.6,50 -o " + Path("p.gra"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.err.empty());
    EXPECT_NE(r.out.find("Feret        3 pixels"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("area         12 pixels"), std::string::npos) << r.out;

    CDiskFile f(Path("p.gra"), CDiskFile::modeRead);
    GRAPHDATA d;
    GraphDataInit(&d);
    ASSERT_TRUE(GraphStreamRead(&d, f));
    // The 4 x 3 rectangle clicked in its left column: 10 contour points, 3 x 2 extent, Feret 3 (the diagonal 3.6).
    EXPECT_EQ(d.nContourPts, 10);
    // The extents are differences between the outermost pixel coordinates, not pixel counts: 5 - 2
    // = 3 across and 3 - 1 = 2 down. The contour count above is the 12 pixels less the 2 inner
    // ones.
    EXPECT_EQ(d.nWidth, 3);
    EXPECT_EQ(d.nHeight, 2);
    EXPECT_EQ(d.nFeret, 3);
    EXPECT_EQ(d.lParticlePts, 12);
    EXPECT_TRUE(d.bHybrid && d.bBoxCount && d.bMass);
    // The file ends exactly where the record does, with nothing after it.
    EXPECT_EQ(f.GetLength(), GraphStreamSize(d));
}

// Four clicks inside the same particle must lead to the same trace start, the same contour and the
// same bytes in the file, and agree with the row that --all prints for it.
TEST_F(CliTest, AnyPixelOfTheParticleGivesItsFileAndItsAllRow)
{
    const std::string image = std::string(ZANDRY_SOURCE_DIR) + "/samples/koch4.bmp";
    const RunResult all = Run("'" + image + "' --all --format csv");
    ASSERT_EQ(all.status, 0) << all.err;
    // One particle: its seed and contour length, from the header's columns.
    const std::string row = all.out.substr(all.out.find('\n') + 1);
    // The commas on both sides make this match whole columns; without them 199 could match inside
    // a longer number.
    ASSERT_NE(row.find(",199,378,"), std::string::npos) << all.out;

    std::string first;
    for (const char* seed : {"199,378", "200,200", "60,120", "300,300"}) {
        SCOPED_TRACE(seed);
        const RunResult r = Run("'" + image + "' --seed " + seed + " --format json -o '" + Path("k.gra") + "'");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("\"traceSeed\":{\"x\":199,\"y\":378}"), std::string::npos) << r.out.substr(0, 300);
        const std::string bytes = Slurp(Path("k.gra"));
        // The first seed sets the reference and trivially equals itself; the other three are
        // compared with it.
        if (first.empty())
            first = bytes;
        EXPECT_EQ(bytes, first);
        const std::string points = "\"nContourPts\":";
        const size_t at = r.out.find(points);
        ASSERT_NE(at, std::string::npos);
        // Cuts out the digits between the key and the next comma. The key is 14 characters long,
        // so with the key at 100 and the comma at 117 the length is 117 - 100 - 14 = 3.
        const std::string n = r.out.substr(at + points.size(), r.out.find(',', at) - at - points.size());
        EXPECT_NE(row.find("," + n + ","), std::string::npos) << "contour of " << n << " points, --all row " << row;
    }
    const RunResult text = Run("'" + image + "' --seed 200,200");
    EXPECT_NE(text.out.find("traced from  199,378"), std::string::npos) << text.out.substr(0, 400);
}

// The samples' graph files as committed: made once, clicked on each
// particle's seed, and expected byte for byte from the README's clicks.
TEST_F(CliTest, SamplesGiveTheirGoldenGraphFiles)
{
    const std::string dir = std::string(ZANDRY_SOURCE_DIR);
    const struct {
        const char* golden;
        const char* image;
        const char* options;
    } cases[] = {
        {"koch4.gra", "koch4.bmp", "--seed 200,200"},
        {"aggregate.gra", "aggregate.bmp", "--seed 150,150 --limits 0,0.6,100"},
        {"disc.gra", "disc.bmp", "--seed 64,64 --methods box,mass --no-area"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        const RunResult r =
            Run("'" + dir + "/samples/" + c.image + "' " + c.options + " -o '" + Path("g.gra") + "'");
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string want = Slurp(dir + "/tests/golden/" + c.golden);
        // Slurp gives an empty string for a file it cannot open, so without this a missing golden
        // file would equal a missing result.
        ASSERT_FALSE(want.empty());
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both binary files on a
        // mismatch.
        EXPECT_TRUE(Slurp(Path("g.gra")) == want) << "differs from tests/golden/" << c.golden;
    }
}

// Box counting alone is asked for, so the hybrid section must be present as null rather than left
// out, and --no-area must leave the particle's pixel count at 0.
TEST_F(CliTest, JsonReportHoldsTheRecordExactly)
{
    const std::string image = WriteFile("p.bmp", SampleToBmpFile(SmallParticle()));
    const RunResult r = Run(image + " --seed 2,3 --methods box --no-area --format json");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"nFeret\":3"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"lParticlePts\":0"), std::string::npos);
    EXPECT_NE(r.out.find("\"hybrid\":null"), std::string::npos);
    EXPECT_NE(r.out.find("\"boxes\":["), std::string::npos);
    // One third in single precision. Eight digits are needed to read the same float back:
    // 0.3333333 would give its neighbour.
    EXPECT_NE(r.out.find("\"steps\":[0.33333334]"), std::string::npos) << r.out;
}

TEST_F(CliTest, UnwritableReportIsAFailure)
{
    const std::string image = WriteFile("p.bmp", SampleToBmpFile(SmallParticle()));
    // Writes to /dev/full fail for lack of space. A short report may wait in a buffer until the
    // end, so the tool has to check the final flush as well. Run is not used because it sends
    // standard output to a file.
    const std::string cmd = std::string("'") + ZANDRY_MEASURE_PATH + "' '" + image + "' --seed 2,2 >/dev/full 2>'" +
                            Path("stderr") + "'";
    const int raw = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    EXPECT_NE(Slurp(Path("stderr")).find("cannot write the report"), std::string::npos);
}

// An image from a pipe is opened once and its kind told from the bytes read
// first (before, the first open took the bytes and the second waited for
// ever): a FIFO with a writer, /dev/stdin and "-" are measured as the file
// is, bitmaps and other images alike.
TEST_F(CliTest, PipedImagesAreReadOnce)
{
    const std::string image = WriteFile("p.bmp", SampleToBmpFile(SmallParticle()));
    const std::string fifo = Path("image.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The reference for the bitmap cases: the same image read by its ordinary path.
    const RunResult direct = Run("'" + image + "' --seed 2,2 --format json");
    ASSERT_EQ(direct.status, 0) << direct.err;
    // A tool that opened the FIFO a second time would wait for a writer that is gone. The timeout
    // turns that into a failing status, 124, instead of a test that hangs.
    const std::string measure = std::string("timeout 10 '") + ZANDRY_MEASURE_PATH + "' ";
    // Goes at the end of each command, so in a pipeline it redirects the tool and not cat. The
    // status is then the tool's as well, since a pipeline returns that of its last command.
    const std::string tail = " >'" + Path("stdout") + "' 2>'" + Path("stderr") + "'";
    // The FIFO's writer runs in the background because opening a FIFO for writing blocks until a
    // reader opens it. Each case also holds the name under which the report should list the image.
    const struct {
        std::string cmd, name;
    } cases[] = {
        {"(cat '" + image + "' >'" + fifo + "' &); " + measure + "'" + fifo + "' --seed 2,2 --format json", fifo},
        {"cat '" + image + "' | " + measure + "/dev/stdin --seed 2,2 --format json", "/dev/stdin"},
        {"cat '" + image + "' | " + measure + "- --seed 2,2 --format json", "-"},
        {"(cat '" + image + "' >'" + fifo + "' &); " + measure + "'" + fifo + "' --all --format json", fifo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cmd);
        const int raw = std::system((c.cmd + tail).c_str());
        ASSERT_TRUE(WIFEXITED(raw));
        EXPECT_EQ(WEXITSTATUS(raw), 0) << Slurp(Path("stderr"));
        const std::string out = Slurp(Path("stdout"));
        // The --all report has another form than the reference, so only the particle's seed is
        // looked for there.
        if (c.cmd.find("--all") == std::string::npos) {
            std::string expected = direct.out;
            // The report repeats the image name as given. Once that is swapped, everything else
            // must match the direct run to the byte.
            expected.replace(expected.find(image), image.size(), c.name);
            EXPECT_EQ(out, expected);
        } else {
            EXPECT_NE(out.find("\"seed_x\":2"), std::string::npos) << out;
        }
    }
    // Other images the same, their bytes given to Qt's readers as read;
    // a bomb refused from its header as from a file.
    const std::string inputs = std::string(ZANDRY_SOURCE_DIR) + "/tests/fixtures/inputs/";
    const RunResult file = Run("'" + inputs + "shapes_grey8.png' --seed 10,22 --format json");
    ASSERT_EQ(file.status, 0) << file.err;
    int raw = std::system(("cat '" + inputs + "shapes_grey8.png' | " + measure + "- --seed 10,22 --format json" + tail).c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0) << Slurp(Path("stderr"));
    std::string expected = file.out;
    // The 16 is the length of "shapes_grey8.png", so the whole path is replaced by the dash.
    expected.replace(expected.find(inputs + "shapes_grey8.png"), inputs.size() + 16, "-");
    EXPECT_EQ(Slurp(Path("stdout")), expected);
    // The refusal must name the image's size and, with no file name to show, the dash it was given
    // as.
    raw = std::system(("cat '" + inputs + "bomb_16384.gif' | " + measure + "- --seed 0,0" + tail).c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    const std::string err = Slurp(Path("stderr"));
    EXPECT_EQ(Lines(err), 1);
    EXPECT_NE(err.find("-: the image has 16384 x 16383"), std::string::npos) << err;
}

TEST_F(CliTest, JsonStaysValidUtf8ForAnyPath)
{
    // The byte FF never occurs in valid UTF-8, and the quote has to be escaped in JSON. The
    // backslash before the quote also ends the hex escape, which would otherwise take in further
    // hex digits.
    const std::string image = WriteFile("p\xff\"q.bmp", SampleToBmpFile(SmallParticle()));
    const RunResult r = Run("'" + image + "' --seed 2,2 --format json");
    ASSERT_EQ(r.status, 0) << r.err;
    // EF BF BD is U+FFFD, the replacement character, standing for the bad byte; the quote follows
    // with its backslash.
    EXPECT_NE(r.out.find("p\xEF\xBF\xBD\\\"q.bmp"), std::string::npos) << r.out;
}

TEST_F(CliTest, HelpAndVersion)
{
    RunResult r = Run("--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("usage: zandry-measure"), std::string::npos);
    r = Run("--version");
    EXPECT_EQ(r.status, 0);
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(r.out.rfind("zandry-measure ", 0), 0u);
}

// Both options end with status 0 when their text gets out, so the 2 here comes from the failed
// write alone.
TEST_F(CliTest, HelpAndVersionThatCannotBeWrittenFail)
{
    for (const char* option : {"--help", "--version"}) {
        const std::string cmd = std::string("'") + ZANDRY_MEASURE_PATH + "' " + option + " >/dev/full 2>'" +
                                Path("stderr") + "'";
        const int raw = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(raw));
        EXPECT_EQ(WEXITSTATUS(raw), 2) << option;
        const std::string err = Slurp(Path("stderr"));
        EXPECT_EQ(Lines(err), 1) << err;
        EXPECT_NE(err.find("cannot write to standard output"), std::string::npos) << err;
    }
}

TEST_F(CliTest, GraphFileToStandardOutputIsTheFileAlone)
{
    const std::string image = WriteFile("p.bmp", SampleToBmpFile(SmallParticle()));
    ASSERT_EQ(Run("'" + image + "' --seed 2,2 -o '" + Path("file.gra") + "'").status, 0);
    // Through a link of our own to standard output, so the check never touches /dev.
    ASSERT_EQ(symlink("/proc/self/fd/1", Path("stdout-link").c_str()), 0);
    // The link leads through /proc/self, so it resolves to the standard output of whichever
    // process opens it, here the pipe to cmp.
    for (const std::string& target : {std::string("/dev/stdout"), Path("stdout-link")}) {
        // cmp fails on the first differing or extra byte, so a report printed into the same stream
        // would be caught. The pipeline's status is that of cmp.
        const std::string cmd = std::string("'") + ZANDRY_MEASURE_PATH + "' '" + image + "' --seed 2,2 -o '" +
                                target + "' | cmp - '" + Path("file.gra") + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << target;
    }
}

TEST_F(CliTest, GraphFileToAFifoLeavesTheFifo)
{
    const std::string image = WriteFile("p.bmp", SampleToBmpFile(SmallParticle()));
    ASSERT_EQ(Run("'" + image + "' --seed 2,2 -o '" + Path("file.gra") + "'").status, 0);
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
    // The reader starts in the background because the tool's open of the FIFO needs one. The final
    // wait lets cat finish read.gra before it is compared, and the timeout ends a reader whose
    // writer never comes. A bare wait returns 0, so the comparison below, not this status, shows
    // whether the tool wrote properly.
    const std::string cmd = "timeout 10 cat '" + Path("fifo") + "' >'" + Path("read.gra") + "' & '" + ZANDRY_MEASURE_PATH +
                            "' '" + image + "' --seed 2,2 -o '" + Path("fifo") + "' >/dev/null; wait";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(Slurp(Path("read.gra")), Slurp(Path("file.gra")));
    struct stat st {};
    // lstat looks at the entry itself. Writing a temporary and renaming it over the target would
    // have left a regular file here.
    ASSERT_EQ(lstat(Path("fifo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(CliTest, FullDeviceIsAWriteErrorAndStaysADevice)
{
    // Character device 1, 7 is what /dev/full is on Linux. A node of the test's own keeps the
    // system's one out of reach if the tool replaced its target. Making one needs privileges,
    // hence the skip.
    if (mknod(Path("full").c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        GTEST_SKIP() << "cannot make device nodes here";
    const std::string image = WriteFile("p.bmp", SampleToBmpFile(SmallParticle()));
    const RunResult r = Run("'" + image + "' --seed 2,2 -o '" + Path("full") + "'");
    EXPECT_EQ(r.status, 2);
    // The whole text is compared, so the system's reason for the failure has to survive until the
    // message is printed.
    EXPECT_EQ(r.err, "zandry-measure: cannot write " + Path("full") + ": No space left on device\n");
    struct stat st {};
    ASSERT_EQ(lstat(Path("full").c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST_F(CliTest, DanglingLinkAndLongNameGetTheirFiles)
{
    const std::string image = WriteFile("p.bmp", SampleToBmpFile(SmallParticle()));
    ASSERT_EQ(Run("'" + image + "' --seed 2,2 -o '" + Path("file.gra") + "'").status, 0);
    // The target is relative, so it resolves in the link's own directory, and it does not exist
    // until the tool creates it.
    ASSERT_EQ(symlink("made.gra", Path("link.gra").c_str()), 0);
    // 251 + 4 = 255 characters, the longest name common Linux file systems allow. A temporary
    // named by adding to the full name would be too long to create.
    const std::string longName = std::string(251, 'n') + ".gra";
    for (const std::string& target : {Path("link.gra"), Path(longName)}) {
        const RunResult r = Run("'" + image + "' --seed 2,2 -o '" + target + "'");
        EXPECT_EQ(r.status, 0) << r.err;
    }
    EXPECT_EQ(Slurp(Path("made.gra")), Slurp(Path("file.gra")));
    EXPECT_EQ(Slurp(Path(longName)), Slurp(Path("file.gra")));
    struct stat st {};
    ASSERT_EQ(lstat(Path("link.gra").c_str(), &st), 0);
    // The output must go through the link to made.gra; a rename onto the link's own name would
    // have put a regular file in its place.
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_F(CliTest, FileSizeLimitIsAWriteErrorThatKeepsTheOldFile)
{
    const std::string image = std::string(ZANDRY_SOURCE_DIR) + "/samples/koch4.bmp";
    // Forty recognisable bytes stand in for an older result, which must still be there after the
    // failed write.
    const std::string target = WriteFile("kept.gra", std::vector<uint8_t>(40, 7));
    const std::string before = Slurp(target);
    // ulimit -f counts 512-byte blocks; the sample's graph file is several.
    const std::string cmd = "ulimit -f 1; '" + std::string(ZANDRY_MEASURE_PATH) + "' '" + image +
                            "' --seed 200,200 -o '" + target + "' >/dev/null 2>'" + Path("stderr") + "'";
    // The inner shell keeps the limit away from the test process. The command sits in double
    // quotes, so the single quotes around its paths still work inside.
    const int raw = std::system(("sh -c \"" + cmd + "\"").c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << "ended by a signal";
    // Going over the limit raises SIGXFSZ, which by default ends the process. Status 2 and the
    // message below are possible only if the write fails with an error instead.
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    EXPECT_EQ(Slurp(Path("stderr")), "zandry-measure: cannot write " + target + ": File too large\n");
    EXPECT_EQ(Slurp(target), before);
    // The pattern stands outside the quotes so that the shell expands it. ls fails when nothing
    // matches, so a nonzero status is the good result; it covers names made of the target, a dot
    // and more.
    EXPECT_NE(std::system(("ls '" + target + "'.* >/dev/null 2>&1").c_str()), 0) << "a temporary was left";
}

// A module beside the program from another build is refused before any of
// its functions runs (they abort), saying what to do; bitmaps still measure.
TEST_F(CliTest, ImportModuleOfAnotherVersionIsRefused)
{
    const struct {
        const char* module;
        const char* says;
    } cases[] = {
        {ZANDRY_STALE_IMPORT_VERSIONED, "is of version 999, this program needs version"},
        {ZANDRY_STALE_IMPORT_UNVERSIONED, "has no version"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.module);
        // The tool is copied as well because it takes the module lying beside it. The second case
        // overwrites both files in the same directory.
        ASSERT_EQ(std::system(("cp '" + std::string(ZANDRY_MEASURE_PATH) + "' '" + Path("zandry-measure") + "' && cp '" +
                               c.module + "' '" + Path("zandry-import.so") + "'")
                                  .c_str()),
                  0);
        const std::string tool = "'" + Path("zandry-measure") + "' ";
        // A PNG needs the import module, so this run has to meet the foreign one.
        const std::string cmd = tool + "'" + Input("shapes_grey8.png") + "' --seed 6,14 >'" + Path("out") + "' 2>'" +
                                Path("err") + "'";
        const int raw = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(raw)) << "ended by a signal: a function of the module ran";
        EXPECT_EQ(WEXITSTATUS(raw), 2);
        const std::string err = Slurp(Path("err"));
        EXPECT_NE(err.find("cannot load the image readers"), std::string::npos) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_NE(err.find("reinstall it with this program"), std::string::npos) << err;
        // The foreign module is still beside the program here, so success shows that a bitmap is
        // measured without it.
        const std::string bmp = tool + "'" + std::string(ZANDRY_SOURCE_DIR) + "/samples/disc.bmp' --seed 64,64 >/dev/null";
        EXPECT_EQ(std::system(bmp.c_str()), 0);
    }
}
