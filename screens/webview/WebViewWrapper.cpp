/*
 * Ties a platform web view to the life of a panel. Awake creates the view and gives it callbacks
 * that pass page reports on to the panel's events; Start then places it below the header and shows
 * it. LoadUrl does nothing before Awake has made the view, or after Close or OnDestroy has
 * released it.
 */
#include "screens/webview/WebViewWrapper.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Screen.h"

namespace WebView::HostedWebView {

std::shared_ptr<IWebView> WebViewWrapper::MakeWebView() {
    return factory_ ? factory_() : std::make_shared<UnavailableWebView>();
}

void WebViewWrapper::Awake() {
    Engine::Ref<WebViewWrapper> self(this);
    if (auto* button = closeButton.Get())
        closeClick_ = button->onClick.Subscribe([self] {
            if (auto* panel = self.Get()) panel->Close();
        });
    webView_ = MakeWebView();
    IWebView::Callbacks callbacks;
    // The callbacks hold a Ref and check it on each report, because a view shared with the factory
    // may outlive the panel.
    auto forward = [self](KVKit::Event<std::string> WebViewWrapper::*event) {
        return [self, event](const std::string& url) {
            auto* panel = self.Get();
            if (panel && (panel->*event).Count() > 0) (panel->*event).Invoke(url);
        };
    };
    callbacks.onError = forward(&WebViewWrapper::OnUrlError);
    callbacks.onLoaded = forward(&WebViewWrapper::OnUrlLoaded);
    callbacks.onStarted = forward(&WebViewWrapper::OnUrlStarted);
    webView_->Init(std::move(callbacks), IWebView::Options{});
}

void WebViewWrapper::Start() {
    if (!webView_) return;
    // The page starts below the header: its height on the screen, in whole pixels.
    int top = 0;
    if (auto* header = webViewHeader.Get()) {
        const auto* canvas = Engine::Canvas::Of(*header);
        const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
        // The cast drops the fraction: a height of 100.5 at scale 1.5 gives 150.75, so 150.
        top = static_cast<int>(header->rectTransform.sizeDelta.y * scale);
    }
    webView_->SetMargins(0, top, 0, 0);
    webView_->SetVisibility(true);
}

void WebViewWrapper::LoadUrl(const std::string& url) {
    if (webView_) webView_->LoadURL(url);
}

void WebViewWrapper::Close() {
    // Listeners run first, while webViewObject() can still return the view.
    if (OnWebViewClosed.Count() > 0) OnWebViewClosed.Invoke();
    webView_.reset();
    Engine::Destroy(gameObject());
}

void WebViewWrapper::OnDestroy() {
    closeClick_ = {};
    OnUrlError = {};
    OnUrlStarted = {};
    OnUrlLoaded = {};
    webView_.reset();
}

}  // namespace WebView::HostedWebView
