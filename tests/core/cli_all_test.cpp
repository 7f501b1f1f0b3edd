// zandry-measure IMAGE... --all: the table, its order, and bad files among good ones.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "particle_fixture.h"
#include "samplegen/samplegen.h"

namespace {

using Table = std::vector<std::vector<std::string>>;

// RFC 4180 fields; rows end in "\n".
Table ParseCsv(const std::string& text)
{
    Table rows(1);
    std::string field;
    bool quoted = false, any = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        any = true;
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += text[++i];
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().push_back(field);
            field.clear();
        } else if (c == '\n') {
            rows.back().push_back(field);
            field.clear();
            rows.emplace_back();
            any = false;
        } else {
            field += c;
        }
    }
    if (!any)
        rows.pop_back();
    return rows;
}

// The raw text of `"key":value` in a flat JSON object (strings keep their quotes).
std::string JsonValue(const std::string& object, const std::string& key)
{
    const std::string tag = "\"" + key + "\":";
    const size_t at = object.find(tag);
    if (at == std::string::npos)
        return "<missing " + key + ">";
    size_t end = at + tag.size();
    if (object[end] == '"')
        end = object.find('"', end + 1) + 1;
    else
        end = object.find_first_of(",}]", end);
    return object.substr(at + tag.size(), end - at - tag.size());
}

// The objects of a JSON array written one per line.
std::vector<std::string> JsonObjects(const std::string& text)
{
    std::vector<std::string> objects;
    size_t at = 0;
    while ((at = text.find("\n{", at)) != std::string::npos) {
        const size_t end = text.find('\n', at + 1);
        objects.push_back(text.substr(at + 1, end - at - 1));
        at = end;
    }
    return objects;
}

class CliAllTest : public CliTest {};

const char* const kMethods[] = {"hybrid", "box", "mass"};

} // namespace

