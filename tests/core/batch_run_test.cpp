// The batch behind --all, run from memory and cancelled: what the desktop
// and the Python module rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "batch_run.h"
#include "cli_fixture.h"
#include "core/image/dib.h"
#include "core/image/dib_file.h"
#include "core/platform/file.h"
#include "particle_fixture.h"

namespace {

// Collects the CSV lines as CTableWriter writes them, and cancels once a
// number of particles are measured.
class CCollectSink : public CBatchSink {
public:
    explicit CCollectSink(int cancelAfter = -1) : m_cancelAfter(cancelAfter) {}
    void ImageRows(size_t image, const std::vector<const CParticleRow*>& rows,
                   const std::vector<const std::string*>& tails) override
    {
        for (size_t i = 0; i < rows.size(); ++i)
            lines.push_back(std::to_string(image) + ":" + CTableWriter::CsvField(*rows[i]->file) + "," +
                            std::to_string(rows[i]->particle) + *tails[i]);
    }
    void ImageFailed(size_t image, const std::string& error) override
    {
        failures.push_back(std::to_string(image) + ":" + error);
    }
    void Progress(size_t done, size_t, size_t, size_t, bool) override
    {
        if (m_cancelAfter >= 0 && done >= size_t(m_cancelAfter))
            m_cancel = true;
    }
    bool Cancelled() override { return m_cancel; }

    std::vector<std::string> lines, failures;

private:
    const int m_cancelAfter;
    std::atomic<bool> m_cancel{false};
};

class BatchRunTest : public CliTest {
protected:
    CMeasureOptions Options(const std::vector<std::string>& args) const
    {
        std::vector<std::string> words = {"zandry-measure"};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        CMeasureOptions opts;
        std::string error;
        EXPECT_EQ(ParseMeasureOptions(int(argv.size()), argv.data(), &opts, &error), ParseResult::ok) << error;
        return opts;
    }
    static CGlobalHandle ReadBlock(const std::vector<uint8_t>& bytes)
    {
        CMemFile file(bytes);
        return CGlobalHandle(DibReadFile(file));
    }
    // The lines of --all's CSV after the header.
    static std::vector<std::string> Body(const std::string& csv, const std::string& prefix)
    {
        std::vector<std::string> lines;
        size_t at = csv.find('\n') + 1;
        while (at < csv.size()) {
            const size_t end = csv.find('\n', at) + 1;
            lines.push_back(prefix + csv.substr(at, end - at));
            at = end;
        }
        return lines;
    }
};

} // namespace

// A block already in memory gives the rows --all gives for its file, and a
// file and blocks mix in one run, each image's rows in the order given.
TEST_F(BatchRunTest, BlocksInMemoryGiveTheTableOfTheirFiles)
{
    const std::vector<uint8_t> bytes = SampleToBmpFile(KnownParticles());
    const std::string path = WriteFile("known.bmp", bytes);
    for (const std::vector<std::string>& extra : {std::vector<std::string>{}, {"--fit", "2:9"}}) {
        std::vector<std::string> args = {path, "--all"};
        std::string line = path + " --all";
        for (const std::string& e : extra) {
            args.push_back(e);
            line += " " + e;
        }
        SCOPED_TRACE(line);
        const RunResult cli = Run(line);
        ASSERT_EQ(cli.status, 0) << cli.err;

        std::vector<CBatchImage> images;
        images.push_back(CBatchImage{path, ReadBlock(bytes)});
        images.push_back(CBatchImage{path, {}});
        images.push_back(CBatchImage{path, ReadBlock(bytes)});
        ASSERT_TRUE(images[0].dib && images[2].dib);
        CCollectSink sink;
        const CBatchSummary done = RunBatch(Options(args), std::move(images), sink);
        EXPECT_TRUE(sink.failures.empty());
        EXPECT_FALSE(done.cancelled);
        EXPECT_EQ(done.skipped, 3); // the speck, in each image
        std::vector<std::string> expected;
        for (const char* image : {"0:", "1:", "2:"})
            for (const std::string& line : Body(cli.out, image))
                expected.push_back(line);
        EXPECT_EQ(sink.lines, expected);
        EXPECT_EQ(done.rows, expected.size());
    }
}

