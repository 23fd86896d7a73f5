#pragma once
// A web page stand-in: loads an address with a GET through the app's HTTP client and keeps
// the address, the page's title and whether it is loading; no scripts run and no styles
// apply: the view shows the text of the page's body, a line per paragraph, heading and list
// item. A page that cannot be loaded leaves the view blank.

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
    // What the view shows of a page: the body's text without tags, scripts and styles, entities
    // decoded, blanks collapsed; each paragraph, heading, line break and list item ("• ") on
    // a line of its own.
    static std::string textOfPage(const std::string& html);
    const std::string& text() const { return text_; }

    void layoutSubviews() override;

private:
    void finish(unsigned generation, bool ok, const std::string& body);
    std::string url_, title_, html_, text_;
    bool loading_ = false;
    unsigned generation_ = 0;
    std::weak_ptr<WebViewDelegate> delegate_;
    std::shared_ptr<Label> textLabel_;
};

}  // namespace ui
