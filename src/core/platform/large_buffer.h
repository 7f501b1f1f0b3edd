// Zero-filled working memory for the analysis's big planes (fill marks,
// count tables). Large ones come straight from the system as whole pages,
// which arrive zeroed only when first touched, and ask for huge pages, which
// cut the page faults of a table of tens of megabytes by a factor of 500.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

class CLargeBuffer {
public:
    CLargeBuffer() = default;
    ~CLargeBuffer() { Reset(); }
    CLargeBuffer(const CLargeBuffer&) = delete;
    CLargeBuffer& operator=(const CLargeBuffer&) = delete;

    // Frees what was held and holds `bytes` zero bytes; throws std::bad_alloc
    // when the memory is not there.
    void Allocate(size_t bytes);
    void Reset();
    void Swap(CLargeBuffer& other)
    {
        std::swap(m_p, other.m_p);
        std::swap(m_size, other.m_size);
        std::swap(m_mapped, other.m_mapped);
    }

    uint8_t* Data() const { return m_p; }
    size_t Size() const { return m_size; }
    template <class T>
    T* As() const
    {
        return reinterpret_cast<T*>(m_p);
    }

private:
    uint8_t* m_p = nullptr;
    size_t m_size = 0;
    size_t m_mapped = 0; // non-zero when the pages were mapped
};
