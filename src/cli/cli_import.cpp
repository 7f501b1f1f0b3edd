#include "cli_import.h"

#include <dlfcn.h>
#include <link.h>
#include <stdlib.h>
#include <limits.h>
#include <mutex>
#include <unistd.h>

#include "import/module_abi.h"

namespace {

constexpr const char* kModuleName = "zandry-import.so";

// The directory of the file this code was linked into, with its slash: the
// program's, or a shared object's (the Python module's) when it was linked
// into one; the readers are installed beside it.
std::string ProgramDirectory()
{
    Dl_info info{};
    link_map* map = nullptr;
    if (::dladdr1(reinterpret_cast<void*>(&ProgramDirectory), &info, reinterpret_cast<void**>(&map),
                  RTLD_DL_LINKMAP) != 0 &&
        map && map->l_name && map->l_name[0] != '\0') {
        // The main program's entry has no name.
        char resolved[PATH_MAX];
        if (::realpath(map->l_name, resolved)) {
            const std::string self(resolved);
            return self.substr(0, self.find_last_of('/') + 1);
        }
    }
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
