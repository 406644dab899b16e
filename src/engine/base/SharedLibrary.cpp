// A system library opened at run time, and the functions looked up in it.
#include "engine/base/SharedLibrary.h"

#include <dlfcn.h>

namespace zen {

SharedLibrary::SharedLibrary(const char* soname) : soname_(soname) {
    handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        error_ = "cannot load " + soname_ + ": " + (why ? why : "unknown");
    }
}

void* SharedLibrary::symbol(const char* name) {
    void* found = handle_ ? dlsym(handle_, name) : nullptr;
    if (!found && error_.empty()) error_ = soname_ + " has no " + name;
    return found;
}

}  // namespace zen
