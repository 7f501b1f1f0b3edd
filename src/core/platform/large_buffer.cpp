/*
 * Gives out zeroed memory from one of two sources: calloc for small requests, an anonymous mapping
 * aligned to huge pages for large ones. A non-zero m_mapped records that the pages were mapped,
 * and Reset picks munmap or free by it. The sizes are set only once the memory is in hand, so a
 * failed Allocate leaves the buffer empty.
 */
#include "core/platform/large_buffer.h"

#include <cstdlib>
#include <new>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/mman.h>
#define ZANDRY_HAVE_MMAP 1
#endif

namespace {
// Below this the heap does as well.
constexpr size_t kMapFrom = size_t(1) << 20;
constexpr size_t kHugePage = size_t(1) << 21;
} // namespace

void CLargeBuffer::Allocate(size_t bytes)
{
    Reset();
    if (bytes == 0)
        return;
#ifdef ZANDRY_HAVE_MMAP
    if (bytes >= kMapFrom) {
        // Mapped one huge page larger, so that the buffer can start on a huge
        // page boundary.
        const size_t length = (bytes + 2 * kHugePage - 1) & ~(kHugePage - 1);
        void* p = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        uint8_t* base = static_cast<uint8_t*>(p);
        uint8_t* aligned = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(base) + kHugePage - 1) &
                                                      ~uintptr_t(kHugePage - 1));
        if (aligned > base)
            munmap(base, size_t(aligned - base));
        // munmap needs this trimmed length later, not the one first mapped. It still covers the
        // request: 3 MB maps 6 MB, and the alignment drops less than 2 MB of it.
        const size_t keep = length - size_t(aligned - base);
#ifdef MADV_HUGEPAGE
        madvise(aligned, keep, MADV_HUGEPAGE);
#endif
        m_p = aligned;
        m_size = bytes;
        m_mapped = keep;
        return;
    }
#endif
    m_p = static_cast<uint8_t*>(std::calloc(bytes, 1));
    if (!m_p)
        throw std::bad_alloc();
    m_size = bytes;
}

void CLargeBuffer::Reset()
{
#ifdef ZANDRY_HAVE_MMAP
    if (m_mapped) {
        munmap(m_p, m_mapped);
        m_p = nullptr;
        m_size = m_mapped = 0;
        return;
    }
#endif
    std::free(m_p);
    m_p = nullptr;
    m_size = 0;
}
