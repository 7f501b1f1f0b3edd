// The quieting of standard error shared by the imports of --all: it lasts
// from the first import to the last of those running together, and a line
// of the tool's own waits for it and is never lost in /dev/null.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <sys/stat.h>
#include <thread>

#include "cli_quiet_stderr.h"

namespace {

bool StderrIsDevNull()
{
    struct stat err {}, null {};
    return ::fstat(STDERR_FILENO, &err) == 0 && ::stat("/dev/null", &null) == 0 && S_ISCHR(err.st_mode) &&
           err.st_rdev == null.st_rdev;
}

TEST(StderrGate, OverlappingImportsShareOneQuietingAndAWriterWaitsForIt)
{
    const bool devNullBefore = StderrIsDevNull();
    ASSERT_FALSE(devNullBefore) << "standard error is /dev/null already: nothing to tell apart";
    CStderrGate gate;
    std::atomic<bool> wrote{false}, stderrWasOurs{false};
    {
        std::optional<CQuietStderr> first;
        first.emplace(&gate);
        EXPECT_TRUE(StderrIsDevNull());
        std::thread writer;
        {
            CQuietStderr second(&gate); // a second import while the first runs
            writer = std::thread([&] {
                std::lock_guard<CStderrGate> line(gate);
                stderrWasOurs = !StderrIsDevNull();
                wrote = true;
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            EXPECT_FALSE(wrote) << "a line was written while the imports were quiet";
            EXPECT_TRUE(StderrIsDevNull());
        }
        // The first import still runs: still quiet, the line still waits.
        EXPECT_TRUE(StderrIsDevNull());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(wrote);
        first.reset(); // the last import ends
        writer.join();
    }
    EXPECT_TRUE(wrote);
    EXPECT_TRUE(stderrWasOurs);
    EXPECT_FALSE(StderrIsDevNull());
}

} // namespace
