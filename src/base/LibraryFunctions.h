#pragma once

// Functions of a shared library that the program loads with dlopen when it
// first needs them, instead of linking it: libcups for printing, libzip for
// the converter's archives. Most runs use neither, and each pulls in more
// libraries that would otherwise be loaded at every start.

#include <dlfcn.h>

#include <algorithm>
#include <initializer_list>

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

}  // namespace rezepta
