/*
 * Loads an address through a replaceable loader shared by every web view, or through an HTTP GET.
 * It turns the returned HTML into a title and plain text shown in one multi-line label. Each load
 * takes a generation number, and a result whose number is no longer current is dropped, so
 * stopping or loading again discards late replies. Delegates hear of the start, and then of either
 * a finish or a failure.
 */
#include "Platform/UI/WebView.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <cctype>

#include "Platform/Foundation/Text.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"

namespace ui {

namespace {
constexpr double kNavigationBarHeight = 44;

// One static loader for the whole program, so setLoader affects every web view. While it is empty,
// defaultLoad is used.
WebView::Loader& loaderSlot() {
    static WebView::Loader loader;
    return loader;
}

void defaultLoad(const std::string& url, WebView::Completion completion) {
    net::HttpClient::shared().get(url, {}, [completion](const net::Result& result) {
        // A transport error reports its message. A status of 400 or more reports the text "HTTP
        // 404", with the status in place of 404. Otherwise the body is passed on.
        if (!result.ok()) return completion(false, result.error->message);
        if (result.response.status >= 400) return completion(false, "HTTP " + std::to_string(result.response.status));
        completion(true, result.response.body);
    });
}
}  // namespace

WebView::WebView(const gfx::Rect& frame) : View(frame) {
    setBackgroundColor(gfx::Color::whiteColor());
    setClipsToBounds(true);
    textLabel_ = Label::create();
    textLabel_->setFont(gfx::Font::system(15));
    textLabel_->setTextColor(gfx::Color::darkGray());
    textLabel_->setNumberOfLines(0);
    addSubview(textLabel_);
}

WebView::~WebView() = default;

void WebView::setLoader(Loader loader) { loaderSlot() = std::move(loader); }

void WebView::loadRequest(const std::string& url) {
    url_ = url;
    title_.clear();
    html_.clear();
    text_.clear();
    textLabel_->setText("");
    loading_ = true;
    // Loading A gives generation 1 and then loading B gives 2. When A's reply comes with 1, finish
    // drops it.
    unsigned generation = ++generation_;
    // Keeps the view alive while the delegate runs.
    auto keep = sharedSelf();
    if (auto d = delegate()) d->webViewDidStartLoad(*this);
    std::weak_ptr<WebView> weak = std::static_pointer_cast<WebView>(shared_from_this());
    // The loader holds only a weak reference, so a pending load does not keep a discarded view
    // alive.
    auto completion = [weak, generation](bool ok, const std::string& body) {
        if (auto self = weak.lock()) self->finish(generation, ok, body);
    };
    if (loaderSlot()) loaderSlot()(url, completion);
    else defaultLoad(url, completion);
}

void WebView::stopLoading() {
    // Bumping the generation makes any reply already in flight stale.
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
    text_ = textOfPage(body);
    textLabel_->setText(text_);
    setNeedsLayout();
    if (auto d = delegate()) d->webViewDidFinishLoad(*this);
}

std::string WebView::titleOfPage(const std::string& html) {
    // Tags are searched in a lowered copy so any letter case matches, while the title is cut from
    // the original HTML so its own case is kept. For example, "<TITLE> Hi </TITLE>" gives "Hi".
    const std::string lower = fnd::text::toLowerASCII(html);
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

namespace {

// "&amp;" -> "&", "&#20320;" and "&#x4f60;" -> the character; an unknown entity stays as it is.
std::string decodeEntity(const std::string& name) {
    static const std::pair<const char*, const char*> named[] = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}};
    for (const auto& [entity, text] : named)
        if (name == entity) return text;
    // Names that are neither listed nor numeric, such as "&copy;", are put back unchanged.
    if (name.size() < 2 || name[0] != '#') return "&" + name + ";";
    bool hex = name[1] == 'x' || name[1] == 'X';
    std::string digits = name.substr(hex ? 2 : 1);
    // More than six digits, or a non-digit, means the text is not a character reference and it is
    // put back as written.
    if (digits.empty() || digits.size() > 6 ||
        digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos)
        return "&" + name + ";";
    unsigned long code = std::stoul(digits, nullptr, hex ? 16 : 10);
    // Zero, values past the Unicode range and surrogate values decode to nothing.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return "";
    char utf8[U8_MAX_LENGTH];
    int length = 0;
    // The ICU macro writes the code point as one to four UTF-8 bytes and advances length by that
    // count.
    U8_APPEND_UNSAFE(utf8, length, UChar32(code));
    return std::string(utf8, length);
}

bool isBlockTag(const std::string& name) {
    static const char* blocks[] = {"p", "div", "br", "h1", "h2", "h3", "h4", "h5", "h6", "ul", "ol", "li",
                                   "tr", "table", "section", "article", "header", "footer", "blockquote", "hr"};
    for (const char* block : blocks)
        if (name == block) return true;
    return false;
}

// Blanks collapsed to one, lines trimmed, empty lines dropped.
std::string tidyLines(const std::string& raw) {
    std::string text, line;
    bool blank = false;
    auto endLine = [&] {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (!line.empty()) text += (text.empty() ? "" : "\n") + line;
        line.clear();
        blank = false;
    };
    for (char c : raw) {
        if (c == '\n') {
            endLine();
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f') {
            // Blanks only mark that a space is owed. It is added before the next character, so
            // leading and repeated blanks vanish. For example, "  a  b \n\n c" becomes "a b\nc".
            blank = !line.empty();
        } else {
            if (blank) line += ' ';
            blank = false;
            line += c;
        }
    }
    endLine();
    return text;
}

}  // namespace

