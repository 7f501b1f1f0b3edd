/*
 * Exercises the platform layer: lockable global memory blocks, files in memory and on disk, and a
 * writer that puts a file in place only on Commit. The writer tests follow one course: make a
 * fresh directory, prepare the target, write through File() and Commit inside an inner scope so
 * that the destructor has run, then look at contents, node type and number of entries. Injected
 * failures and the file size limit apply to the whole process, so a test that sets one puts it
 * back before it checks results.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "core/platform/file.h"
#include "core/platform/global_memory.h"

namespace {

// mkdtemp fills in the X's in place and creates the directory, so each test gets its own. The
// caller has to empty and remove it.
std::string TempDir()
{
    char templ[] = "/tmp/zandry-test-XXXXXX";
    return mkdtemp(templ);
}

// Binary mode keeps the bytes as stored. A file that cannot be opened reads as an empty string, so
// a missing target fails the comparison with the expected text.
std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Skipping names with a leading dot leaves out "." and "..", and hidden files with them. Links,
// pipes and devices count as one entry each, whatever they point to.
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

// The shift binds before the or, so the two large sizes are 3 MB + 5 and 5 MB + 5 bytes, one on
// each side of the 4 MB boundary and neither a whole number of pages.
TEST(GlobalMemory, BlocksOfEverySizeStartZeroFilledAndHoldTheirBytes)
{
    // Small blocks come from the heap, image-sized ones (4 MB and more) as
    // whole pages.
    for (size_t size : {size_t(0), size_t(16), size_t(3) << 20 | 5, size_t(5) << 20 | 5}) {
        SCOPED_TRACE(size);
        CGlobalHandle h(GlobalAlloc(GHND, size));
        ASSERT_TRUE(h);
        EXPECT_EQ(GlobalSize(h.get()), size);
        uint8_t* p = GlobalLock(h.get());
        // This holds for the block of size 0 too: a valid handle locks to a pointer that is not
        // null, even with no byte to read.
        ASSERT_NE(p, nullptr);
        size_t nonZero = 0;
        for (size_t i = 0; i < size; ++i)
            nonZero += p[i] != 0;
        EXPECT_EQ(nonZero, 0u);
        for (size_t i = 0; i < size; ++i)
            p[i] = uint8_t(i * 7);
        // Mismatches are summed and checked once, as a check per byte could print millions of
        // failures for one bad block.
        size_t wrong = 0;
        for (size_t i = 0; i < size; ++i)
            wrong += p[i] != uint8_t(i * 7);
        EXPECT_EQ(wrong, 0u);
        GlobalUnlock(h.get());
    }
}

TEST(GlobalMemory, BlocksStartZeroFilledAndCountLocks)
{
    CGlobalHandle h(GlobalAlloc(GHND, 16));
    ASSERT_TRUE(h);
    EXPECT_EQ(GlobalSize(h.get()), 16u);
    uint8_t* p = GlobalLock(h.get());
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(p[i], 0);
    EXPECT_EQ(GlobalLock(h.get()), p);
    // Locks nest: the second one returns the same address and raises the count to 2. GlobalUnlock
    // returns the count that remains, here 1; the guard takes it to 2 and back to 1, so the last
    // unlock gives 0.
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
    // One allocation passes and the next fails. The -1 below switches the injection off before
    // anything else allocates through GlobalAlloc.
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
    // The write is cut, not refused: the 5 bytes below the limit are stored before the exception,
    // so a failed write leaves partial data.
    EXPECT_THROW(f.Write("abcdefgh", 8), CFileException);
    EXPECT_EQ(f.Data().size(), 5u);

    CMemFile r(std::vector<uint8_t>{1, 2, 3, 4, 5, 6});
    uint8_t buf[6];
    EXPECT_EQ(r.Read(buf, 4), 4u);
    // Reading past the end is no error: 2 of the 6 bytes asked for remain, and after them the
    // count is 0.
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
        // Leaving the scope without Commit must discard the new bytes and leave the target
        // untouched.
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
    // The link text is relative, so it has to be resolved against the link's directory and not the
    // working directory of the process.
    ASSERT_EQ(symlink("real.bmp", link.c_str()), 0);
    {
        CAtomicFileWriter w(link);
        w.File().Write("new", 3);
        w.Commit();
    }
    // readlink adds no terminator. The zero fill and the size less one keep the text terminated
    // for the comparison.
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
    // The constructor itself throws, so a caller learns of an unusable directory before writing
    // anything.
    EXPECT_THROW(CAtomicFileWriter("/nonexistent/zandry/out.gra"), CFileException);
}

TEST(AtomicFileWriter, FifoIsWrittenInPlaceNotReplaced)
{
    const std::string dir = TempDir(), fifo = dir + "/pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The reading end is open first, so the writer's open does not wait.
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    {
        CAtomicFileWriter w(fifo);
        w.File().Write("stream", 6);
        w.Commit();
    }
    char received[16] = {};
    // Six bytes fit in the pipe's buffer, so the writer could finish before anyone read. Had a
    // regular file been renamed over the pipe, this reader would get nothing.
    EXPECT_EQ(read(reader, received, sizeof received), 6);
    EXPECT_STREQ(received, "stream");
    close(reader);
    struct stat st {};
    ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(FilesIn(dir), 1);
    std::remove(fifo.c_str());
    rmdir(dir.c_str());
}

TEST(AtomicFileWriter, DeviceIsWrittenInPlaceAndItsErrorsReported)
{
    // Copies of the null and full devices, so nothing outside the test's directory is at stake.
    const std::string dir = TempDir(), null = dir + "/null", full = dir + "/full";
    // Making device nodes usually takes privileges, so a refusal skips the test instead of failing
    // it.
    if (mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
        mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
        std::system(("rm -rf '" + dir + "'").c_str());
        GTEST_SKIP() << "cannot make device nodes here";
    }
    {
        CAtomicFileWriter w(null);
        w.File().Write("gone", 4);
        w.Commit();
    }
    try {
        CAtomicFileWriter w(full);
        w.File().Write("gone", 4);
        // The full device opens normally and refuses the data. Write and Commit both stand in the
        // try block, so the error may surface at either.
        w.Commit();
        ADD_FAILURE() << "a write to the full device succeeded";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::diskFull);
        EXPECT_EQ(std::string(e.what()), full + ": No space left on device");
    }
    for (const std::string& dev : {null, full}) {
        struct stat st {};
        ASSERT_EQ(lstat(dev.c_str(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode)) << dev;
    }
    EXPECT_EQ(FilesIn(dir), 2);
    std::system(("rm -rf '" + dir + "'").c_str());
}

TEST(AtomicFileWriter, DanglingLinkGetsTheFileItNames)
{
    const std::string dir = TempDir(), link = dir + "/link.gra", hop = dir + "/hop.gra";
    // link.gra leads to hop.gra, which leads to made.gra, not there yet. Both links must survive
    // and the last name become the file, which makes the three entries counted below.
    ASSERT_EQ(symlink("hop.gra", link.c_str()), 0);
    ASSERT_EQ(symlink("made.gra", hop.c_str()), 0); // a chain ending in nothing
    {
        CAtomicFileWriter w(link);
        w.File().Write("new", 3);
        w.Commit();
    }
    struct stat st {};
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(lstat(hop.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(Slurp(dir + "/made.gra"), "new");
    EXPECT_EQ(FilesIn(dir), 3);
    std::system(("rm -rf '" + dir + "'").c_str());
}

TEST(AtomicFileWriter, LinkLoopIsAnErrorNamingTheLink)
{
    const std::string dir = TempDir(), a = dir + "/a.gra", b = dir + "/b.gra";
    ASSERT_EQ(symlink("b.gra", a.c_str()), 0);
    ASSERT_EQ(symlink("a.gra", b.c_str()), 0);
    try {
        CAtomicFileWriter w(a);
        w.File().Write("new", 3);
        w.Commit();
        ADD_FAILURE() << "saved through a loop";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_lOsError, ELOOP);
        // The error carries the name the caller passed, not the other link of the loop.
        EXPECT_EQ(e.m_strFileName, a);
    }
    struct stat st {};
    ASSERT_EQ(lstat(a.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(FilesIn(dir), 2);
    std::system(("rm -rf '" + dir + "'").c_str());
}

TEST(AtomicFileWriter, NamesUpToTheLimitWork)
{
    const std::string dir = TempDir();
    for (size_t length : {250u, 254u, 255u}) {
        // The length includes the four characters of ".gra", so 250 means 246 n's. File names
        // commonly end at 255 bytes, so a temporary named by adding a longer suffix to the
        // target's name would fail here.
        const std::string target = dir + "/" + std::string(length - 4, 'n') + ".gra";
        { std::ofstream(target) << "old"; }
        {
            CAtomicFileWriter w(target);
            w.File().Write("new", 3);
            w.Commit();
        }
        EXPECT_EQ(Slurp(target), "new") << length;
        std::remove(target.c_str());
    }
    EXPECT_EQ(FilesIn(dir), 0);
    rmdir(dir.c_str());
}

TEST(AtomicFileWriter, WriteErrorsNameTheTargetNotTheTemporary)
{
    const std::string dir = TempDir(), target = dir + "/out.gra";
    // A file size limit makes the write fail as a full disk would.
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit small = old;
    // Only the soft limit drops, so it can be raised again without privileges.
    small.rlim_cur = 2;
    // Exceeding the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write return EFBIG.
    std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string message;
    try {
        CAtomicFileWriter w(target);
        w.File().Write("too long", 8);
        w.Commit();
    } catch (const CFileException& e) {
        message = e.what();
    }
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(message, target + ": " + std::strerror(EFBIG));
    // The target did not exist before, so a failed save must leave neither a partial file nor a
    // temporary.
    EXPECT_EQ(FilesIn(dir), 0);
    rmdir(dir.c_str());
}

// A mode that cannot be set fails the save: the old file is kept as it was
// (before, the new one took its place with the temporary's 0600), and no
// temporary is left. A new file the same.
TEST(AtomicFileWriter, AModeThatCannotBeSetFailsTheSave)
{
    const std::string dir = TempDir();
    const std::string target = dir + "/out.gra";
    { std::ofstream(target) << "old contents"; }
    // The mode of a newly created file depends on the umask, so it is set outright for the
    // comparison at the end.
    ASSERT_EQ(chmod(target.c_str(), 0644), 0);
    AtomicFileSetFailPermissions(true);
    for (const std::string& path : {target, dir + "/new.gra"}) {
        SCOPED_TRACE(path);
        try {
            CAtomicFileWriter w(path);
            w.File().Write("new", 3);
            w.Commit();
            ADD_FAILURE() << "the save succeeded";
        } catch (const CFileException& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
    AtomicFileSetFailPermissions(false);
    EXPECT_EQ(Slurp(target), "old contents");
    struct stat st {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    // The mask drops the file type bits and keeps the permissions with the set-id and sticky bits.
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    EXPECT_EQ(FilesIn(dir), 1);
    std::remove(target.c_str());
    rmdir(dir.c_str());
}
