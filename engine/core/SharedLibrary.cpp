/*
 * Tries library names in order until one loads, then looks up symbols in it, joining failures into
 * the string ok() tests.
 */
#include "engine/core/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

SharedLibrary::SharedLibrary(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        // RTLD_NOW makes unresolved functions fail here, while another name can still be tried.
        handle_ = dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (handle_) {
            problem_.clear();  // an earlier name's failure does not count
            return;
        }
        const char* why = dlerror();
        if (!problem_.empty()) problem_ += "; ";
        problem_ += why ? why : name;
    }
    // With an empty list the loop never runs, and ok() would be true without a handle.
    if (problem_.empty()) problem_ = "no library named";
}

void* SharedLibrary::Symbol(const char* name) {
    if (!handle_) return nullptr;
    dlerror();
    void* f = dlsym(handle_, name);
    if (!f) {
        if (!problem_.empty()) problem_ += "; ";
        problem_ += std::string("no ") + name;
    }
    return f;
}

}  // namespace engine
