/*
 * Wraps dlopen and dlsym, keeping the handle and the latest failure message; the handle is never
 * closed.
 */
#include "Platform/Foundation/SharedLibrary.h"

#include <dlfcn.h>

namespace fnd {

SharedLibrary::SharedLibrary(const char* fileName) : handle_(dlopen(fileName, RTLD_NOW | RTLD_LOCAL)) {
    if (!handle_) {
        const char* reason = dlerror();
        error_ = reason ? reason : std::string(fileName) + " could not be opened";
    }
}

void* SharedLibrary::symbol(const char* name) {
    if (!handle_) return nullptr;
    // Clears earlier dlerror state, so the message read after dlsym belongs to this lookup.
    dlerror();
    void* found = dlsym(handle_, name);
    if (!found) {
        const char* reason = dlerror();
        error_ = reason ? reason : std::string("no function ") + name;
    }
    return found;
}

}  // namespace fnd
