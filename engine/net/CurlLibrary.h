#pragma once
#include <curl/curl.h>

#include <string>

namespace Engine {

// libcurl, loaded with the first transfer rather than when the process starts: the library and
// its TLS, compression and directory-service dependencies are some thirty shared objects, which
// a start that sends nothing (most starts of the game) would otherwise map, relocate and keep
// resident. Loaded and globally initialised once per process (safe from any thread), never
// unloaded. Only the calls the game makes are here.
struct CurlLibrary {
    CURL* (*easy_init)() = nullptr;
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_perform)(CURL*) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;
    const char* (*easy_strerror)(CURLcode) = nullptr;
    curl_slist* (*slist_append)(curl_slist*, const char*) = nullptr;
    void (*slist_free_all)(curl_slist*) = nullptr;
    CURLM* (*multi_init)() = nullptr;
    CURLMcode (*multi_add_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_perform)(CURLM*, int*) = nullptr;
    CURLMsg* (*multi_info_read)(CURLM*, int*) = nullptr;
    CURLMcode (*multi_cleanup)(CURLM*) = nullptr;

    // The library, loaded on the first call; null when it cannot be loaded or initialised (the
    // reason is logged once and kept in LoadError()).
    static const CurlLibrary* Get();
    static const std::string& LoadError();
};

}  // namespace Engine
