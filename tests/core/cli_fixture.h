// Runs zandry-measure in a temporary directory of its own, with standard
// output and error caught in files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

struct RunResult {
    int status; // exit status, or -1 when the tool did not exit normally
    std::string out, err;
};

// GoogleTest makes a new fixture object for each test, so every test gets an empty directory and
// file names may repeat between tests.
class CliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char templ[] = "/tmp/zandry-cli-XXXXXX";
        m_dir = mkdtemp(templ);
    }
    void TearDown() override { std::system(("rm -rf '" + m_dir + "'").c_str()); }

    std::string Path(const std::string& name) const { return m_dir + "/" + name; }
    static std::string Input(const std::string& name)
    {
        return std::string(ZANDRY_SOURCE_DIR) + "/tests/fixtures/inputs/" + name;
    }

    // Returns the path so that a call can stand inside an argument string. The temporary stream
    // closes at the end of its statement, so the bytes are on disk by then; an empty vector still
    // creates the file.
    std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        std::ofstream(Path(name), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                          std::streamsize(bytes.size()));
        return Path(name);
    }

    static std::string Slurp(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The arguments reach the shell unchanged, so callers quote what needs it. Each call
    // overwrites the capture files of the one before.
    RunResult Run(const std::string& args) const
    {
        const std::string cmd = std::string("'") + ZANDRY_MEASURE_PATH + "' " + args + " >'" + Path("stdout") +
                                "' 2>'" + Path("stderr") + "' </dev/null";
        const int raw = std::system(cmd.c_str());
        RunResult r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(Path("stdout")), Slurp(Path("stderr"))};
        return r;
    }

    std::string m_dir;
};

// Counts newlines, so a last line without one is not counted: "a\nb" gives 1.
inline int Lines(const std::string& s)
{
    int n = 0;
    for (char c : s)
        n += c == '\n';
    return n;
}
