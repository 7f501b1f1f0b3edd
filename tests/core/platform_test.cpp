#include <gtest/gtest.h>

#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <string>
#include <unistd.h>

#include "core/platform/file.h"
#include "core/platform/global_memory.h"

namespace {

std::string TempDir()
{
    char templ[] = "/tmp/zandry-test-XXXXXX";
    return mkdtemp(templ);
}

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int FilesIn(const std::string& dir)
{
    int n = 0;
    DIR* d = opendir(dir.c_str());
    while (dirent* e = readdir(d))
        n += e->d_name[0] != '.';
    closedir(d);
    return n;
}

} // namespace

TEST(GlobalMemory, BlocksStartZeroFilledAndCountLocks)
{
    CGlobalHandle h(GlobalAlloc(GHND, 16));
    ASSERT_TRUE(h);
    EXPECT_EQ(GlobalSize(h.get()), 16u);
    uint8_t* p = GlobalLock(h.get());
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(p[i], 0);
    EXPECT_EQ(GlobalLock(h.get()), p);
    EXPECT_EQ(GlobalLockCount(h.get()), 2);
    EXPECT_EQ(GlobalUnlock(h.get()), 1);
    {
        CGlobalLock guard(h.get());
        EXPECT_EQ(GlobalLockCount(h.get()), 2);
    }
    EXPECT_EQ(GlobalUnlock(h.get()), 0);
    EXPECT_EQ(GlobalLock(nullptr), nullptr);
    EXPECT_EQ(GlobalSize(nullptr), 0u);
}

TEST(GlobalMemory, InjectedAllocationFailures)
{
    GlobalSetFailAfter(1);
    HGLOBAL first = GlobalAlloc(GHND, 8);
    HGLOBAL second = GlobalAlloc(GHND, 8);
    GlobalSetFailAfter(-1);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(GlobalFree(first), nullptr);
}

TEST(MemFile, FailsAfterTheGivenBytes)
{
    CMemFile f;
    f.SetFailAfter(5);
    EXPECT_THROW(f.Write("abcdefgh", 8), CFileException);
    EXPECT_EQ(f.Data().size(), 5u);

    CMemFile r(std::vector<uint8_t>{1, 2, 3, 4, 5, 6});
    uint8_t buf[6];
    EXPECT_EQ(r.Read(buf, 4), 4u);
    EXPECT_EQ(r.Read(buf, 6), 2u);
    EXPECT_EQ(r.Read(buf, 6), 0u);
    r.SeekToBegin();
    r.SetFailAfter(3);
    EXPECT_THROW(r.Read(buf, 6), CFileException);
}

TEST(DiskFile, MissingFileIsFileNotFound)
{
    try {
        CDiskFile f("/nonexistent/zandry/x.bmp", CDiskFile::modeRead);
        FAIL() << "opened a missing file";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
        EXPECT_NE(std::string(e.what()).find("x.bmp"), std::string::npos);
    }
}

TEST(AtomicFileWriter, ReplacesOnlyAfterACompleteWrite)
{
    const std::string dir = TempDir();
    const std::string target = dir + "/out.gra";
    { std::ofstream(target) << "old contents"; }

    {
        CAtomicFileWriter w(target);
        w.File().Write("new", 3);
        // Abandoned before Commit, as a failed save would be.
    }
    EXPECT_EQ(Slurp(target), "old contents");
    EXPECT_EQ(FilesIn(dir), 1); // no temporary left behind

    {
        CAtomicFileWriter w(target);
        w.File().Write("new", 3);
        w.Commit();
    }
    EXPECT_EQ(Slurp(target), "new");
    EXPECT_EQ(FilesIn(dir), 1);
    std::remove(target.c_str());
    rmdir(dir.c_str());
}

TEST(AtomicFileWriter, SavingThroughALinkReplacesTheFileItNames)
{
    const std::string dir = TempDir();
    const std::string real = dir + "/real.bmp", link = dir + "/link.bmp";
    { std::ofstream(real) << "old"; }
    ASSERT_EQ(symlink("real.bmp", link.c_str()), 0);
    {
        CAtomicFileWriter w(link);
        w.File().Write("new", 3);
        w.Commit();
    }
    char target[64] = {};
    EXPECT_GT(readlink(link.c_str(), target, sizeof target - 1), 0); // still a link
    EXPECT_STREQ(target, "real.bmp");
    EXPECT_EQ(Slurp(real), "new");
    EXPECT_EQ(FilesIn(dir), 2);
    std::remove(link.c_str());
    std::remove(real.c_str());
    rmdir(dir.c_str());
}

TEST(AtomicFileWriter, UnwritableDirectoryThrows)
{
    EXPECT_THROW(CAtomicFileWriter("/nonexistent/zandry/out.gra"), CFileException);
}
