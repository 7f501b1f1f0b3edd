// Opening an image for measuring: which way each kind of file goes, what
// the front end's hooks are asked, and the faults they can end it with.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "bmp_fixtures.h"
#include "cli_fixture.h"
#include "core/image/dib_indexes.h"
#include "core/image/measurable_image.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Reads every image as a row of three grey levels 10, 20, 30 and gives the
// level it is told; records what it was asked.
class CFakeHooks : public CImageLoadHooks {
public:
    // With pipeFd set, the path is ignored and the returned file owns the descriptor, so the hooks
    // can serve one such open only.
    std::unique_ptr<CDiskFile> OpenFile(const std::string& path) override
    {
        if (pipeFd >= 0)
            return std::make_unique<CDiskFile>(pipeFd, "a pipe");
        return CImageLoadHooks::OpenFile(path);
    }
    std::string RefuseIndexedBitmap() override { return refusal; }
    bool ImportFile(const std::string& path, CGreyImage* pGrey, std::string* pWhy, const CPixelBudget&) override
    {
        // The path is noted before anything can fail, and duringImport runs while the caller still
        // has the import under way. The import then succeeds, so a change of the file has to be
        // found by the caller.
        importedPath = path;
        if (duringImport)
            duringImport();
        return Grey(pGrey, pWhy);
    }
    bool ImportBytes(const Bytes& bytes, CGreyImage* pGrey, std::string* pWhy, const CPixelBudget&) override
    {
        importedBytes = bytes;
        return Grey(pGrey, pWhy);
    }
    bool ChooseThreshold(const CGreyImage& grey, CThresholdChoice* pChoice, std::string* pWhy) override
    {
        // Noted before the answer, so a test can tell a chooser that refused from one that was not
        // asked.
        chooserSaw = grey.values;
        if (!choose) {
            *pWhy = chooserWhy;
            return false;
        }
        *pChoice = choice;
        return true;
    }

    int pipeFd = -1;
    std::string refusal;
    bool importSucceeds = true;
    std::function<void()> duringImport;
    bool choose = true;
    // An empty reason stands for a user who cancelled, a text for a level that could not be used.
    // Both end in the same fault, and only the reason tells them apart.
    std::string chooserWhy;
    CThresholdChoice choice{20, false, false};

    // A value no test uses as a path, so it still being there shows that ImportFile was not
    // called.
    std::string importedPath = "(none)";
    Bytes importedBytes;
    std::vector<uint16_t> chooserSaw;

private:
    bool Grey(CGreyImage* pGrey, std::string* pWhy) const
    {
        if (!importSucceeds) {
            *pWhy = "the readers refuse it";
            return false;
        }
        pGrey->width = 3;
        pGrey->height = 1;
        pGrey->values = {10, 20, 30};
        return true;
    }
};

// A temporary directory of its own (the command-line tests' fixture).
class MeasurableImageTest : public CliTest {
protected:
    std::string Write(const std::string& name, const Bytes& bytes) const { return WriteFile(name, bytes); }

    // Takes a block of at least three columns, as Grey() supplies. Check the fault first, since a
    // failed load has no block to read.
    static std::vector<int32_t> Row(const CMeasurableImage& image)
    {
        std::vector<int32_t> row;
        for (int32_t x = 0; x < 3; ++x)
            row.push_back(DibPixelIndex(image.dib.get(), x, 0));
        return row;
    }

    // Does not begin with the letters BM that mark a bitmap file, so opening it leads to the
    // import hooks.
    const Bytes m_other = {'n', 'o', 't', ' ', 'a', ' ', 'b', 'i', 't', 'm', 'a', 'p'};
};

// The 1024 bytes are a palette of 256 four-byte colours, and three rows of 4 one-byte pixels need
// no padding, hence 12 bytes of pixels. Neither import nor threshold is needed, because the
// indexes are measured as they stand.
TEST_F(MeasurableImageTest, AnIndexedBitmapIsReadAsItIsWithoutTheHooksReaders)
{
    const std::string path = Write("a.bmp", MakeBitmapFile(40, 4, 3, 8, BI_RGB, 0, 1024, 12));
    CFakeHooks hooks;
    const CMeasurableImage image = OpenMeasurableImage(path, CPixelBudget(), hooks);
    ASSERT_EQ(image.fault, ImageLoadFault::none) << image.why;
    ASSERT_TRUE(image.dib);
    EXPECT_EQ(image.verdict, "");
    EXPECT_FALSE(image.thresholded);
    EXPECT_EQ(hooks.importedPath, "(none)");
    EXPECT_TRUE(hooks.chooserSaw.empty());
}

// The hooks' text comes back unchanged as the reason, and an empty text means no objection.
TEST_F(MeasurableImageTest, AnIndexedBitmapTheHooksRefuseIsNotRead)
{
    const std::string path = Write("a.bmp", MakeBitmapFile(40, 4, 3, 8, BI_RGB, 0, 1024, 12));
    CFakeHooks hooks;
    hooks.refusal = "not here";
    const CMeasurableImage image = OpenMeasurableImage(path, CPixelBudget(), hooks);
    EXPECT_EQ(image.fault, ImageLoadFault::indexedRefused);
    EXPECT_EQ(image.why, "not here");
    EXPECT_FALSE(image.dib);
}

