#include "core/platform/file.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const char* CauseText(CFileException::Cause cause)
{
    switch (cause) {
    case CFileException::none: return "no error";
    case CFileException::fileNotFound: return "file not found";
    case CFileException::badPath: return "bad path";
    case CFileException::tooManyOpenFiles: return "too many open files";
    case CFileException::accessDenied: return "access denied";
    case CFileException::invalidFile: return "invalid file";
    case CFileException::removeCurrentDir: return "cannot remove current directory";
    case CFileException::directoryFull: return "directory full";
    case CFileException::badSeek: return "bad seek";
    case CFileException::hardIO: return "hardware I/O error";
    case CFileException::sharingViolation: return "sharing violation";
    case CFileException::lockViolation: return "lock violation";
    case CFileException::diskFull: return "disk full";
    case CFileException::endOfFile: return "unexpected end of file";
    case CFileException::genericException: break;
    }
    return "file error";
}
} // namespace

CFileException::CFileException(Cause cause, int osError, std::string path)
    : m_cause(cause), m_lOsError(osError), m_strFileName(std::move(path))
{
    m_what = m_strFileName.empty() ? std::string() : m_strFileName + ": ";
    m_what += osError ? std::strerror(osError) : CauseText(cause);
}

CFileException CFileException::FromErrno(int err, const std::string& path)
{
    Cause cause = genericException;
    switch (err) {
    case ENOENT: cause = fileNotFound; break;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EISDIR:
    case EINVAL: cause = badPath; break;
    case EMFILE:
    case ENFILE: cause = tooManyOpenFiles; break;
    case EACCES:
    case EPERM:
    case EROFS: cause = accessDenied; break;
    case ENOSPC:
    case EDQUOT: cause = diskFull; break;
    case EIO: cause = hardIO; break;
    case ESPIPE: cause = badSeek; break;
    default: break;
    }
    return CFileException(cause, err, path);
}

