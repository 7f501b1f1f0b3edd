// Movable memory blocks: the five operations every image, clipboard and
// backup block goes through, over the heap. Blocks start zero-filled.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/platform/file.h"

struct GlobalBlock;
using HGLOBAL = GlobalBlock*;

constexpr unsigned GMEM_MOVEABLE = 0x0002;
constexpr unsigned GMEM_ZEROINIT = 0x0040;
constexpr unsigned GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// Null on failure (out of memory, or over the test limit below).
HGLOBAL GlobalAlloc(unsigned flags, size_t bytes);
// Pointer to the bytes, valid until the matching unlock; null for a null handle.
uint8_t* GlobalLock(HGLOBAL h);
// Non-zero while the block stays locked by other callers.
int GlobalUnlock(HGLOBAL h);
size_t GlobalSize(HGLOBAL h);
// Null on success; the handle back for a null handle.
HGLOBAL GlobalFree(HGLOBAL h);
// Number of locks currently held on the block.
int GlobalLockCount(HGLOBAL h);

// A block over `bytes` bytes of the open file `fd` from `offset` on, taken
// from the system's file cache instead of being read (see CFileMapping);
// bytes past the file's end read as zeros. Null when the file cannot be
// mapped: the caller reads it instead.
// `reference`: the file as the caller checked it (see CFileMapping::Map).
HGLOBAL GlobalMapFile(int fd, uint64_t offset, size_t bytes, const CFileStamp& reference);
// For a block made by GlobalMapFile: whether its file changed (was cut short
// or written) since. False for every other block.
bool GlobalFileChanged(HGLOBAL h);

// Fault injection for tests: allocations beyond `count` further successes
// fail; a negative count lifts the limit.
void GlobalSetFailAfter(long count);

// Holds one lock for the lifetime of the guard, so every path unlocks.
class CGlobalLock {
public:
    explicit CGlobalLock(HGLOBAL h) : m_h(h), m_p(GlobalLock(h)) {}
    ~CGlobalLock()
    {
        if (m_p)
            GlobalUnlock(m_h);
    }
    CGlobalLock(const CGlobalLock&) = delete;
    CGlobalLock& operator=(const CGlobalLock&) = delete;

    uint8_t* get() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    size_t size() const { return GlobalSize(m_h); }

private:
    HGLOBAL m_h;
    uint8_t* m_p;
};

// Owns a block until released; frees it otherwise.
class CGlobalHandle {
public:
    CGlobalHandle() = default;
    explicit CGlobalHandle(HGLOBAL h) : m_h(h) {}
    ~CGlobalHandle() { reset(); }
    CGlobalHandle(const CGlobalHandle&) = delete;
    CGlobalHandle& operator=(const CGlobalHandle&) = delete;
    CGlobalHandle(CGlobalHandle&& o) noexcept : m_h(o.release()) {}
    CGlobalHandle& operator=(CGlobalHandle&& o) noexcept
    {
        if (this != &o)
            reset(o.release());
        return *this;
    }

    HGLOBAL get() const { return m_h; }
    HGLOBAL release()
    {
        HGLOBAL h = m_h;
        m_h = nullptr;
        return h;
    }
    void reset(HGLOBAL h = nullptr)
    {
        if (m_h)
            GlobalFree(m_h);
        m_h = h;
    }
    explicit operator bool() const { return m_h != nullptr; }

private:
    HGLOBAL m_h = nullptr;
};
