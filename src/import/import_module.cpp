// The image readers as a module that zandry-measure loads on the first image
// that is not a bitmap (src/cli/cli_import.cpp): the one name it looks up.
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <type_traits>

#include "import/image_import.h"
#include "import/module_abi.h"

namespace {

// Qt takes the first thread that uses it for its main thread, and the image
// plugins it loads stay that thread's until the process exits, when they are
// destroyed. A worker of zandry-measure ends before that (and with it what
// Qt keeps for the thread, which the plugins' destruction then reads), so
// every read runs on a thread of this module that lasts as long as the
// process. Qt's readers are reentrant: there is one such thread per read at
// a time, started as reads come, never more than the machine's cores. Their
// state is never freed: they are still waiting at exit.
class CReaderThreads {
public:
    void Run(const std::function<void()>& job)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_idle == 0 && m_threads < MaxThreads()) {
            ++m_threads;
            ++m_idle;
            std::thread([this] { Serve(); }).detach();
        }
        CJob mine{&job, false};
        m_queue.push_back(&mine);
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return mine.done; });
    }

private:
    struct CJob {
        const std::function<void()>* job;
        bool done;
    };

    static size_t MaxThreads()
    {
        const unsigned n = std::thread::hardware_concurrency();
        return n ? n : 1;
    }

    void Serve()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return !m_queue.empty(); });
            CJob* next = m_queue.front();
            m_queue.pop_front();
            --m_idle;
            lock.unlock();
            (*next->job)();
            lock.lock();
            ++m_idle;
            next->done = true;
            m_changed.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<CJob*> m_queue; // jobs not yet taken, in the order asked
    size_t m_threads = 0, m_idle = 0;
};

CReaderThreads* Reader()
{
    static CReaderThreads* reader = new CReaderThreads;
    return reader;
}

} // namespace

extern "C" __attribute__((visibility("default"))) uint32_t ZandryImportVersion() { return kImportModuleVersion; }

// The entries have the types the program looks them up with.
static_assert(std::is_same_v<decltype(&ZandryImportVersion), ImportVersionFunction>);

extern "C" __attribute__((visibility("default"))) bool ZandryImportGreyImage(const std::string& path,
                                                                           CGreyImage* pImage, std::string* pWhy,
                                                                           const CPixelBudget& budget)
{
    bool ok = false;
    std::exception_ptr failure; // std::bad_alloc, passed on to the caller
    Reader()->Run([&] {
        try {
            ok = ImportGreyImage(path, pImage, pWhy, budget);
        } catch (...) {
            failure = std::current_exception();
        }
    });
    if (failure)
        std::rethrow_exception(failure);
    return ok;
}

extern "C" __attribute__((visibility("default"))) bool ZandryImportGreyImageBytes(const std::vector<uint8_t>& bytes,
                                                                                CGreyImage* pImage, std::string* pWhy,
                                                                                const CPixelBudget& budget)
{
    bool ok = false;
    std::exception_ptr failure;
    Reader()->Run([&] {
        try {
            ok = ImportGreyImageBytes(bytes, pImage, pWhy, budget);
        } catch (...) {
            failure = std::current_exception();
        }
    });
    if (failure)
        std::rethrow_exception(failure);
    return ok;
}

extern "C" __attribute__((visibility("default"))) uint64_t ZandryImportDeclaredPixels(const std::string& path)
{
    uint64_t pixels = 0;
    Reader()->Run([&] {
        try {
            pixels = ImportDeclaredPixels(path);
        } catch (...) {
            pixels = 0;
        }
    });
    return pixels;
}

static_assert(std::is_same_v<decltype(&ZandryImportGreyImage), ImportFunction>);
static_assert(std::is_same_v<decltype(&ZandryImportGreyImageBytes), ImportBytesFunction>);
static_assert(std::is_same_v<decltype(&ZandryImportDeclaredPixels), ImportDeclaredFunction>);
