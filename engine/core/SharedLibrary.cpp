#include "engine/core/SharedLibrary.h"

#include <dlfcn.h>

namespace Engine {

SharedLibrary::SharedLibrary(const char* soname) : soname_(soname) {
    // Resolved now, so a library that cannot serve says so here rather than at a later call.
    handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* why = dlerror();
        error_ = why ? why : "cannot load " + soname_;
    }
}

void* SharedLibrary::Symbol(const char* name) {
    if (!error_.empty()) return nullptr;
    void* symbol = dlsym(handle_, name);
    if (symbol == nullptr) error_ = soname_ + " has no " + name;
    return symbol;
}

const std::string& SharedLibrary::Error() {
    if (!error_.empty() && handle_ != nullptr) {
        dlclose(handle_);
        handle_ = nullptr;
    }
    return error_;
}

}  // namespace Engine