CDiskFile::CDiskFile(const std::string& path, Mode mode) : m_path(path)
{
    int flags = mode == modeRead ? O_RDONLY : (O_RDWR | O_CREAT | O_TRUNC);
    m_fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (m_fd < 0)
        throw CFileException::FromErrno(errno, path);
    struct stat st {};
    if (::fstat(m_fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(m_fd);
        m_fd = -1;
        throw CFileException(CFileException::badPath, EISDIR, path);
    }
}

CFileStamp FileStampOf(int fd)
{
    CFileStamp stamp;
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return stamp;
    stamp.size = int64_t(st.st_size);
    stamp.mtimeSec = int64_t(st.st_mtim.tv_sec);
    stamp.mtimeNsec = int64_t(st.st_mtim.tv_nsec);
    return stamp;
}

bool CDiskFile::IsRegular() const
{
    struct stat st {};
    return m_fd >= 0 && ::fstat(m_fd, &st) == 0 && S_ISREG(st.st_mode);
}

CDiskFile::~CDiskFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

uint64_t CDiskFile::GetLength() const
{
    struct stat st {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        throw CFileException::FromErrno(m_fd < 0 ? EBADF : errno, m_path);
    return static_cast<uint64_t>(st.st_size);
}

uint64_t CDiskFile::GetPosition() const
{
    return m_pos;
}

namespace {

// Reads until count bytes have come or the end is reached; a signal
// arriving mid-read only restarts it.
template <class ReadSome>
size_t ReadFully(ReadSome readSome, uint8_t* p, size_t count, const std::string& path)
{
    size_t done = 0;
    while (done < count) {
        const ssize_t n = readSome(p + done, count - done, done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw CFileException::FromErrno(errno, path);
        }
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    return done;
}

} // namespace

size_t CDiskFile::Read(void* buffer, size_t count)
{
    // read(), not pread(): the file may be a pipe
    const int fd = m_fd;
    const size_t done = ReadFully(
        [fd](uint8_t* p, size_t n, size_t) { return ::read(fd, p, n); },
        static_cast<uint8_t*>(buffer), count, m_path);
    m_pos += done;
    return done;
}

size_t CDiskFile::ReadAt(uint64_t offset, void* buffer, size_t count) const
{
    const int fd = m_fd;
    return ReadFully(
        [fd, offset](uint8_t* p, size_t n, size_t done) {
            return ::pread(fd, p, n, off_t(offset + done));
        },
        static_cast<uint8_t*>(buffer), count, m_path);
}

void CDiskFile::Write(const void* buffer, size_t count)
{
    auto* p = static_cast<const uint8_t*>(buffer);
    size_t done = 0;
    while (done < count) {
        ssize_t n = ::write(m_fd, p + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw CFileException::FromErrno(errno, m_path);
        }
        if (n == 0)
            throw CFileException(CFileException::diskFull, ENOSPC, m_path);
        done += static_cast<size_t>(n);
    }
    m_pos += done;
}

void CDiskFile::Close()
{
    if (m_fd < 0)
        return;
    int fd = m_fd;
    m_fd = -1;
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        int err = errno;
        ::close(fd);
        throw CFileException::FromErrno(err, m_path);
    }
    if (::close(fd) != 0)
        throw CFileException::FromErrno(errno, m_path);
}

size_t CMemFile::Allowance(size_t count)
{
    if (!m_failArmed)
        return count;
    if (m_failAfter == 0)
        throw CFileException(CFileException::hardIO, EIO, std::string());
    size_t n = std::min(count, m_failAfter);
    m_failAfter -= n;
    return n;
}

size_t CMemFile::Read(void* buffer, size_t count)
{
    size_t avail = m_pos < m_bytes.size() ? m_bytes.size() - m_pos : 0;
    size_t want = std::min(count, avail);
    size_t n = Allowance(want);
    if (n)
        std::memcpy(buffer, m_bytes.data() + m_pos, n);
    m_pos += n;
    if (n < want)
        throw CFileException(CFileException::hardIO, EIO, std::string());
    return n;
}

void CMemFile::Write(const void* buffer, size_t count)
{
    size_t n = Allowance(count);
    if (m_pos + n > m_bytes.size())
        m_bytes.resize(m_pos + n);
    if (n)
        std::memcpy(m_bytes.data() + m_pos, buffer, n);
    m_pos += n;
    if (n < count)
        throw CFileException(CFileException::diskFull, ENOSPC, std::string());
}

size_t CFailingFile::Read(void* buffer, size_t count)
{
    const size_t allowed = std::min(count, m_left);
    const size_t got = allowed ? m_inner.Read(buffer, allowed) : 0;
    m_left -= got;
    // Short of the limit the inner file's own end answers; at it, the device fails.
    if (got == allowed && allowed < count)
        throw CFileException(CFileException::hardIO, EIO, std::string());
    return got;
}

void CFailingFile::Write(const void* buffer, size_t count)
{
    const size_t allowed = std::min(count, m_left);
    if (allowed)
        m_inner.Write(buffer, allowed);
    m_left -= allowed;
    if (allowed < count)
        throw CFileException(CFileException::diskFull, ENOSPC, std::string());
}

namespace {
constexpr int kMaxLinkHops = 40; // as the kernel allows

std::string DirectoryOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a save must write: through symbolic links, the file they name,
// so a link stays a link. A link to nothing names the file to create, as
// open() through it would; a loop is an error.
std::string ResolvedTarget(const std::string& path)
{
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        std::string resolved(real);
        std::free(real);
        return resolved;
    }
    if (errno == ELOOP)
        throw CFileException::FromErrno(ELOOP, path);
    std::string current = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current; // a new file, or an error the temporary will report
        std::vector<char> buf(size_t(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlink(current.c_str(), buf.data(), buf.size());
        if (n < 0 || size_t(n) >= buf.size())
            throw CFileException::FromErrno(n < 0 ? errno : ENAMETOOLONG, path);
        const std::string link(buf.data(), size_t(n));
        current = link[0] == '/' ? link : DirectoryOf(current) + "/" + link;
    }
    throw CFileException::FromErrno(ELOOP, path);
}

// A name beside the target that fits the directory's name limit whatever
// the target's length: as much of the target's name as fits, then ".XXXXXX".
std::string TempTemplate(const std::string& target)
{
    const std::string dir = DirectoryOf(target);
    const size_t slash = target.rfind('/');
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    long nameMax = ::pathconf(dir.c_str(), _PC_NAME_MAX);
    if (nameMax <= 0)
        nameMax = 255;
    const size_t room = size_t(nameMax) > 8 ? size_t(nameMax) - 7 : 1;
    if (name.size() > room)
        name.resize(room);
    return (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + name + ".XXXXXX";
}
} // namespace

CAtomicFileWriter::CAtomicFileWriter(const std::string& path) : m_userPath(path)
{
    // Devices, FIFOs and sockets are written where they are: replacing them
    // would turn /dev/null into a file and take a pipe's reader away.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode))
            throw CFileException(CFileException::badPath, EISDIR, path);
        const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            throw CFileException::FromErrno(errno, path);
        m_inPlace = true;
        m_file = new CDiskFile(fd, path);
        return;
    }
    m_path = ResolvedTarget(path);
    // mkstemp gives a fresh name beside the target, so the rename stays on one filesystem.
    const std::string templ = TempTemplate(m_path);
    std::vector<char> name(templ.begin(), templ.end());
    name.push_back('\0');
    // The descriptor mkstemp made is the only one: nobody can slip a file in between.
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        throw CFileException::FromErrno(errno, path);
    m_tempPath = name.data();
    // Failures name the file the user asked for, never the temporary.
    m_file = new CDiskFile(fd, path);
}

CAtomicFileWriter::~CAtomicFileWriter()
{
    delete m_file;
    if (!m_committed && !m_inPlace)
        ::unlink(m_tempPath.c_str());
}

namespace {
bool g_failPermissions = false;

// Sets the temporary's mode, or says why it could not.
void SetMode(int fd, mode_t mode, const std::string& userPath)
{
    if (g_failPermissions || ::fchmod(fd, mode) != 0)
        throw CFileException::FromErrno(g_failPermissions ? EPERM : errno, userPath);
}
} // namespace

void AtomicFileSetFailPermissions(bool fail)
{
    g_failPermissions = fail;
}

void CAtomicFileWriter::Finish()
{
    if (m_finished)
        return;
    if (m_inPlace) {
        m_file->Close();
        m_finished = true;
        return;
    }
    // Keep the permissions an existing target had; new files get the usual
    // umask. A mode that cannot be set fails the save: a file the old one's
    // readers could no longer read (or others could) is no replacement.
    struct stat st {};
    const int fd = m_file->Descriptor();
    if (::stat(m_path.c_str(), &st) == 0) {
        // Owner and group as well, where we may set them.
        if (::fchown(fd, st.st_uid, st.st_gid) != 0 && ::fchown(fd, uid_t(-1), st.st_gid) != 0) {
            // Not ours to give away: the new file keeps its writer's owner.
        }
        SetMode(fd, st.st_mode & 07777, m_userPath);
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        SetMode(fd, 0666 & ~mask, m_userPath);
    }
    m_file->Close();
    m_finished = true;
}

void CAtomicFileWriter::Rename()
{
    Finish();
    if (m_inPlace) {
        m_committed = true;
        return;
    }
    if (::rename(m_tempPath.c_str(), m_path.c_str()) != 0)
        throw CFileException::FromErrno(errno, m_userPath);
    m_committed = true;
}

void CAtomicFileWriter::Commit()
{
    Finish();
    Rename();
}
