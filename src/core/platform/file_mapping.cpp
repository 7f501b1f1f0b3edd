#include "core/platform/file_mapping.h"

#if defined(__linux__)
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define ZANDRY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZANDRY_ASAN 1
#endif
#endif
#ifdef ZANDRY_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

// Views the SIGBUS handler knows. A view's range is published after it is
// mapped and withdrawn before it is unmapped; the handler only reads
// lock-free atomics, which is safe in a signal handler.
struct ViewSlot {
    std::atomic<bool> taken{false};
    std::atomic<uintptr_t> begin{0}, end{0};
    std::atomic<bool> lost{false};
};
constexpr int kSlots = 256;
ViewSlot g_slots[kSlots];
struct sigaction g_previous {};
size_t g_page = 4096;

void OnBusError(int sig, siginfo_t* info, void* context)
{
    const int savedErrno = errno;
    const uintptr_t at = reinterpret_cast<uintptr_t>(info->si_addr);
    if (info->si_code > 0) {
        for (ViewSlot& s : g_slots) {
            const uintptr_t b = s.begin.load(std::memory_order_acquire);
            if (b == 0 || at < b || at >= s.end.load(std::memory_order_acquire))
                continue;
            // The file lost this page: zeros in its place, and the view
            // remembers. The faulting read then runs again and sees them.
            void* page = reinterpret_cast<void*>(at & ~uintptr_t(g_page - 1));
            if (mmap(page, g_page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
                MAP_FAILED) {
                s.lost.store(true);
                errno = savedErrno;
                return;
            }
        }
    }
    // Not one of ours: whatever was there before handles it.
    if (g_previous.sa_flags & SA_SIGINFO) {
        if (g_previous.sa_sigaction) {
            g_previous.sa_sigaction(sig, info, context);
            errno = savedErrno;
            return;
        }
    } else if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
        g_previous.sa_handler(sig);
        errno = savedErrno;
        return;
    }
    signal(SIGBUS, SIG_DFL);
    if (info->si_code <= 0)
        raise(SIGBUS); // sent, not a fault: nothing runs again by itself
    errno = savedErrno;
}

bool InstallHandler()
{
    static bool installed = [] {
        const long page = sysconf(_SC_PAGESIZE);
        if (page > 0)
            g_page = size_t(page);
        struct sigaction sa {};
        sa.sa_sigaction = OnBusError;
        sa.sa_flags = SA_SIGINFO;
        sigemptyset(&sa.sa_mask);
        return sigaction(SIGBUS, &sa, &g_previous) == 0;
    }();
    return installed;
}

int TakeSlot()
{
    for (int i = 0; i < kSlots; ++i) {
        bool expected = false;
        if (g_slots[i].taken.compare_exchange_strong(expected, true))
            return i;
    }
    return -1;
}

} // namespace

bool CFileMapping::Map(int fd, uint64_t offset, size_t bytes, const CFileStamp& reference)
{
    Reset();
    struct stat st {};
    if (bytes == 0 || !InstallHandler() || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    if (FileStampOf(fd) != reference)
        return false;
    const uint64_t start = offset & ~uint64_t(g_page - 1);
    const size_t lead = size_t(offset - start);
    if (bytes > SIZE_MAX - lead - g_page)
        return false;
    const size_t length = (lead + bytes + g_page - 1) & ~(g_page - 1);
#ifdef ZANDRY_ASAN
    // Under AddressSanitizer a page that no access may touch follows the
    // view, and the view's bytes beyond the block are poisoned: a read past
    // a mapped block is caught as one past a heap block is.
    const size_t guard = g_page;
#else
    const size_t guard = 0;
#endif
    // The file's pages; any beyond its end stay anonymous zeros.
    const uint64_t fileSize = uint64_t(st.st_size);
    size_t filePart = 0;
    if (fileSize > start)
        filePart = size_t(std::min<uint64_t>((fileSize - start + g_page - 1) & ~uint64_t(g_page - 1), length));

    const int slot = TakeSlot();
    if (slot < 0)
        return false;
    const int own = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    void* base = own < 0 ? MAP_FAILED
                         : mmap(nullptr, length + guard, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base != MAP_FAILED && filePart > 0 &&
        mmap(base, filePart, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, fd, off_t(start)) == MAP_FAILED) {
        munmap(base, length + guard);
        base = MAP_FAILED;
    }
    if (base != MAP_FAILED && guard > 0 && mprotect(static_cast<uint8_t*>(base) + length, guard, PROT_NONE) != 0) {
        munmap(base, length + guard);
        base = MAP_FAILED;
    }
    if (base == MAP_FAILED) {
        if (own >= 0)
            close(own);
        g_slots[slot].taken.store(false);
        return false;
    }
    ViewSlot& s = g_slots[slot];
    s.lost.store(false);
    s.end.store(reinterpret_cast<uintptr_t>(base) + filePart, std::memory_order_release);
    s.begin.store(reinterpret_cast<uintptr_t>(base), std::memory_order_release);
    m_base = static_cast<uint8_t*>(base);
    m_length = length + guard;
    m_p = m_base + lead;
    m_size = bytes;
#ifdef ZANDRY_ASAN
    ASAN_POISON_MEMORY_REGION(m_base, lead);
    ASAN_POISON_MEMORY_REGION(m_p + m_size, length - lead - m_size);
#endif
    m_slot = slot;
    m_fd = own;
    m_reference = reference;
    return true;
}

void CFileMapping::Reset()
{
    if (!m_base)
        return;
    ViewSlot& s = g_slots[m_slot];
    s.begin.store(0, std::memory_order_release);
    s.end.store(0, std::memory_order_release);
#ifdef ZANDRY_ASAN
    ASAN_UNPOISON_MEMORY_REGION(m_base, m_length);
#endif
    munmap(m_base, m_length);
    s.taken.store(false);
    close(m_fd);
    m_base = m_p = nullptr;
    m_length = m_size = 0;
    m_slot = m_fd = -1;
}

bool CFileMapping::Changed() const
{
    if (!m_base)
        return false;
    if (g_slots[m_slot].lost.load())
        return true;
    return FileStampOf(m_fd) != m_reference;
}

#else

// Elsewhere the file is read.
bool CFileMapping::Map(int, uint64_t, size_t, const CFileStamp&) { return false; }
void CFileMapping::Reset() {}
bool CFileMapping::Changed() const { return false; }

#endif