std::string WebView::textOfPage(const std::string& html) {
    const std::string lower = fnd::text::toLowerASCII(html);
    size_t from = 0, to = html.size();
    // From "<body" up to "</body>", or from just after "</head>", the seven characters it spans,
    // or the whole text. The body tag itself is then read as a tag and skipped.
    if (size_t body = lower.find("<body"); body != std::string::npos) {
        from = body;
        if (size_t end = lower.find("</body>", body); end != std::string::npos) to = end;
    } else if (size_t head = lower.find("</head>"); head != std::string::npos) {
        from = head + 7;
    }
    std::string raw;
    size_t i = from;
    while (i < to) {
        char c = html[i];
        if (c == '<') {
            size_t close = html.find('>', i);
            // An unclosed tag, or one closing past the end of the range, ends the text there.
            if (close == std::string::npos || close > to) break;
            std::string tag = lower.substr(i + 1, close - i - 1);
            i = close + 1;
            if (tag.empty()) continue;
            std::string name = tag.substr(tag[0] == '/' ? 1 : 0);
            name = name.substr(0, name.find_first_of(" \t\r\n/"));
            // The contents of a script, style or title are skipped up to their closing tag, or to
            // the end when none follows.
            if ((name == "script" || name == "style" || name == "title") && tag[0] != '/') {
                size_t end = lower.find("</" + name, i);
                i = end == std::string::npos ? to : end;
            } else if (isBlockTag(name)) {
                raw += '\n';
                // Each block tag starts a new line, and an opening list item also gets a bullet.
                if (name == "li" && tag[0] != '/') raw += "• ";
            }
        } else if (c == '&') {
            size_t semicolon = html.find(';', i);
            // Up to ten characters to the semicolon counts as an entity. A lone ampersand is kept
            // as written.
            if (semicolon != std::string::npos && semicolon < to && semicolon - i <= 10) {
                raw += decodeEntity(html.substr(i + 1, semicolon - i - 1));
                i = semicolon + 1;
            } else {
                raw += c;
                ++i;
            }
        } else {
            // Line breaks in the source become blanks, so only block tags break lines.
            raw += c == '\n' ? ' ' : c;
            ++i;
        }
    }
    return tidyLines(raw);
}

// A page under the status and navigation bars starts below them, as the phone's web view
// insets its content.
void WebView::layoutSubviews() {
    double w = bounds().width();
    double underBars = 0;
    if (auto shown = window()) {
        // The top is the view's origin in window coordinates. A view at the window's top gets the
        // full height of both bars, and one already below them gets 0.
        const double top = convertPointTo({0, 0}, shown.get()).y;
        underBars = std::max(0.0, Screen::statusBarHeight + kNavigationBarHeight - top);
    }
    gfx::Size s = textLabel_->sizeThatFits({w - 30, 0});
    // The label is inset 15 points on each side and below the bars, and it is as tall as its
    // wrapped text.
    textLabel_->setFrame({15, underBars + 15, w - 30, s.height});
}

}  // namespace ui
