// zandry-measure --fit, --svg and --page-size, run as a program.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/graph/graph_stream.h"
#include "core/platform/file.h"
#include "core/render/graph_page.h"
#include "core/render/line_texts.h"
#include "render_fixtures.h"

namespace {

// Pasted unquoted at the front of the argument string in each test here, so the source directory
// must hold no blanks or shell characters. The seed is part of it, so a test only adds the options
// it is about.
const std::string kKoch = std::string(ZANDRY_SOURCE_DIR) + "/samples/koch4.bmp --seed 200,200";

// The status is -1 when the tool was ended by something other than a normal exit, so a comparison
// with 0 or 2 fails then too.
struct RunResult {
    int status;
    std::string out, err;
};

class CliFitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A writable array, not a string literal, because mkdtemp replaces the six X's in place.
        char templ[] = "/tmp/zandry-fit-XXXXXX";
        m_dir = mkdtemp(templ);
    }
    // GoogleTest also calls this after a failed ASSERT has left the test body early, so the
    // directory goes away on those paths as well.
    void TearDown() override { std::system(("rm -rf '" + m_dir + "'").c_str()); }

    std::string Path(const std::string& name) const { return m_dir + "/" + name; }

    static std::string Slurp(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        // The empty braces build the end-of-stream iterator. A file that cannot be opened gives an
        // empty string rather than an error, so a check that must tell missing from empty needs
        // Exists.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static bool Exists(const std::string& path)
    {
        struct stat st;
        // stat follows links and succeeds for directories too, so true means that something is
        // there, not that it is a regular file.
        return stat(path.c_str(), &st) == 0;
    }

    // The arguments go to the shell as they are, so the caller quotes the paths in them. Input
    // comes from /dev/null, so the tool cannot wait for a terminal. The next call overwrites both
    // capture files, which is why their contents are copied into the result.
    RunResult Run(const std::string& args) const
    {
        const std::string cmd = std::string("'") + ZANDRY_MEASURE_PATH + "' " + args + " >'" + Path("stdout") +
                                "' 2>'" + Path("stderr") + "' </dev/null";
        const int raw = std::system(cmd.c_str());
        return RunResult{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(Path("stdout")), Slurp(Path("stderr"))};
    }

    // The record the tool measured, from its graph file.
    GRAPHDATA Measured(const std::string& gra) const
    {
        // ASSERT_TRUE needs a function returning void, so a failed read is recorded with
        // EXPECT_TRUE and the record is returned anyway. The caller's later checks then run on
        // whatever the read left in it.
        GRAPHDATA d;
        GraphDataInit(&d);
        CDiskFile f(gra, CDiskFile::modeRead);
        std::string why;
        EXPECT_TRUE(GraphStreamRead(&d, f, &why)) << why;
        return d;
    }

    std::string m_dir;
};

// The four rows of every line a page draws, as the page draws them from the
// record as it stands.
std::vector<std::string> PageRows(const GRAPHDATA& d, int page)
{
    // A page's line rows are the last texts it draws, so they are taken from the tail: with two
    // lines the last 8 texts. Too few texts give an empty vector, which the callers' size checks
    // catch, instead of an iterator before the beginning. A page without lines also gives an empty
    // vector.
    const std::vector<std::string> texts = TextsOf(PrimsOf<PrimText>(DrawGraphPage(d, page, {1000, 700, false})));
    const size_t n = 4 * size_t(d.nLines[page]);
    return texts.size() < n ? std::vector<std::string>{} : std::vector<std::string>(texts.end() - n, texts.end());
}

// Three results must agree for every page: the rows drawn from the saved file, the texts computed
// from its line ranges, and the report on standard output. No --methods is given, and lines are
// expected on pages 1 to 3.
TEST_F(CliFitTest, TheGraphFileKeepsTheLinesTheReportPrints)
{
    const RunResult r = Run(kKoch + " --fit 0:49 --fit 10:30 -o '" + Path("k.gra") + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const GRAPHDATA d = Measured(Path("k.gra"));
    // Indexed by page number, so the first entry is a filler for page 0, which has no method.
    const char* methods[] = {"", "hybrid", "box counting", "covering set"};
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        // Both lines as step indices, as given.
        EXPECT_EQ(d.nLines[page], 2);
        EXPECT_EQ(d.xLine1From[page], 0);
        EXPECT_EQ(d.xLine1To[page], 49);
        EXPECT_EQ(d.xLine2From[page], 10);
        EXPECT_EQ(d.xLine2To[page], 30);
        // The page drawn from the file shows the rows the report printed,
        // and those are the fits of the record's own lines.
        const std::vector<std::string> rows = PageRows(d, page);
        ASSERT_EQ(rows.size(), 8u);
        // Collects both lines' headings and rows as one block. A single search for it then proves
        // the order and that nothing stands between them, which separate searches would not.
        std::string want;
        for (int line = 1; line <= 2; ++line) {
            const std::optional<LINEFIT> fit = FitLine(d, page, line);
            ASSERT_TRUE(fit);
            const std::array<TEXTROW, 4> texts = LineTexts(*fit, page, line);
            want += "fit          page " + std::to_string(page) + " (" + methods[page] + "), line " +
                    std::to_string(line) + (line == 1 ? " over steps 0 to 49\n" : " over steps 10 to 30\n");
            for (int j = 0; j < 4; ++j) {
                EXPECT_EQ(rows[size_t(4 * (line - 1) + j)], texts[size_t(j)].text);
                want += "             " + texts[size_t(j)].text + "\n";
            }
        }
        EXPECT_NE(r.out.find(want), std::string::npos) << want << "in\n" << r.out;
    }
    EXPECT_EQ(d.nLines[0], 0);
    EXPECT_NE(r.out.find("LINE 2"), std::string::npos);
}

