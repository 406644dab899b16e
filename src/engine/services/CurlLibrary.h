// libcurl, loaded when the first transfer starts rather than with the program.
#pragma once

#include <curl/curl.h>

#include <string>

namespace zen {

// libcurl brings three dozen libraries of its own (TLS, LDAP, SSH, IDN...). Linked in, the
// dynamic loader maps them all before the first line of the program runs, which costs the
// window its first picture; the promotion panel that uses them opens long after. So the
// library is opened on first use, from whichever thread asks first, and its functions are
// called through this table.
class CurlLibrary {
public:
    // Null, with one log line for the run, when libcurl cannot be loaded; the reason is in
    // loadError() then. curl_global_init has run once the table is handed out.
    static const CurlLibrary* get();
    static std::string loadError();

    CURLcode (*global_init)(long flags) = nullptr;
    CURL* (*easy_init)() = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;
    void (*easy_reset)(CURL*) = nullptr;
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_perform)(CURL*) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*easy_strerror)(CURLcode) = nullptr;
};

}  // namespace zen
