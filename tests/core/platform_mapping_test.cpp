#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/platform/file_mapping.h"

namespace {

// A temporary file holding `bytes`, removed with the fixture.
class MappedFileTest : public ::testing::Test {
protected:
    void Write(const std::vector<uint8_t>& bytes)
    {
        char templ[] = "/tmp/zandry-map-XXXXXX";
        const int fd = mkstemp(templ);
        ASSERT_GE(fd, 0);
        m_path = templ;
        ASSERT_EQ(write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
        m_fd = fd;
    }
    void TearDown() override
    {
        if (m_fd >= 0)
            close(m_fd);
        if (!m_path.empty())
            unlink(m_path.c_str());
    }
    static std::vector<uint8_t> Pattern(size_t n)
    {
        std::vector<uint8_t> v(n);
        for (size_t i = 0; i < n; ++i)
            v[i] = uint8_t(i * 7 + 1); // never 0 at a page's start
        return v;
    }

    std::string m_path;
    int m_fd = -1;
};

} // namespace

TEST_F(MappedFileTest, ViewHoldsTheFileBytesAndZerosPastItsEnd)
{
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const std::vector<uint8_t> bytes = Pattern(3 * page + 100);
    Write(bytes);
    CFileMapping view;
    // From an offset inside the first page, on past the file's last page.
    const size_t past = 2 * page;
    ASSERT_TRUE(view.Map(m_fd, 14, bytes.size() - 14 + past, FileStampOf(m_fd)));
    ASSERT_EQ(view.Size(), bytes.size() - 14 + past);
    EXPECT_EQ(std::memcmp(view.Data(), bytes.data() + 14, bytes.size() - 14), 0);
    size_t nonZero = 0;
    for (size_t i = bytes.size() - 14; i < view.Size(); ++i)
        nonZero += view.Data()[i] != 0;
    EXPECT_EQ(nonZero, 0u);
    EXPECT_FALSE(view.Changed());

    // Writes stay in the process.
    view.Data()[0] = 0xEE;
    uint8_t onDisk = 0;
    ASSERT_EQ(pread(m_fd, &onDisk, 1, 14), 1);
    EXPECT_EQ(onDisk, bytes[14]);
    EXPECT_FALSE(view.Changed());
}

TEST_F(MappedFileTest, AFileCutShortWhileMappedReadsAsZerosAndSaysSo)
{
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const std::vector<uint8_t> bytes = Pattern(8 * page);
    Write(bytes);
    CFileMapping view, other;
    ASSERT_TRUE(view.Map(m_fd, 0, bytes.size(), FileStampOf(m_fd)));
    ASSERT_TRUE(other.Map(m_fd, 0, page, FileStampOf(m_fd)));
    EXPECT_EQ(view.Data()[5 * page], bytes[5 * page]); // mapped in before the cut
    ASSERT_EQ(ftruncate(m_fd, off_t(page)), 0);
    // Without the handler the next reads would end the process.
    EXPECT_EQ(view.Data()[0], bytes[0]);
    EXPECT_EQ(view.Data()[5 * page], 0);
    EXPECT_EQ(view.Data()[8 * page - 1], 0);
    EXPECT_TRUE(view.Changed());
    // A view whose pages all stayed knows only that the file's size changed.
    EXPECT_EQ(other.Data()[7], bytes[7]);
    EXPECT_TRUE(other.Changed());
}

TEST_F(MappedFileTest, AFileWrittenWhileMappedSaysSo)
{
    const std::vector<uint8_t> bytes = Pattern(10000);
    Write(bytes);
    CFileMapping view;
    ASSERT_TRUE(view.Map(m_fd, 0, bytes.size(), FileStampOf(m_fd)));
    EXPECT_FALSE(view.Changed());
    // Written in place at the same size: only the modification time tells.
    const uint8_t b = 0;
    ASSERT_EQ(pwrite(m_fd, &b, 1, 500), 1);
    struct stat st {};
    ASSERT_EQ(fstat(m_fd, &st), 0);
    timespec times[2] = {st.st_atim, st.st_mtim};
    times[1].tv_sec += 10; // coarse clocks may not have moved yet
    ASSERT_EQ(futimens(m_fd, times), 0);
    EXPECT_TRUE(view.Changed());
}

TEST_F(MappedFileTest, OnlyTheViewsFaultsAreHandled)
{
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    Write(Pattern(4 * page));
    // A mapping of someone else's, cut short while a view (and so the
    // handler) is in place: its fault still ends the process.
    EXPECT_DEATH(
        {
            CFileMapping view;
            if (!view.Map(m_fd, 0, page, FileStampOf(m_fd)))
                _exit(0);
            void* p = mmap(nullptr, 4 * page, PROT_READ, MAP_SHARED, m_fd, 0);
            if (p == MAP_FAILED || ftruncate(m_fd, 0) != 0)
                _exit(0);
            volatile const uint8_t* q = static_cast<const uint8_t*>(p);
            (void)q[3 * page];
            _exit(0);
        },
        "");
}

TEST_F(MappedFileTest, WhatCannotBeMappedIsRefused)
{
    Write(Pattern(100));
    CFileMapping view;
    EXPECT_FALSE(view.Map(m_fd, 0, 0, FileStampOf(m_fd)));
    EXPECT_FALSE(view.Map(-1, 0, 100, FileStampOf(-1)));
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    EXPECT_FALSE(view.Map(pipeFds[0], 0, 100, FileStampOf(pipeFds[0])));
    close(pipeFds[0]);
    close(pipeFds[1]);
    EXPECT_FALSE(view.Mapped());
    EXPECT_FALSE(view.Changed());
}

// Under AddressSanitizer a read past a mapped block is caught like one past
// a heap block: the view's bytes beyond it are poisoned, and a page no
// access may touch follows the view.
TEST_F(MappedFileTest, AReadPastTheViewIsCaughtUnderTheSanitizer)
{
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "only AddressSanitizer sees it";
#else
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    Write(Pattern(2 * page));
    for (const size_t bytes : {page - 14 - 1, 2 * page - 14}) { // inside the last page, and at its end
        SCOPED_TRACE(bytes);
        CFileMapping view;
        ASSERT_TRUE(view.Map(m_fd, 14, bytes, FileStampOf(m_fd)));
        volatile const uint8_t* p = view.Data();
        EXPECT_EQ(p[bytes - 1], uint8_t((14 + bytes - 1) * 7 + 1));
        EXPECT_DEATH((void)p[bytes], "AddressSanitizer");
    }
#endif
}
