#include "cli_import.h"

#include <dlfcn.h>
#include <limits.h>
#include <mutex>
#include <unistd.h>

namespace {

using ImportFunction = bool (*)(const std::string&, CGreyImage*, std::string*);

constexpr const char* kModuleName = "zandry-import.so";

// The directory of this program's file, with its slash.
std::string ProgramDirectory()
{
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return std::string();
    const std::string self(buffer, size_t(n));
    const size_t slash = self.find_last_of('/');
    return slash == std::string::npos ? std::string() : self.substr(0, slash + 1);
}

// Loaded once, by whichever worker meets the first such image; kept for the
// run (Qt's readers are not unloaded).
ImportFunction LoadedImport(std::string* pError)
{
    static std::once_flag once;
    static ImportFunction function = nullptr;
    static std::string error;
    std::call_once(once, [] {
        const std::string path = ProgramDirectory() + kModuleName;
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* why = ::dlerror();
            error = std::string("cannot load the image readers (") + (why ? why : path) + ")";
            return;
        }
        function = reinterpret_cast<ImportFunction>(::dlsym(module, "ZandryImportGreyImage"));
        if (!function)
            error = "cannot load the image readers (" + path + " has no ZandryImportGreyImage)";
    });
    *pError = error;
    return function;
}

} // namespace

bool ImportThroughModule(const std::string& path, CGreyImage* pImage, std::string* pWhy)
{
    std::string error;
    const ImportFunction function = LoadedImport(&error);
    if (!function) {
        *pWhy = error;
        return false;
    }
    return function(path, pImage, pWhy);
}
