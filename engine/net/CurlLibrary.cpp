/*
 * Loads libcurl at run time and hands out a table of its functions. The first call to Get or
 * LoadError builds the one Loader of the process, which finds the functions by name and then
 * initialises the library. The outcome is kept, so a failed load is not tried again.
 */
#include "engine/net/CurlLibrary.h"

#include <string>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/SharedLibrary.h"

namespace Engine {

namespace {

// The runtime name of libcurl's current ABI, the same one the build links against.
constexpr const char* kSoname = "libcurl.so.4";

// ok is set as the constructor's last step, so each early return leaves it false with the reason
// in error.
struct Loader {
    CurlLibrary library;
    bool ok = false;
    std::string error;

    Loader() {
        // The pointers found here stay in use after this local is destroyed, so its destruction
        // must leave the library mapped.
        SharedLibrary shared(kSoname);
        CURLcode (*globalInit)(long) = nullptr;
        shared.Find(globalInit, "curl_global_init");
        shared.Find(library.easy_init, "curl_easy_init");
        shared.Find(library.easy_setopt, "curl_easy_setopt");
        shared.Find(library.easy_perform, "curl_easy_perform");
        shared.Find(library.easy_getinfo, "curl_easy_getinfo");
        shared.Find(library.easy_cleanup, "curl_easy_cleanup");
        shared.Find(library.easy_strerror, "curl_easy_strerror");
        shared.Find(library.slist_append, "curl_slist_append");
        shared.Find(library.slist_free_all, "curl_slist_free_all");
        shared.Find(library.multi_init, "curl_multi_init");
        shared.Find(library.multi_add_handle, "curl_multi_add_handle");
        shared.Find(library.multi_remove_handle, "curl_multi_remove_handle");
        shared.Find(library.multi_perform, "curl_multi_perform");
        shared.Find(library.multi_info_read, "curl_multi_info_read");
        shared.Find(library.multi_cleanup, "curl_multi_cleanup");
        // Checked before the first call through a pointer, since one that was not found cannot be
        // called.
        if (!shared.Error().empty()) {
            Fail(shared.Error());
            return;
        }
        // Once, before any handle exists: curl_global_init is not safe to race with transfers.
        if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            Fail("curl_global_init failed");
            return;
        }
        ok = true;
    }

    void Fail(std::string why) {
        error = std::move(why);
        Debug::LogError("[CurlLibrary] HTTP is unavailable: " + error);
    }
};

Loader& TheLoader() {
    static Loader loader;  // thread-safe first use
    return loader;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get() {
    Loader& loader = TheLoader();
    return loader.ok ? &loader.library : nullptr;
}

// Triggers the load too if it is called first; the text is empty after a successful load.
const std::string& CurlLibrary::LoadError() { return TheLoader().error; }

}  // namespace Engine
