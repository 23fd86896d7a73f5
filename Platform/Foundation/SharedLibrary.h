#pragma once
// A shared library opened when it is first needed (dlopen) instead of by the loader before
// main(): a start of the app does not map and bind libraries it does not use yet. The library
// stays open for the rest of the process.
//
//   static const Functions& zlib() { static const Functions f = [] { ... }(); return f; }
//   fnd::SharedLibrary library("libz.so.1");
//   bool ok = library.loaded() && library.resolve("crc32", f.crc32) && ...;

#include <string>

namespace fnd {

class SharedLibrary {
public:
    // Opens the library by its file name (as dlopen finds it), its symbols kept to itself.
    explicit SharedLibrary(const char* fileName);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool loaded() const { return handle_ != nullptr; }
    // Why the library or the last function asked for could not be found.
    const std::string& error() const { return error_; }

    // Sets `function` to the library's function of that name; false when it is missing.
    template <class Function>
    bool resolve(const char* name, Function& function) {
        function = reinterpret_cast<Function>(symbol(name));
        return function != nullptr;
    }

private:
    void* symbol(const char* name);

    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace fnd
