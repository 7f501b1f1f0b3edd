// Pixel rows of any size that cost only the pages written: an anonymous
// mapping reserved without backing, whose untouched pages all read as the
// system's one zero page. A 2 GiB row of background costs nothing until a
// particle is drawn into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <sys/mman.h>

class CSparseRows {
public:
    explicit CSparseRows(size_t bytes) : m_size(bytes)
    {
        void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        m_p = p == MAP_FAILED ? nullptr : static_cast<uint8_t*>(p);
    }
    ~CSparseRows()
    {
        if (m_p)
            munmap(m_p, m_size);
    }
    CSparseRows(const CSparseRows&) = delete;
    CSparseRows& operator=(const CSparseRows&) = delete;

    uint8_t* Data() const { return m_p; }
    size_t Size() const { return m_size; }
    // Gives the written pages back: they read as zeros again.
    void Clear()
    {
        if (m_p)
            madvise(m_p, m_size, MADV_DONTNEED);
    }

private:
    uint8_t* m_p = nullptr;
    size_t m_size = 0;
};
