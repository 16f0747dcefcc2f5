#include "engine/net/CurlLibrary.h"

#include <dlfcn.h>

#include <atomic>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Log.h"

namespace Engine {

namespace {

// The runtime name of libcurl's current ABI, the same one the build links against.
constexpr const char* kSoname = "libcurl.so.4";

std::atomic<bool> loaded{false};

struct Loader {
    CurlLibrary library;
    bool ok = false;
    std::string error;

    Loader() {
        void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* why = dlerror();
            Fail(std::string("cannot load ") + kSoname + ": " + (why ? why : "unknown error"));
            return;
        }
        bool found = true;
        auto bind = [&](auto& slot, const char* name) {
            slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(handle, name));
            if (slot == nullptr && found) {
                found = false;
                error = std::string(kSoname) + " has no " + name;
            }
        };
        CURLcode (*globalInit)(long) = nullptr;
        bind(globalInit, "curl_global_init");
        bind(library.easy_init, "curl_easy_init");
        bind(library.easy_setopt, "curl_easy_setopt");
        bind(library.easy_perform, "curl_easy_perform");
        bind(library.easy_getinfo, "curl_easy_getinfo");
        bind(library.easy_cleanup, "curl_easy_cleanup");
        bind(library.easy_strerror, "curl_easy_strerror");
        bind(library.slist_append, "curl_slist_append");
        bind(library.slist_free_all, "curl_slist_free_all");
        bind(library.multi_init, "curl_multi_init");
        bind(library.multi_add_handle, "curl_multi_add_handle");
        bind(library.multi_remove_handle, "curl_multi_remove_handle");
        bind(library.multi_perform, "curl_multi_perform");
        bind(library.multi_info_read, "curl_multi_info_read");
        bind(library.multi_cleanup, "curl_multi_cleanup");
        if (!found) {
            Fail(error);
            return;
        }
        // Once, before any handle exists: curl_global_init is not safe to race with transfers.
        if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            Fail("curl_global_init failed");
            return;
        }
        ok = true;
        loaded = true;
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

const std::string& CurlLibrary::LoadError() { return TheLoader().error; }

bool CurlLibrary::Loaded() { return loaded; }

}  // namespace Engine
