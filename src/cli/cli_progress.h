// The one-line progress display of --all on standard error, shown only when
// standard error is a terminal.
#pragma once

#include <chrono>
#include <cstddef>
#include <ostream>

class CProgressLine {
public:
    // Shown when `enabled` (the caller checks for a terminal).
    CProgressLine(std::ostream& err, bool enabled) : m_err(err), m_enabled(enabled) {}
    ~CProgressLine() { Clear(); }

    // Redraws at most ten times a second, unless forced.
    void Show(size_t particlesDone, size_t particlesFound, size_t filesDone, size_t files, bool force = false);
    // Removes the line, so that a message or the end starts on a clean line.
    void Clear();

private:
    std::ostream& m_err;
    bool m_enabled;
    bool m_shown = false;
    std::chrono::steady_clock::time_point m_last{};
};