// Every row equals a separate --seed run on that row's seed, with the same options.
TEST_F(CliAllTest, EachRowIsTheSeedRunOfItsSeed)
{
    const std::string image = WriteFile("known.bmp", SampleToBmpFile(KnownParticles()));
    struct Options {
        std::string args;
        std::vector<const char*> methods;
        int lines;
    };
    const Options optionSets[] = {
        {" --limits 0,0.5,20 --fit 0:5 --fit 3:9", {"hybrid", "box", "mass"}, 2},
        {" --no-area --methods mass,box --fit 1:6", {"box", "mass"}, 1},
    };
    for (const Options& o : optionSets) {
        SCOPED_TRACE(o.args);
        const RunResult all = Run(image + " --all" + o.args);
        ASSERT_EQ(all.status, 0) << all.err;
        EXPECT_EQ(all.err, "zandry-measure: skipped 1 particle of fewer than 10 pixels\n");
        const Table t = ParseCsv(all.out);
        ASSERT_FALSE(t.empty());
        std::string header = "file,particle,seed_x,seed_y,left,top,width,height,pixels,contour_points,perimeter,"
                             "feret,touches_border";
        for (const char* m : o.methods)
            for (int k = 1; k <= o.lines; ++k)
                for (const char* what : {"fd", "err", "r"})
                    header += std::string(",") + m + "_" + what + "_" + std::to_string(k);
        std::string got;
        for (const std::string& f : t[0])
            got += (got.empty() ? "" : ",") + f;
        EXPECT_EQ(got, header);

        // The particles of the picture, by their seeds (lowest row, leftmost pixel), in seed order.
        const std::vector<std::pair<std::string, std::string>> seeds = {
            {"11", "18"}, {"38", "22"}, {"56", "35"}, {"20", "41"}, {"44", "41"}, {"48", "45"}};
        ASSERT_EQ(t.size(), seeds.size() + 1);
        int fitted = 0;
        for (size_t i = 1; i < t.size(); ++i) {
            std::map<std::string, std::string> row;
            ASSERT_EQ(t[i].size(), t[0].size());
            for (size_t c = 0; c < t[0].size(); ++c)
                row[t[0][c]] = t[i][c];
            SCOPED_TRACE("row " + std::to_string(i));
            EXPECT_EQ(row["file"], image);
            EXPECT_EQ(row["particle"], std::to_string(i));
            EXPECT_EQ(row["seed_x"], seeds[i - 1].first);
            EXPECT_EQ(row["seed_y"], seeds[i - 1].second);
            EXPECT_EQ(row["touches_border"], i == 3 ? "1" : "0");

            const RunResult one = Run(image + " --seed " + row["seed_x"] + "," + row["seed_y"] +
                                      " --particle 255 --format json" + o.args);
            ASSERT_EQ(one.status, 0) << one.err;
            EXPECT_EQ(row["pixels"], JsonValue(one.out, "lParticlePts"));
            EXPECT_EQ(row["contour_points"], JsonValue(one.out, "nContourPts"));
            EXPECT_EQ(row["perimeter"], JsonValue(one.out, "lPerimeter"));
            EXPECT_EQ(row["feret"], JsonValue(one.out, "nFeret"));
            if (i == 4) { // the ring: its outline is measured, not its hole's
                EXPECT_EQ(row["width"], "16");
                EXPECT_EQ(std::stoi(JsonValue(one.out, "nWidth")) + 1, 16);
            }
            for (int page = 1; page <= 3; ++page) {
                const std::string m = kMethods[page - 1];
                for (int k = 1; k <= o.lines; ++k) {
                    const std::string suffix = "_" + std::to_string(k);
                    if (!row.count(m + "_fd" + suffix)) {
                        EXPECT_EQ(one.out.find("\"page\":" + std::to_string(page) + ","), std::string::npos);
                        continue;
                    }
                    const size_t at = one.out.find("{\"page\":" + std::to_string(page) + ",");
                    const size_t line = one.out.find("\"line\":" + std::to_string(k), at);
                    ASSERT_NE(line, std::string::npos);
                    const std::string fit = one.out.substr(line, one.out.find('}', line) - line + 1);
                    if (JsonValue(fit, "fitted") == "false") {
                        EXPECT_EQ(row[m + "_fd" + suffix] + row[m + "_err" + suffix] + row[m + "_r" + suffix], "");
                        continue;
                    }
                    ++fitted;
                    EXPECT_EQ(row[m + "_fd" + suffix], JsonValue(fit, "FD"));
                    EXPECT_EQ(row[m + "_err" + suffix], JsonValue(fit, "error"));
                    const std::string r = JsonValue(fit, "R");
                    EXPECT_EQ(row[m + "_r" + suffix], r == "null" ? "nan" : r);
                }
            }
        }
        EXPECT_GT(fitted, 0); // some lines fit, so the numbers were compared
    }
}

// Rows come in file order, then seed order, whatever the thread count; the
// JSON objects hold the CSV's columns.
TEST_F(CliAllTest, SameTableWithOneThreadOrEight)
{
    const std::string a = WriteFile("a.bmp", SampleToBmpFile(MakePowder(400, 36, 7)));
    const std::string b = WriteFile("b.bmp", SampleToBmpFile(MakePowder(300, 16, 8)));
    const std::string args = a + " " + b + " " + a + " --all --limits 0,0.5,30 --fit 2:20";
    const RunResult one = Run(args + " -j 1");
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_TRUE(one.err.empty()) << one.err; // no progress line off a terminal
    const RunResult eight = Run(args + " -j 8");
    EXPECT_EQ(eight.out, one.out);
    const Table t = ParseCsv(one.out);
    ASSERT_EQ(t.size(), 1u + 36 + 16 + 36);
    for (size_t i = 1; i < t.size(); ++i) {
        const size_t n = i <= 36 ? i : i <= 52 ? i - 36 : i - 52;
        EXPECT_EQ(t[i][0], i <= 36 || i > 52 ? a : b);
        EXPECT_EQ(t[i][1], std::to_string(n));
    }

    const RunResult json1 = Run(args + " -j 1 --format json");
    const RunResult json8 = Run(args + " -j 8 --format json");
    ASSERT_EQ(json1.status, 0) << json1.err;
    EXPECT_EQ(json8.out, json1.out);
    const std::vector<std::string> objects = JsonObjects(json1.out);
    ASSERT_EQ(objects.size(), t.size() - 1);
    for (size_t i = 1; i < t.size(); ++i)
        for (size_t c = 0; c < t[0].size(); ++c) {
            const std::string v = JsonValue(objects[i - 1], t[0][c]);
            EXPECT_EQ(v, c == 0 ? "\"" + t[i][c] + "\"" : t[i][c].empty() ? "null" : t[i][c]) << t[0][c];
        }
}

