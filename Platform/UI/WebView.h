#pragma once
// A web page stand-in: loads an address with a GET through the app's HTTP client and keeps
// the address, the page's title and whether it is loading; no scripts run and the page is
// not laid out (the renderer shows its title and address). A page that cannot be loaded
// leaves the view blank.

#include <functional>
#include <string>

#include "Platform/UI/Label.h"
#include "Platform/UI/View.h"

namespace ui {

class WebView;

class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    virtual void webViewDidStartLoad(WebView&) {}
    virtual void webViewDidFinishLoad(WebView&) {}
    virtual void webViewDidFailLoad(WebView&, const std::string& /*error*/) {}
};

class WebView : public View {
public:
    explicit WebView(const gfx::Rect& frame = {});
    ~WebView() override;
    static std::shared_ptr<WebView> create(const gfx::Rect& frame = {}) { return std::make_shared<WebView>(frame); }
    std::string className() const override { return "WebView"; }

    // Starts loading the address (a load in flight is dropped).
    void loadRequest(const std::string& url);
    void stopLoading();
    void reload() { loadRequest(url_); }
    const std::string& url() const { return url_; }
    const std::string& title() const { return title_; }
    const std::string& html() const { return html_; }
    bool isLoading() const { return loading_; }
    bool scalesPageToFit = false;

    std::shared_ptr<WebViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<WebViewDelegate>& d) { delegate_ = d; }

    // How pages are fetched: on completion, ok and the body, or not ok and why. The default
    // GETs through net::HttpClient; the completion runs on the main loop.
    using Completion = std::function<void(bool ok, const std::string& bodyOrError)>;
    using Loader = std::function<void(const std::string& url, Completion completion)>;
    static void setLoader(Loader loader);  // null: the default

    // The text of the page's <title>, "" when it has none.
    static std::string titleOfPage(const std::string& html);

    void layoutSubviews() override;

private:
    void finish(unsigned generation, bool ok, const std::string& body);
    std::string url_, title_, html_;
    bool loading_ = false;
    unsigned generation_ = 0;
    std::weak_ptr<WebViewDelegate> delegate_;
    std::shared_ptr<Label> titleLabel_;
};

}  // namespace ui
