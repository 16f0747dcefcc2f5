#pragma once
#include <functional>
#include <memory>
#include <string>

namespace WebView::HostedWebView {

// The platform's in-app web view, as the panel drives it. Its reports arrive on the main thread.
class IWebView {
public:
    using UrlCallback = std::function<void(const std::string& url)>;
    struct Callbacks {
        UrlCallback onError;    // a page failed to load
        UrlCallback onLoaded;   // a page finished loading
        UrlCallback onStarted;  // a page started loading
    };
    struct Options {
        bool transparent = false;
        std::string userAgent;  // empty: the default one
        bool alternativeEngine = false;
    };

    virtual ~IWebView() = default;
    virtual void Init(Callbacks callbacks, Options options) = 0;
    // Margins in whole pixels from the screen's edges.
    virtual void SetMargins(int left, int top, int right, int bottom) = 0;
    virtual void SetVisibility(bool visible) = 0;
    virtual void LoadURL(const std::string& url) = 0;
};

// The web view of this platform: the desktop build has none, so every load is reported as failed
// on the next frame.
class UnavailableWebView : public IWebView {
public:
    void Init(Callbacks callbacks, Options) override { callbacks_ = std::move(callbacks); }
    void SetMargins(int, int, int, int) override {}
    void SetVisibility(bool) override {}
    void LoadURL(const std::string& url) override;

private:
    Callbacks callbacks_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

public:
    ~UnavailableWebView() override { *alive_ = false; }
};

}  // namespace WebView::HostedWebView
