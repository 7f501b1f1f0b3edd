// Keeps the image decoders' own warnings (libtiff prints them) off standard
// error while an image is imported: every error of this tool is one line of
// its own. Standard error is one descriptor for the whole process, so the
// imports of --all share one quieting, and a line of the tool's own waits
// until no import is running (and holds new ones back until it is written).
#pragma once

#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

class CStderrGate {
public:
    // Writing a line of our own: lock() and unlock(), for std::lock_guard.
    void lock()
    {
        std::unique_lock<std::mutex> l(m_mutex);
        ++m_waiting;
        m_changed.wait(l, [this] { return m_quiet == 0 && !m_writing; });
        --m_waiting;
        m_writing = true;
    }
    void unlock()
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_writing = false;
        m_changed.notify_all();
    }

    // An import: standard error goes to /dev/null from the first to the last
    // of the imports running together.
    void BeginQuiet()
    {
        std::unique_lock<std::mutex> l(m_mutex);
        m_changed.wait(l, [this] { return !m_writing && m_waiting == 0; });
        if (m_quiet++ == 0)
            m_saved = Silence();
    }
    void EndQuiet()
    {
        std::lock_guard<std::mutex> l(m_mutex);
        if (--m_quiet == 0) {
            Restore(m_saved);
            m_saved = -1;
        }
        m_changed.notify_all();
    }

    static int Silence()
    {
        const int saved = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, STDERR_FILENO);
            ::close(null);
        }
        return saved;
    }
    static void Restore(int saved)
    {
        if (saved >= 0) {
            ::dup2(saved, STDERR_FILENO);
            ::close(saved);
        }
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_quiet = 0, m_waiting = 0, m_saved = -1;
    bool m_writing = false;
};

// The process's one gate: however many runs go on at once (threads of the
// Python module, each measuring), they share the one descriptor; two
// quietings of their own would restore each other's /dev/null.
inline CStderrGate& ProcessStderrGate()
{
    static CStderrGate gate;
    return gate;
}

// Quiet while it lives, through the given gate or the process's.
class CQuietStderr {
public:
    explicit CQuietStderr(CStderrGate* gate = nullptr) : m_gate(gate ? *gate : ProcessStderrGate())
    {
        m_gate.BeginQuiet();
    }
    ~CQuietStderr() { m_gate.EndQuiet(); }
    CQuietStderr(const CQuietStderr&) = delete;
    CQuietStderr& operator=(const CQuietStderr&) = delete;

private:
    CStderrGate& m_gate;
};
