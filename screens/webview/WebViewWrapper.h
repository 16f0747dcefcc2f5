#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "framework/util/Event.h"
#include "screens/webview/IWebView.h"

namespace WebView::HostedWebView {

// A full-screen panel that hosts the platform's web view under a header bar with a close button,
// and reports the view's page events. The close button raises OnWebViewClosed, then destroys the
// view and the panel.
class WebViewWrapper : public Engine::Behaviour {
public:
    using Factory = std::function<std::shared_ptr<IWebView>()>;

    KVKit::Event<std::string> OnUrlError;
    KVKit::Event<std::string> OnUrlStarted;
    KVKit::Event<std::string> OnUrlLoaded;
    KVKit::Event<> OnWebViewClosed;

    // Scene-supplied.
    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Engine::GameObject> webViewHeader;

    void LoadUrl(const std::string& url);
    void Close();
    IWebView* webViewObject() const { return webView_.get(); }

    // Which web view a panel makes (the platform's own unless replaced; a test scripts one).
    static void SetFactory(Factory factory) { factory_ = std::move(factory); }
    static std::shared_ptr<IWebView> MakeWebView();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<IWebView> webView_;
    Engine::Subscription closeClick_;
    static inline Factory factory_;
};

}  // namespace WebView::HostedWebView
