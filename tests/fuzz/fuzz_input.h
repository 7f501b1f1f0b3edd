// Takes typed values off the front of a fuzz input; past its end every value is 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

class CFuzzInput {
public:
    CFuzzInput(const uint8_t* data, size_t size) : m_p(data), m_left(size) {}

    template <typename T> T Take()
    {
        T v{};
        const size_t n = m_left < sizeof v ? m_left : sizeof v;
        std::memcpy(&v, m_p, n);
        m_p += n;
        m_left -= n;
        return v;
    }
    std::vector<uint8_t> Rest() const { return std::vector<uint8_t>(m_p, m_p + m_left); }

private:
    const uint8_t* m_p;
    size_t m_left;
};

// A broken promise of the code under test: abort, so the fuzzer keeps the input.
#define FUZZ_REQUIRE(cond)                                                                                        \
    do {                                                                                                           \
        if (!(cond))                                                                                               \
            __builtin_trap();                                                                                      \
    } while (0)
