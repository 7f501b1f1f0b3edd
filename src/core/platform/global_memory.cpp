#include "core/platform/global_memory.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "core/platform/file_mapping.h"
#include "core/platform/large_buffer.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZANDRY_HEAP_BLOCKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZANDRY_HEAP_BLOCKS 1
#endif
#endif

// The lock count is atomic: workers measuring particles of one image in
// parallel each lock its block.
struct GlobalBlock {
    size_t size;
    std::atomic<int> locks;
    uint8_t* bytes;
    // Large blocks (images) as whole pages, asking for huge ones: reading a
    // 16 MB image then takes 8 page faults, not 4096. Under AddressSanitizer
    // every allocated block is on the heap, where a read past its end is
    // caught.
    CLargeBuffer pages;
    // Or a view of a file.
    CFileMapping view;
};

namespace {
std::atomic<long> g_failAfter{-1};

bool AllocationAllowed()
{
    long n = g_failAfter.load();
    while (n >= 0) {
        if (n == 0)
            return false;
        if (g_failAfter.compare_exchange_weak(n, n - 1))
            return true;
    }
    return true;
}
} // namespace

void GlobalSetFailAfter(long count)
{
    g_failAfter.store(count);
}

HGLOBAL GlobalAlloc(unsigned /*flags*/, size_t bytes)
{
    if (!AllocationAllowed())
        return nullptr;
    auto* block = new (std::nothrow) GlobalBlock{bytes, 0, nullptr, {}, {}};
    if (!block)
        return nullptr;
    // Every block is zero-filled; one spare byte keeps a zero-size block lockable.
#ifdef ZANDRY_HEAP_BLOCKS
    const bool bPages = false;
#else
    const bool bPages = bytes >= (size_t(1) << 22);
#endif
    if (bPages) {
        try {
            block->pages.Allocate(bytes);
            block->bytes = block->pages.Data();
        } catch (const std::bad_alloc&) {
            block->bytes = nullptr;
        }
    } else {
        block->bytes = static_cast<uint8_t*>(std::calloc(bytes ? bytes : 1, 1));
    }
    if (!block->bytes) {
        delete block;
        return nullptr;
    }
    return block;
}

HGLOBAL GlobalMapFile(int fd, uint64_t offset, size_t bytes, const CFileStamp& reference)
{
    // Under AddressSanitizer as well: the view poisons what lies past the
    // block (see CFileMapping).
    if (!AllocationAllowed())
        return nullptr;
    auto* block = new (std::nothrow) GlobalBlock{bytes, 0, nullptr, {}, {}};
    if (!block)
        return nullptr;
    if (!block->view.Map(fd, offset, bytes, reference)) {
        delete block;
        return nullptr;
    }
    block->bytes = block->view.Data();
    return block;
}

bool GlobalFileChanged(HGLOBAL h)
{
    return h && h->view.Changed();
}

uint8_t* GlobalLock(HGLOBAL h)
{
    if (!h)
        return nullptr;
    ++h->locks;
    return h->bytes;
}

int GlobalUnlock(HGLOBAL h)
{
    if (!h)
        return 0;
    int n = h->locks.load();
    while (n > 0)
        if (h->locks.compare_exchange_weak(n, n - 1))
            return n - 1;
    return 0;
}

size_t GlobalSize(HGLOBAL h)
{
    return h ? h->size : 0;
}

int GlobalLockCount(HGLOBAL h)
{
    return h ? h->locks.load() : 0;
}

HGLOBAL GlobalFree(HGLOBAL h)
{
    if (!h)
        return h;
    if (!h->pages.Data() && !h->view.Mapped())
        std::free(h->bytes);
    delete h; // and its pages or view
    return nullptr;
}
