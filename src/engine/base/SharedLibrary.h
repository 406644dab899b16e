// A system library opened at run time, and the functions looked up in it.
#pragma once

#include <string>

namespace zen {

// For libraries the program should not map at start (see CurlLibrary, MixerLibrary): opened by
// name, never closed (what it started may run until the process ends), its functions looked up
// one by one; the first thing that fails is kept as one readable line.
class SharedLibrary {
public:
    explicit SharedLibrary(const char* soname);

    bool isOpen() const { return handle_ != nullptr; }
    // The first failure, empty while there is none.
    const std::string& error() const { return error_; }

    // Sets `slot` to the function `name`; false (and the error noted) when the library has none.
    template <class F>
    bool resolve(const char* name, F& slot) {
        slot = reinterpret_cast<F>(symbol(name));
        return slot != nullptr;
    }

private:
    void* symbol(const char* name);

    std::string soname_;
    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace zen
