// libcurl, loaded when the first transfer starts rather than with the program.
#include "engine/services/CurlLibrary.h"

#include <mutex>

#include "engine/base/Log.h"
#include "engine/base/SharedLibrary.h"

namespace zen {
namespace {

// libcurl's ABI has kept this name since 2006; Debian's libcurl4 package ships it.
constexpr const char* kSoname = "libcurl.so.4";

struct Loaded {
    CurlLibrary table;
    bool ok = false;
    std::string error;
};

// Callers racing for the first use wait in call_once until one of them has finished loading. The
// outcome is kept for the whole run, a failure included, so libcurl is tried only once.
Loaded& loaded() {
    static Loaded state;
    static std::once_flag once;
    std::call_once(once, [] {
        // Static, because the table's pointers lead into the library and must outlive this lambda.
        static SharedLibrary library(kSoname);
        CurlLibrary& t = state.table;
        bool all = library.resolve("curl_global_init", t.global_init);
        // &= does not short-circuit, so the remaining names are still looked up after a miss.
        all &= library.resolve("curl_easy_init", t.easy_init);
        all &= library.resolve("curl_easy_cleanup", t.easy_cleanup);
        all &= library.resolve("curl_easy_reset", t.easy_reset);
        all &= library.resolve("curl_easy_setopt", t.easy_setopt);
        all &= library.resolve("curl_easy_perform", t.easy_perform);
        all &= library.resolve("curl_easy_getinfo", t.easy_getinfo);
        all &= library.resolve("curl_easy_strerror", t.easy_strerror);
        if (!all) {
            // Reached only with every pointer resolved, since both global_init and easy_strerror
            // are called through the table here.
            state.error = library.error();
        } else if (const CURLcode rc = t.global_init(CURL_GLOBAL_DEFAULT); rc != CURLE_OK) {
            state.error = std::string("libcurl did not start: ") + t.easy_strerror(rc);
        } else {
            state.ok = true;
            return;
        }
        logError("http", state.error);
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