// Cancelled between particles: the particles measured so far are given,
// each the row the whole run gives for that seed (numbers aside), and the
// summary says so.
TEST_F(BatchRunTest, CancelKeepsTheRowsDone)
{
    const std::vector<uint8_t> bytes = SampleToBmpFile(KnownParticles());
    const std::string path = WriteFile("known.bmp", bytes);
    const CMeasureOptions opts = Options({path, "--all", "-j", "1"});
    CCollectSink whole;
    std::vector<CBatchImage> one;
    one.push_back(CBatchImage{path, {}});
    RunBatch(opts, std::move(one), whole);
    ASSERT_EQ(whole.lines.size(), 6u);

    std::vector<CBatchImage> images;
    images.push_back(CBatchImage{path, {}});
    images.push_back(CBatchImage{path, {}});
    // With one worker, the calling thread measures one particle at a time
    // and reports after each.
    CCollectSink cancelled(2);
    const CBatchSummary done = RunBatch(opts, std::move(images), cancelled);
    EXPECT_TRUE(done.cancelled);
    ASSERT_EQ(cancelled.lines.size(), 2u);
    EXPECT_EQ(done.rows, 2u);
    // Everything after the particle number is the whole run's row of that seed.
    auto afterNumber = [](const std::string& line) {
        const size_t comma = line.find(',', line.find(',') + 1);
        return line.substr(comma);
    };
    std::vector<std::string> whole_tails;
    for (const std::string& line : whole.lines)
        whole_tails.push_back(afterNumber(line));
    for (const std::string& line : cancelled.lines) {
        EXPECT_EQ(line.substr(0, 2), "0:");
        EXPECT_NE(std::find(whole_tails.begin(), whole_tails.end(), afterNumber(line)), whole_tails.end()) << line;
    }
}

// A sink may keep the block each image was measured in: the very block it
// gave, or the file as the run read it; an image that failed gives none.
TEST_F(BatchRunTest, ASinkKeepsTheBlocksMeasured)
{
    const std::vector<uint8_t> bytes = SampleToBmpFile(KnownParticles());
    const std::string path = WriteFile("known.bmp", bytes);
    class CKeepSink : public CCollectSink {
    public:
        void ImageBlock(size_t image, CGlobalHandle* pDib) override { kept[image] = std::move(*pDib); }
        std::map<size_t, CGlobalHandle> kept;
    };
    std::vector<CBatchImage> images;
    images.push_back(CBatchImage{path, {}});
    images.push_back(CBatchImage{path + ".missing", {}});
    images.push_back(CBatchImage{path, ReadBlock(bytes)}); // the last: its block would go on a worker
    const HGLOBAL given = images[2].dib.get();
    CKeepSink sink;
    RunBatch(Options({path, "--all", "-j", "2"}), std::move(images), sink);
    EXPECT_EQ(sink.failures.size(), 1u);
    ASSERT_EQ(sink.kept.size(), 2u);
    ASSERT_TRUE(sink.kept.count(0) && sink.kept.count(2));
    EXPECT_EQ(sink.kept[2].get(), given);

    const CGlobalHandle read = ReadBlock(bytes);
    CGlobalLock expected(read.get());
    ASSERT_TRUE(expected);
    const int32_t w = DibPixelWidth(expected.get()), h = DibPixelHeight(expected.get());
    const size_t rowBytes = size_t(DibRowBytes(w, 8));
    for (size_t image : {size_t(0), size_t(2)}) {
        SCOPED_TRACE(image);
        CGlobalLock kept(sink.kept[image].get());
        ASSERT_TRUE(kept);
        ASSERT_EQ(DibPixelWidth(kept.get()), w);
        ASSERT_EQ(DibPixelHeight(kept.get()), h);
        EXPECT_EQ(std::memcmp(DibBitsPtr(kept.get()), DibBitsPtr(expected.get()), rowBytes * size_t(h)), 0);
    }
}
