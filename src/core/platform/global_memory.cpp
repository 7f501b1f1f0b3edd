#include "core/platform/global_memory.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The lock count is atomic: workers measuring particles of one image in
// parallel each lock its block.
struct GlobalBlock {
    size_t size;
    std::atomic<int> locks;
    uint8_t* bytes;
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
    auto* block = new (std::nothrow) GlobalBlock{bytes, 0, nullptr};
    if (!block)
        return nullptr;
    // Every block is zero-filled; one spare byte keeps a zero-size block lockable.
    block->bytes = static_cast<uint8_t*>(std::calloc(bytes ? bytes : 1, 1));
    if (!block->bytes) {
        delete block;
        return nullptr;
    }
    return block;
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
    std::free(h->bytes);
    delete h;
    return nullptr;
}