TEST_F(CliFitTest, OneFitStoresLineOneOnTheMeasuredPagesOnly)
{
    const RunResult r = Run(kKoch + " --methods hybrid,mass --fit 5:20 -o '" + Path("k.gra") + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    const GRAPHDATA d = Measured(Path("k.gra"));
    // One entry per page. Hybrid and mass are pages 1 and 3, so page 2, not measured, must keep
    // zeros although --fit was given.
    const int32_t want[4][5] = {// nLines, line 1, line 2
                                {0, 0, 0, 0, 0},
                                {1, 5, 20, 0, 0},
                                {0, 0, 0, 0, 0},
                                {1, 5, 20, 0, 0}};
    for (int page = 0; page <= 3; ++page) {
        const int32_t got[5] = {d.nLines[page], d.xLine1From[page], d.xLine1To[page], d.xLine2From[page],
                                d.xLine2To[page]};
        EXPECT_TRUE(std::equal(got, got + 5, want[page])) << "page " << page;
    }
    EXPECT_EQ(PageRows(d, 3).size(), 4u);
}

TEST_F(CliFitTest, WithoutFitTheFileIsTheMeasurementAlone)
{
    ASSERT_EQ(Run(kKoch + " -o '" + Path("plain.gra") + "'").status, 0);
    ASSERT_EQ(Run(kKoch + " --fit 0:49 --fit 10:30 -o '" + Path("fit.gra") + "'").status, 0);
    const std::string plain = Slurp(Path("plain.gra"));
    std::string fit = Slurp(Path("fit.gra"));
    // The same bytes once the lines' header words and the block are taken away.
    ASSERT_EQ(fit.size(), plain.size() + 80);
    // The tag is checked before the resize below cuts the block off. The size assertion above has
    // to come first, since substr throws when its start lies past the end.
    EXPECT_EQ(fit.substr(plain.size(), 4), "ZFIT");
    fit.resize(plain.size());
    // The end is exclusive, so bytes 48 to 73 are cleared, 26 in all. The comparison then holds
    // only if the plain file has zeros there and nothing else in the measurement changed.
    std::fill(fit.begin() + 48, fit.begin() + 74, '\0');
    EXPECT_EQ(fit, plain);
    EXPECT_EQ(plain.size(), GraphStreamSize(Measured(Path("plain.gra"))));
}

TEST_F(CliFitTest, JsonCarriesTheFigures)
{
    const RunResult r = Run(kKoch + " --methods box --fit 3:40 --format json -o '" + Path("k.gra") + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> rows = PageRows(Measured(Path("k.gra")), 2);
    ASSERT_EQ(rows.size(), 4u);
    // The expected array is put together without escaping, so it relies on the rows holding no
    // character that JSON must escape.
    std::string want = "\"rows\":[";
    for (int j = 0; j < 4; ++j)
        want += (j ? ",\"" : "\"") + rows[j] + "\"";
    want += "]";
    EXPECT_NE(r.out.find(want), std::string::npos) << r.out;
    // The first fragment fixes the order and values of the leading keys. The other keys are only
    // looked for by name, because their figures are not pinned here.
    for (const char* key : {"\"fits\":[{\"page\":2,\"method\":\"box counting\",\"line\":1,\"from\":3,\"to\":40,"
                            "\"fitted\":true,\"FD\":",
                            "\"error\":", "\"R\":", "\"slope\":", "\"intercept\":"})
        EXPECT_NE(r.out.find(key), std::string::npos) << key;
    EXPECT_EQ(r.out.find("\"page\":1"), std::string::npos) << "only measured pages";
}

TEST_F(CliFitTest, SvgPagesForTheMeasuredMethods)
{
    const RunResult r = Run(kKoch + " --methods hybrid,mass --fit 0:30 --svg '" + Path("koch") + "' --page-size 800,600");
    ASSERT_EQ(r.status, 0) << r.err;
    // Page 0 is written beside the pages of the chosen methods; page 2 is missing because box
    // counting was not asked for.
    EXPECT_TRUE(Exists(Path("koch-0.svg")));
    EXPECT_TRUE(Exists(Path("koch-1.svg")));
    EXPECT_FALSE(Exists(Path("koch-2.svg")));
    EXPECT_TRUE(Exists(Path("koch-3.svg")));
    const std::string general = Slurp(Path("koch-0.svg"));
    EXPECT_NE(general.find("width=\"800\" height=\"600\""), std::string::npos);
    EXPECT_NE(general.find(">General Information</text>"), std::string::npos);
    const std::string hybrid = Slurp(Path("koch-1.svg"));
    EXPECT_NE(hybrid.find(">Perimeter vs Step</text>"), std::string::npos);
    EXPECT_NE(hybrid.find("fill=\"#ff0000\">LINE 1</text>"), std::string::npos);
    EXPECT_NE(hybrid.find("stroke=\"#ff0000\" stroke-width=\"2\""), std::string::npos);
    // These two bytes are the plus-minus sign in UTF-8.
    EXPECT_NE(hybrid.find("\xC2\xB1"), std::string::npos);
}

// The range starts on an existing step but ends far beyond the last one, 9. It is not clipped to 2
// to 9: no line is drawn at all, and the run still succeeds with a notice on standard error.
TEST_F(CliFitTest, RangesBeyondTheStepsDrawAndPrintNoLine)
{
    const RunResult r = Run(kKoch + " --limits 0,0.5,10 --methods box --fit 2:65236 --svg '" + Path("k") + "' -o '" +
                            Path("k.gra") + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    // The file holds the range as given and printed, and it fits nothing there either.
    const GRAPHDATA d = Measured(Path("k.gra"));
    EXPECT_EQ(d.xLine1From[2], 2);
    EXPECT_EQ(d.xLine1To[2], 65236);
    EXPECT_FALSE(FitLine(d, 2, 1));
    EXPECT_NE(r.out.find("fit          page 2 (box counting), line 1 over steps 2 to 65236: no line\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.err, "zandry-measure: --fit 2:65236 draws no line: the steps run from 0 to 9\n");
    const std::string svg = Slurp(Path("k-2.svg"));
    EXPECT_NE(svg.find(">Number vs Step</text>"), std::string::npos);
    // The title found above shows that the page itself was drawn, so the missing stroke and label
    // mean a page without a line, not an empty file.
    EXPECT_EQ(svg.find("stroke-width=\"2\""), std::string::npos);
    EXPECT_EQ(svg.find("LINE 1"), std::string::npos);
}

TEST_F(CliFitTest, BadOptionsGiveOneLineAndStatusTwo)
{
    // Each string follows a valid image and seed, so the option alone causes the refusal. 5:5
    // shows that the two ends must differ and 7:3 that they must ascend; three --fit options are
    // one more than a page has lines for.
    const char* cases[] = {
        "--fit 5:5",      "--fit 7:3",         "--fit a:b",          "--fit 4",
        "--fit -1:3",     "--fit 0:2 --fit 1:3 --fit 2:4",             "--page-size 10,10",
        "--page-size 1000", "--page-size 1000,x", "--svg ''",         "--fit",
    };
    for (const char* c : cases) {
        const RunResult r = Run(kKoch + " " + c);
        EXPECT_EQ(r.status, 2) << c;
        EXPECT_EQ(r.out, "") << c;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c << ": " << r.err;
    }
}

TEST_F(CliFitTest, UnwritableSvgFailsWithoutPartialFiles)
{
    const RunResult r = Run(kKoch + " --svg '" + Path("missing/dir/k") + "'");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
    // The tool must not create the directories leading to its output.
    EXPECT_FALSE(Exists(Path("missing")));
}

} // namespace

// A page that cannot be written leaves every old page as it was: all are
// written to temporaries and renamed only once all are written (before,
// the pages before the failing one were replaced).
TEST_F(CliFitTest, SvgPagesAreReplacedTogetherOrNotAtAll)
{
    // Each stream is a temporary that closes at the end of its statement, so the old pages are
    // complete on disk before the tool runs.
    for (int page = 0; page <= 2; ++page)
        std::ofstream(Path("k-" + std::to_string(page) + ".svg")) << "old page " << page;
    // Renaming a file onto a directory fails, so the trouble comes with the last page, when the
    // other three could already have been replaced.
    ASSERT_EQ(mkdir(Path("k-3.svg").c_str(), 0755), 0); // cannot be replaced
    const RunResult r = Run(kKoch + " --limits 0,0.5,10 --svg '" + Path("k") + "'");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("cannot write " + Path("k-3.svg")), std::string::npos) << r.err;
    for (int page = 0; page <= 2; ++page)
        EXPECT_EQ(Slurp(Path("k-" + std::to_string(page) + ".svg")), "old page " + std::to_string(page));
    // Nothing else beside them and the tool's output: no temporary left.
    EXPECT_EQ(std::system(("test $(ls -A '" + m_dir + "' | wc -l) -eq 6").c_str()), 0);
}
