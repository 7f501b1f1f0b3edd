/*
 * Redraws one status line in place, skipping draws that follow the last too closely, and erases it
 * if one was drawn.
 */
#include "cli_progress.h"

void CProgressLine::Show(size_t particlesDone, size_t particlesFound, size_t filesDone, size_t files, bool force)
{
    if (!m_enabled)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (!force && m_shown && now - m_last < std::chrono::milliseconds(100))
        return;
    m_last = now;
    // The escape sequence erases what a longer earlier text would leave behind.
    m_err << "\r" << particlesDone << " of " << particlesFound << " particles, " << filesDone << " of " << files
          << " files\033[K" << std::flush;
    m_shown = true;
}

void CProgressLine::Clear()
{
    if (!m_shown)
        return;
    m_err << "\r\033[K" << std::flush;
    m_shown = false;
}
