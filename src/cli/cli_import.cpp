#include "cli_import.h"

#include <dlfcn.h>
#include <limits.h>
#include <mutex>
#include <unistd.h>

#include "import/module_abi.h"

namespace {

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
struct CModule {
    ImportFunction import = nullptr;
    ImportBytesFunction bytes = nullptr;
    ImportDeclaredFunction declared = nullptr;
};

const CModule& LoadedModule(std::string* pError)
{
    static std::once_flag once;
    static CModule functions;
    static std::string error;
    std::call_once(once, [] {
        const std::string path = ProgramDirectory() + kModuleName;
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* why = ::dlerror();
            error = std::string("cannot load the image readers (") + (why ? why : path) + ")";
            return;
        }
        // A module from another build may take other arguments: its version
        // is asked before anything else is looked up.
        const auto version = reinterpret_cast<ImportVersionFunction>(::dlsym(module, kImportVersionName));
        if (!version) {
            error = "cannot load the image readers (" + path + " has no version; reinstall it with this program)";
            return;
        }
        if (const uint32_t v = version(); v != kImportModuleVersion) {
            error = "cannot load the image readers (" + path + " is of version " + std::to_string(v) +
                    ", this program needs version " + std::to_string(kImportModuleVersion) +
                    "; reinstall it with this program)";
            return;
        }
        functions.import = reinterpret_cast<ImportFunction>(::dlsym(module, kImportName));
        functions.bytes = reinterpret_cast<ImportBytesFunction>(::dlsym(module, kImportBytesName));
        functions.declared = reinterpret_cast<ImportDeclaredFunction>(::dlsym(module, kImportDeclaredName));
        if (!functions.import || !functions.bytes || !functions.declared)
            error = "cannot load the image readers (" + path + " lacks " + kImportName + ")";
    });
    *pError = error;
    return functions;
}

} // namespace

bool ImportThroughModule(const std::string& path, CGreyImage* pImage, std::string* pWhy, const CPixelBudget& budget)
{
    std::string error;
    const CModule& module = LoadedModule(&error);
    if (!error.empty()) {
        *pWhy = error;
        return false;
    }
    return module.import(path, pImage, pWhy, budget);
}

bool ImportBytesThroughModule(const std::vector<uint8_t>& bytes, CGreyImage* pImage, std::string* pWhy,
                              const CPixelBudget& budget)
{
    std::string error;
    const CModule& module = LoadedModule(&error);
    if (!error.empty()) {
        *pWhy = error;
        return false;
    }
    return module.bytes(bytes, pImage, pWhy, budget);
}

uint64_t DeclaredPixelsThroughModule(const std::string& path)
{
    std::string error;
    const CModule& module = LoadedModule(&error);
    return error.empty() ? module.declared(path) : 0;
}
