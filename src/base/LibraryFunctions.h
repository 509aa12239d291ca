#pragma once

// Functions of a shared library that the program loads with dlopen when it
// first needs them, instead of linking it: libcups for printing, libzip for
// the converter's archives. Most runs use neither, and each pulls in more
// libraries that would otherwise be loaded at every start.

#include <dlfcn.h>

#include <algorithm>
#include <initializer_list>
#include <optional>

namespace rezepta {

// Puts the address of the function `name` of the loaded `library` into
// `slot`; false when the library has no such function.
template <typename Function>
bool bindFunction(void* library, const char* name, Function& slot) {
    slot = reinterpret_cast<Function>(::dlsym(library, name));
    return slot != nullptr;
}

// Whether every bindFunction of a list succeeded.
inline bool allBound(std::initializer_list<bool> bound) {
    return std::find(bound.begin(), bound.end(), false) == bound.end();
}

// The functions of `library`, loaded with dlopen: `bind(handle, calls)`
// binds each of them into `calls` (with bindFunction and allBound). Nothing
// when the library cannot be loaded or lacks one of them; it is then closed
// again. A library that served stays loaded: it may keep per-thread data
// that must outlive its use.
template <typename Calls, typename Bind>
std::optional<Calls> loadFunctions(const char* library, Bind bind) {
    void* handle = ::dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        return std::nullopt;
    }
    Calls calls{};
    if (!bind(handle, calls)) {
        ::dlclose(handle);
        return std::nullopt;
    }
    return calls;
}

}  // namespace rezepta
