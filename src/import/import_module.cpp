// The image readers as a module that zandry-measure loads on the first image
// that is not a bitmap (src/cli/cli_import.cpp): the one name it looks up.
#include <condition_variable>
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
// process. Its state is never freed: it is still waiting at exit.
class CReaderThread {
public:
    CReaderThread() { std::thread([this] { Serve(); }).detach(); }

    void Run(const std::function<void()>& job)
    {
        std::lock_guard<std::mutex> one(m_call); // one read at a time
        std::unique_lock<std::mutex> lock(m_mutex);
        m_job = &job;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_job == nullptr; });
    }

private:
    void Serve()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_job != nullptr; });
            (*m_job)();
            m_job = nullptr;
            m_changed.notify_all();
        }
    }

    std::mutex m_call, m_mutex;
    std::condition_variable m_changed;
    const std::function<void()>* m_job = nullptr;
};

CReaderThread* Reader()
{
    static CReaderThread* reader = new CReaderThread;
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
