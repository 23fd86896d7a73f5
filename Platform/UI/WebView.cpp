#include "Platform/UI/WebView.h"

#include <algorithm>
#include <cctype>

#include "Platform/Net/HttpClient.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"

namespace ui {

namespace {
constexpr double kNavigationBarHeight = 44;

WebView::Loader& loaderSlot() {
    static WebView::Loader loader;
    return loader;
}

void defaultLoad(const std::string& url, WebView::Completion completion) {
    net::HttpClient::shared().get(url, {}, [completion](const net::Result& result) {
        if (!result.ok()) return completion(false, result.error->message);
        if (result.response.status >= 400) return completion(false, "HTTP " + std::to_string(result.response.status));
        completion(true, result.response.body);
    });
}
}  // namespace

WebView::WebView(const gfx::Rect& frame) : View(frame) {
    setBackgroundColor(gfx::Color::whiteColor());
    setClipsToBounds(true);
    titleLabel_ = Label::create();
    titleLabel_->setFont(gfx::Font::system(15));
    titleLabel_->setTextColor(gfx::Color::darkGray());
    titleLabel_->setNumberOfLines(0);
    addSubview(titleLabel_);
}

WebView::~WebView() = default;

void WebView::setLoader(Loader loader) { loaderSlot() = std::move(loader); }

void WebView::loadRequest(const std::string& url) {
    url_ = url;
    title_.clear();
    html_.clear();
    titleLabel_->setText("");
    loading_ = true;
    unsigned generation = ++generation_;
    auto keep = sharedSelf();
    if (auto d = delegate()) d->webViewDidStartLoad(*this);
    std::weak_ptr<WebView> weak = std::static_pointer_cast<WebView>(shared_from_this());
    auto completion = [weak, generation](bool ok, const std::string& body) {
        if (auto self = weak.lock()) self->finish(generation, ok, body);
    };
    if (loaderSlot()) loaderSlot()(url, completion);
    else defaultLoad(url, completion);
}

void WebView::stopLoading() {
    ++generation_;
    loading_ = false;
}

void WebView::finish(unsigned generation, bool ok, const std::string& body) {
    if (generation != generation_) return;  // stopped, or another address was loaded since
    loading_ = false;
    auto keep = sharedSelf();
    if (!ok) {
        if (auto d = delegate()) d->webViewDidFailLoad(*this, body);
        return;
    }
    html_ = body;
    title_ = titleOfPage(body);
    titleLabel_->setText(title_);
    setNeedsLayout();
    if (auto d = delegate()) d->webViewDidFinishLoad(*this);
}

std::string WebView::titleOfPage(const std::string& html) {
    std::string lower(html);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    size_t open = lower.find("<title");
    if (open == std::string::npos) return "";
    size_t start = lower.find('>', open);
    size_t end = start == std::string::npos ? std::string::npos : lower.find("</title>", start);
    if (end == std::string::npos) return "";
    std::string title = html.substr(start + 1, end - start - 1);
    auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!title.empty() && blank(title.front())) title.erase(title.begin());
    while (!title.empty() && blank(title.back())) title.pop_back();
    return title;
}

// A page under the status and navigation bars starts below them, as the phone's web view
// insets its content.
void WebView::layoutSubviews() {
    double w = bounds().width();
    double underBars = 0;
    if (auto shown = window()) {
        const double top = convertPointTo({0, 0}, shown.get()).y;
        underBars = std::max(0.0, Screen::statusBarHeight + kNavigationBarHeight - top);
    }
    gfx::Size s = titleLabel_->sizeThatFits({w - 30, 0});
    titleLabel_->setFrame({15, underBars + 15, w - 30, s.height});
}

}  // namespace ui