TEST_F(CliAllTest, BadFilesAreReportedAndSkipped)
{
    const std::string disc = WriteFile("disc.bmp", SampleToBmpFile(MakeDisc(40, 12)));
    const std::string powder = WriteFile("powder.bmp", SampleToBmpFile(MakePowder(200, 4, 3)));
    const std::string junk = WriteFile("junk.bmp", std::vector<uint8_t>(200, 'B'));
    const std::string cut = std::string(ZANDRY_SOURCE_DIR) + "/tests/fixtures/inputs/hostile_truncated.tif";
    const std::string missing = Path("missing.bmp");
    const RunResult r = Run(disc + " " + missing + " " + junk + " '" + cut + "' " + powder + " --all");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(Lines(r.err), 3) << r.err;
    EXPECT_NE(r.err.find(missing + ": No such file"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(junk + ": Couldn't load DIB"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(cut + ": "), std::string::npos) << r.err; // the threshold's reader refuses it
    const Table t = ParseCsv(r.out);
    ASSERT_EQ(t.size(), 1u + 1 + 4);
    EXPECT_EQ(t[1][0], disc);
    for (size_t i = 2; i < t.size(); ++i)
        EXPECT_EQ(t[i][0], powder);
}

TEST_F(CliAllTest, StatusAndRefusedOptions)
{
    const std::string blank = WriteFile("blank.bmp", SampleToBmpFile(MakeBlankImage(20, 10)));
    const std::string disc = WriteFile("disc.bmp", SampleToBmpFile(MakeDisc(40, 12)));
    RunResult r = Run(blank + " --all");
    EXPECT_EQ(r.status, 1); // no particle at all
    EXPECT_EQ(Lines(r.out), 1) << r.out;
    r = Run(blank + " --all --format json");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "[]\n");
    r = Run(blank + " " + disc + " --all --particle 255");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(Lines(r.out), 2);
    // A lone pixel is found but cannot be measured: skipped and said so.
    CSampleImage speck = MakeDisc(40, 12);
    speck.at(0, 0) = 255;
    r = Run(WriteFile("speck.bmp", SampleToBmpFile(speck)) + " --all --min-pixels 1");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(Lines(r.out), 2);
    EXPECT_EQ(r.err, "zandry-measure: skipped 1 particle too small to measure\n");

    struct Case {
        std::string args;
        const char* says;
    };
    const Case cases[] = {
        {disc + " --all --seed 1,1", "--seed"},
        {disc + " --all --format text", "--format"},
        {disc + " --all -o x.gra", "-o"},
        {disc + " --all -j 0", "-j"},
        {disc + " --all --min-pixels -1", "--min-pixels"},
        {disc + " " + blank + " --seed 20,20", "--all"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        r = Run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(Lines(r.err), 1) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

// Every indexed encoding gives the table of its uncompressed 8-bit twin.
TEST_F(CliAllTest, EncodedImagesGiveTheirTwinsTable)
{
    const std::string dir = std::string(ZANDRY_SOURCE_DIR) + "/tests/fixtures/inputs/";
    for (const char* name : {"one_bit", "four_bit", "four_bit_rle4", "eight_bit_rle8", "eight_bit_top_down",
                             "core_header", "header_124"}) {
        SCOPED_TRACE(name);
        const std::string file = dir + name + ".bmp", twin = dir + name + ".twin.bmp";
        int rows = 0;
        for (const char* value : {"0", "1"}) {
            const std::string args = std::string(" --all --particle ") + value + " --fit 1:6 -j 3";
            const RunResult encoded = Run("'" + file + "'" + args);
            const RunResult plain = Run("'" + twin + "'" + args);
            EXPECT_EQ(encoded.status, plain.status) << encoded.err;
            std::string expected = plain.out;
            for (size_t at; (at = expected.find(twin)) != std::string::npos;)
                expected.replace(at, twin.size(), file);
            EXPECT_EQ(encoded.out, expected);
            rows += Lines(encoded.out) - 1;
        }
        EXPECT_GT(rows, 0);
    }
}

// An image without colour indexes goes through the same threshold as for
// --seed: its table is that of the two-valued image --save-binary writes.
TEST_F(CliAllTest, ThresholdedImagesGiveTheTableOfTheirBinaryImage)
{
    const std::string dir = std::string(ZANDRY_SOURCE_DIR) + "/tests/fixtures/inputs/";
    for (const std::string options : {"", " --threshold 90 --dark-particles"}) {
        for (const char* name : {"noisy_particles.png", "shapes_grey16.tif"}) {
            SCOPED_TRACE(name + options);
            const std::string image = dir + name, binary = Path("binary.bmp");
            const RunResult save = Run("'" + image + "' --seed 0,0 --methods none --save-binary " + binary + options);
            ASSERT_EQ(Lines(save.err), save.status == 0 ? 0 : 1) << save.err;
            const RunResult all = Run("'" + image + "' --all --fit 1:6" + options);
            ASSERT_EQ(all.status, 0) << all.err;
            const RunResult plain = Run(binary + " --all --fit 1:6");
            std::string expected = plain.out;
            for (size_t at; (at = expected.find(binary)) != std::string::npos;)
                expected.replace(at, binary.size(), image);
            EXPECT_EQ(all.out, expected);
            EXPECT_GE(Lines(all.out), 2);
        }
    }
    // Threshold options on an indexed bitmap are refused for that image only.
    const std::string disc = WriteFile("disc.bmp", SampleToBmpFile(MakeDisc(40, 12)));
    const RunResult r = Run(disc + " '" + dir + "noisy_particles.png' --all --threshold 90");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(disc + ": is an indexed bitmap"), std::string::npos) << r.err;
    EXPECT_GE(Lines(r.out), 2);
}

// The image readers are a module loaded beside the program: a copy of the
// program without it still measures bitmaps, and refuses other images with
// the reason, image by image.
TEST_F(CliAllTest, WithoutTheImportModuleOnlyOtherImagesAreRefused)
{
    const std::string disc = WriteFile("disc.bmp", SampleToBmpFile(MakeDisc(40, 12)));
    const std::string png = Input("noisy_particles.png");
    const std::string lonely = Path("zandry-measure");
    ASSERT_EQ(std::system(("cp '" + std::string(ZANDRY_MEASURE_PATH) + "' '" + lonely + "'").c_str()), 0);
    const std::string cmd = "'" + lonely + "' " + disc + " '" + png + "' --all >'" + Path("stdout") + "' 2>'" +
                            Path("stderr") + "'";
    const int raw = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    const std::string out = Slurp(Path("stdout")), err = Slurp(Path("stderr"));
    EXPECT_EQ(Lines(err), 1) << err;
    EXPECT_NE(err.find(png + ": cannot load the image readers ("), std::string::npos) << err;
    EXPECT_EQ(out, Run(disc + " --all").out);
    // Beside the module the same image is measured.
    EXPECT_EQ(Run("'" + png + "' --all").status, 0);
}

// A bitmap cut short by another program while it is measured: no crash, and
// the image is reported and left out, the others measured as ever.
TEST_F(CliAllTest, AFileCutShortWhileMeasuredIsReported)
{
    const std::string disc = WriteFile("disc.bmp", SampleToBmpFile(MakeDisc(40, 12)));
    const std::string big = WriteFile("big.bmp", SampleToBmpFile(MakePowder(4096, 2000, 1)));
    // Cut short a little after the start: mapped and being measured by then
    // (on one thread that takes a tenth of a second or more), or, on a slow
    // machine, not yet opened; either way it is not measured.
    const std::string cmd = std::string("'") + ZANDRY_MEASURE_PATH + "' '" + big + "' '" + disc +
                            "' --all -j 1 >'" + Path("stdout") + "' 2>'" + Path("stderr") +
                            "' </dev/null & pid=$!; sleep 0.03; truncate -s 100000 '" + big + "'; wait $pid";
    const int raw = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << "ended by a signal";
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    const std::string err = Slurp(Path("stderr"));
    EXPECT_TRUE(err.find(big + ": the file changed while it was measured") != std::string::npos ||
                err.find(big + ": Couldn't load DIB") != std::string::npos)
        << err;
    const Table t = ParseCsv(Slurp(Path("stdout")));
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[1][0], disc);
}

// Cut short or written in place at any moment of a run (before it is
// opened, between its header and its rows, while it is labelled, while it
// is measured, after): its rows are all there and the run succeeds, or they
// are all left out and it is reported with status 2. Never a short table.
TEST_F(CliAllTest, AFileChangedAtAnyMomentNeverGivesAShortTable)
{
    const std::string disc = WriteFile("disc.bmp", SampleToBmpFile(MakeDisc(40, 12)));
    // On one thread the big image takes a tenth of a second or more: the
    // delays fall before, into and after its reading and measuring.
    const std::vector<uint8_t> powder = SampleToBmpFile(MakePowder(4096, 2000, 1));
    const std::string big = WriteFile("big.bmp", powder);
    const RunResult reference = Run("'" + big + "' '" + disc + "' --all -j 1");
    ASSERT_EQ(reference.status, 0) << reference.err;
    const std::string changes[] = {
        "truncate -s 2000000 '" + big + "'",
        // Written in place at the same size (inside a particle, so a run that
        // reads it whole gives the same table): only the stamp tells.
        "printf '\\377\\377\\377\\377' | dd of='" + big + "' bs=1 seek=9012393 conv=notrunc status=none; touch -d '+1 hour' '" + big + "'",
    };
    for (const std::string& change : changes)
        for (const char* delay : {"0", "0.005", "0.02", "0.05", "0.1", "0.3"}) {
            SCOPED_TRACE(change + " after " + delay + " s");
            WriteFile("big.bmp", powder);
            const std::string cmd = std::string("'") + ZANDRY_MEASURE_PATH + "' '" + big + "' '" + disc +
                                    "' --all -j 1 >'" + Path("stdout") + "' 2>'" + Path("stderr") +
                                    "' </dev/null & pid=$!; sleep " + delay + "; " + change + "; wait $pid";
            const int raw = std::system(cmd.c_str());
            ASSERT_TRUE(WIFEXITED(raw)) << "ended by a signal";
            const std::string out = Slurp(Path("stdout")), err = Slurp(Path("stderr"));
            if (WEXITSTATUS(raw) == 0) {
                EXPECT_EQ(out, reference.out);
                continue;
            }
            EXPECT_EQ(WEXITSTATUS(raw), 2) << err;
            EXPECT_TRUE(err.find(big + ": the file changed while it was measured; measure it again") !=
                            std::string::npos ||
                        err.find(big + ": Couldn't load DIB") != std::string::npos)
                << err;
            const Table t = ParseCsv(out);
            ASSERT_EQ(t.size(), 2u) << out;
            EXPECT_EQ(t[1][0], disc);
        }
}