// The rule is value > level, or value <= level for dark particles.
TEST_F(MeasurableImageTest, AnotherImageIsImportedByNameAndThresholdedAsChosen)
{
    const std::string path = Write("a.png", m_other);
    for (const bool dark : {false, true}) {
        CFakeHooks hooks;
        hooks.choice = {20, dark, true};
        const CMeasurableImage image = OpenMeasurableImage(path, CPixelBudget(), hooks);
        ASSERT_EQ(image.fault, ImageLoadFault::none) << image.why;
        EXPECT_EQ(hooks.importedPath, path);
        EXPECT_EQ(hooks.chooserSaw, (std::vector<uint16_t>{10, 20, 30}));
        EXPECT_TRUE(image.thresholded);
        EXPECT_EQ(image.level, 20u);
        EXPECT_EQ(image.darkParticles, dark);
        EXPECT_TRUE(image.automatic);
        EXPECT_EQ(image.verdict, "");
        // The middle pixel equals the level of 20 and so tests the boundary: it is background in
        // the bright case and a particle, 255, in the dark one.
        EXPECT_EQ(Row(image), dark ? (std::vector<int32_t>{255, 255, 0}) : (std::vector<int32_t>{0, 0, 255}));
    }
}

TEST_F(MeasurableImageTest, AStreamIsReadOnceAndItsBytesImported)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // Twelve bytes fit in the pipe's buffer, so this write does not wait for a reader. The write
    // end must be closed before the image is opened, or the reader would wait for an end of file
    // that never comes.
    ASSERT_EQ(::write(fds[1], m_other.data(), m_other.size()), ssize_t(m_other.size()));
    ::close(fds[1]);
    CFakeHooks hooks;
    hooks.pipeFd = fds[0]; // the file takes it over
    const CMeasurableImage image = OpenMeasurableImage("-", CPixelBudget(), hooks);
    ASSERT_EQ(image.fault, ImageLoadFault::none) << image.why;
    // A pipe cannot be read a second time, so the bytes already taken to recognise the format have
    // to be part of what is imported. Comparing with the whole of m_other shows that none were
    // lost.
    EXPECT_EQ(hooks.importedBytes, m_other);
    EXPECT_EQ(hooks.importedPath, "(none)");
    EXPECT_EQ(Row(image), (std::vector<int32_t>{0, 0, 255}));
}

TEST_F(MeasurableImageTest, EachFaultOfAnotherImageLeavesNoBlock)
{
    const std::string path = Write("a.png", m_other);
    // The cases follow the order of the load: import, then the check that the file is unchanged,
    // then the threshold. The changed file has 40 bytes instead of 12, so its size differs as well
    // as its contents.
    struct Case {
        const char* name;
        std::function<void(CFakeHooks&)> set;
        ImageLoadFault fault;
        std::string why;
    } cases[] = {
        {"the readers fail", [](CFakeHooks& h) { h.importSucceeds = false; }, ImageLoadFault::importRefused,
         "the readers refuse it"},
        {"the file changes while read",
         [&](CFakeHooks& h) { h.duringImport = [&] { Write("a.png", Bytes(40, 'x')); }; },
         ImageLoadFault::fileChanged, kFileChangedWhileRead},
        {"the user cancels", [](CFakeHooks& h) { h.choose = false; }, ImageLoadFault::noThreshold, ""},
        {"no level fits", [](CFakeHooks& h) { h.choose = false;
             h.chooserWhy = "too high"; },
         ImageLoadFault::noThreshold, "too high"},
    };
    for (const Case& c : cases) {
        // Restores the file for each case, because the case that changes it while it is read
        // leaves other contents behind.
        Write("a.png", m_other);
        CFakeHooks hooks;
        c.set(hooks);
        const CMeasurableImage image = OpenMeasurableImage(path, CPixelBudget(), hooks);
        EXPECT_EQ(image.fault, c.fault) << c.name;
        EXPECT_EQ(image.why, c.why) << c.name;
        EXPECT_FALSE(image.dib) << c.name;
    }
}

// The fault comes from opening the file, before any import is tried, and the reason must name the
// file so that the user can tell which one failed.
TEST_F(MeasurableImageTest, AMissingFileIsUnreadableWithTheFilesError)
{
    CFakeHooks hooks;
    const CMeasurableImage image = OpenMeasurableImage(m_dir + "/missing.bmp", CPixelBudget(), hooks);
    EXPECT_EQ(image.fault, ImageLoadFault::unreadable);
    EXPECT_NE(image.why.find("missing.bmp"), std::string::npos) << image.why;
    EXPECT_EQ(hooks.importedPath, "(none)");
}

} // namespace
