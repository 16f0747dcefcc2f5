#include "screens/webview/IWebView.h"

#include "engine/core/Debug.h"
#include "framework/async/MainLoopDispatcher.h"

namespace WebView::HostedWebView {

void UnavailableWebView::LoadURL(const std::string& url) {
    Engine::Debug::LogWarning("[WebView] This platform has no web view: the page cannot be loaded");
    auto alive = alive_;
    auto report = [this, alive, url] {
        if (*alive && callbacks_.onError) callbacks_.onError(url);
    };
    // Reported later, as a platform view would, so that the caller has finished its own set-up.
    if (KVKit::MainLoopDispatcher::Exists())
        KVKit::MainLoopDispatcher::Enqueue(report);
    else
        report();
}

}  // namespace WebView::HostedWebView
