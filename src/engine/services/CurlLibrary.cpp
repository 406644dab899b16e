// libcurl, loaded when the first transfer starts rather than with the program.
#include "engine/services/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

#include "engine/base/Log.h"

namespace zen {
namespace {

// libcurl's ABI has kept this name since 2006; Debian's libcurl4 package ships it.
constexpr const char* kSoname = "libcurl.so.4";

struct Loaded {
    CurlLibrary table;
    bool ok = false;
    std::string error;
};

template <class F>
bool resolve(void* handle, const char* name, F& slot, std::string& error) {
    slot = reinterpret_cast<F>(dlsym(handle, name));
    if (!slot && error.empty()) error = std::string("libcurl has no ") + name;
    return slot != nullptr;
}

Loaded& loaded() {
    static Loaded state;
    static std::once_flag once;
    std::call_once(once, [] {
        // Kept for the life of the process: transfers may run until the very end.
        void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            state.error = std::string("cannot load ") + kSoname + ": " + (why ? why : "unknown");
            logError("http", state.error);
            return;
        }
        CurlLibrary& t = state.table;
        std::string& e = state.error;
        bool all = resolve(handle, "curl_global_init", t.global_init, e);
        all &= resolve(handle, "curl_easy_init", t.easy_init, e);
        all &= resolve(handle, "curl_easy_cleanup", t.easy_cleanup, e);
        all &= resolve(handle, "curl_easy_reset", t.easy_reset, e);
        all &= resolve(handle, "curl_easy_setopt", t.easy_setopt, e);
        all &= resolve(handle, "curl_easy_perform", t.easy_perform, e);
        all &= resolve(handle, "curl_easy_getinfo", t.easy_getinfo, e);
        all &= resolve(handle, "curl_easy_strerror", t.easy_strerror, e);
        if (!all) {
            logError("http", e);
            return;
        }
        if (const CURLcode rc = t.global_init(CURL_GLOBAL_DEFAULT); rc != CURLE_OK) {
            e = std::string("libcurl did not start: ") + t.easy_strerror(rc);
            logError("http", e);
            return;
        }
        state.ok = true;
    });
    return state;
}

}  // namespace

const CurlLibrary* CurlLibrary::get() {
    Loaded& state = loaded();
    return state.ok ? &state.table : nullptr;
}

std::string CurlLibrary::loadError() { return loaded().error; }

}  // namespace zen
