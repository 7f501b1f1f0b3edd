// A private view of part of an open file, read straight from the system's
// file cache: no copy, and no fresh pages for the system to zero, which is
// most of what reading a large image costs. Writes stay in the process
// (copy on write).
//
// A file cut short by another program while it is mapped would end the
// process with SIGBUS at the next touch of a lost page. Instead, a lost page
// is replaced by zeros and Changed() says so; it also says so when the
// file's size or modification time differ from when it was mapped.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/platform/file.h"

class CFileMapping {
public:
    CFileMapping() = default;
    ~CFileMapping() { Reset(); }
    CFileMapping(const CFileMapping&) = delete;
    CFileMapping& operator=(const CFileMapping&) = delete;

    // Maps `bytes` bytes of the open file `fd` from `offset`; bytes past the
    // file's end read as zeros. `reference` is the file as the caller found
    // it when it checked the header (FileStampOf then): a file that is no
    // longer so is not mapped, and Changed() compares with it, so a file
    // cut short before the mapping is never taken for a shorter image.
    // False, holding nothing, when the system cannot map it or the file
    // changed since (the caller then reads the file, and finds it so).
    // `fd` stays the caller's.
    bool Map(int fd, uint64_t offset, size_t bytes, const CFileStamp& reference);
    void Reset();

    uint8_t* Data() const { return m_p; }
    size_t Size() const { return m_size; }
    bool Mapped() const { return m_p != nullptr; }
    // Whether the file changed since the reference: cut short under the
    // view, or written (another size or modification time).
    bool Changed() const;

private:
    uint8_t* m_base = nullptr; // page-aligned start of the view
    size_t m_length = 0;       // whole pages, file and zero pages
    uint8_t* m_p = nullptr;
    size_t m_size = 0;
    int m_slot = -1; // where the lost-page handler finds this view
    int m_fd = -1;   // a descriptor of our own, for Changed()
    CFileStamp m_reference;
};
