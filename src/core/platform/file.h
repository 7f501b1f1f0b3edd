// File objects: the three operations the image and graph readers and writers
// use, with a disk file over POSIX and an in-memory file for tests and the
// clipboard.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

class CFileException : public std::exception {
public:
    enum Cause {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };

    CFileException(Cause cause, int osError, std::string path);
    // Cause picked from an errno value.
    static CFileException FromErrno(int err, const std::string& path);

    Cause m_cause;
    int m_lOsError;
    std::string m_strFileName;

    const char* what() const noexcept override { return m_what.c_str(); }

private:
    std::string m_what;
};

class CFile {
public:
    virtual ~CFile() = default;
    virtual uint64_t GetLength() const = 0;
    virtual uint64_t GetPosition() const = 0;
    // Reads up to `count` bytes; the number read, 0 at the end. Throws CFileException.
    virtual size_t Read(void* buffer, size_t count) = 0;
    // Writes all `count` bytes or throws CFileException.
    virtual void Write(const void* buffer, size_t count) = 0;
};

// What tells one state of a file from another: its size and modification
// time. A file rewritten or cut short while it is read has another stamp.
struct CFileStamp {
    int64_t size = -1;
    int64_t mtimeSec = 0, mtimeNsec = 0;
    bool operator==(const CFileStamp& o) const
    {
        return size == o.size && mtimeSec == o.mtimeSec && mtimeNsec == o.mtimeNsec;
    }
    bool operator!=(const CFileStamp& o) const { return !(*this == o); }
};
// The stamp of an open descriptor; size -1 when it cannot be had.
CFileStamp FileStampOf(int fd);

// A file on disk. Opening failures throw CFileException.
class CDiskFile : public CFile {
public:
    enum Mode { modeRead, modeCreate };
    CDiskFile(const std::string& path, Mode mode);
    // Takes over an open descriptor of the named file.
    CDiskFile(int fd, const std::string& path) : m_path(path), m_fd(fd) {}
    ~CDiskFile() override;
    CDiskFile(const CDiskFile&) = delete;
    CDiskFile& operator=(const CDiskFile&) = delete;

    uint64_t GetLength() const override;
    uint64_t GetPosition() const override;
    size_t Read(void* buffer, size_t count) override;
    // Reads up to `count` bytes at `offset` without moving the position: the
    // number read, 0 at the end. Safe on several threads at once.
    size_t ReadAt(uint64_t offset, void* buffer, size_t count) const;
    void Write(const void* buffer, size_t count) override;
    // Flushes to disk and closes; throws on a failed flush or close.
    void Close();
    int Descriptor() const { return m_fd; }
    CFileStamp Stamp() const { return FileStampOf(m_fd); }
    // Whether it is a regular file (not a pipe, a socket or a device).
    bool IsRegular() const;

private:
    std::string m_path;
    int m_fd = -1;
    uint64_t m_pos = 0;
};

// A file held in memory. It can be told to fail after a number of bytes
// have been read or written, as a full disk or a failing device would.
class CMemFile : public CFile {
public:
    CMemFile() = default;
    explicit CMemFile(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    uint64_t GetLength() const override { return m_bytes.size(); }
    uint64_t GetPosition() const override { return m_pos; }
    size_t Read(void* buffer, size_t count) override;
    void Write(const void* buffer, size_t count) override;

    void SeekToBegin() { m_pos = 0; }
    // After `bytes` more bytes have moved, every read or write throws.
    void SetFailAfter(size_t bytes) { m_failAfter = bytes; m_failArmed = true; }
    const std::vector<uint8_t>& Data() const { return m_bytes; }
    std::vector<uint8_t> TakeData() { m_pos = 0; return std::move(m_bytes); }

private:
    size_t Allowance(size_t count);

    std::vector<uint8_t> m_bytes;
    size_t m_pos = 0;
    size_t m_failAfter = 0;
    bool m_failArmed = false;
};

// Another file that fails once `bytes` bytes have been read or written
// through it, as a failing disk would: the read that reaches the limit
// throws hardIO, the write diskFull. For fault injection in tests.
class CFailingFile : public CFile {
public:
    CFailingFile(CFile& inner, size_t bytes) : m_inner(inner), m_left(bytes) {}

    uint64_t GetLength() const override { return m_inner.GetLength(); }
    uint64_t GetPosition() const override { return m_inner.GetPosition(); }
    size_t Read(void* buffer, size_t count) override;
    void Write(const void* buffer, size_t count) override;

private:
    CFile& m_inner;
    size_t m_left;
};

// Writes a whole file through a temporary beside the target, renamed over it
// only after a complete write, so a failure never leaves a partial file.
// Through symbolic links the file they name is written (created when they
// name nothing). A target that is not a regular file (a device, a FIFO, a
// socket) is written in place instead. Errors name `path` as given.
class CAtomicFileWriter {
public:
    explicit CAtomicFileWriter(const std::string& path); // throws CFileException
    ~CAtomicFileWriter();                                // removes an uncommitted temporary
    CAtomicFileWriter(const CAtomicFileWriter&) = delete;
    CAtomicFileWriter& operator=(const CAtomicFileWriter&) = delete;

    CFile& File() { return *m_file; }
    void Commit(); // Finish, then Rename; throws CFileException
    // The two halves of Commit, for several files replaced together: all
    // are finished (flushed, closed, their mode set) before any is renamed.
    void Finish();
    void Rename();

private:
    std::string m_userPath;
    std::string m_path; // the regular file the rename replaces
    std::string m_tempPath;
    CDiskFile* m_file = nullptr;
    bool m_inPlace = false;
    bool m_finished = false;
    bool m_committed = false;
};

// Fault injection for tests: every save fails to set its file's mode, as
// it does on a file system that refuses it.
void AtomicFileSetFailPermissions(bool fail);
