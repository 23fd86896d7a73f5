#include "Classes/AppShell/WebViewController.h"

#include "Platform/UI/Screen.h"

void WebViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::whiteColor());
    webView = ui::WebView::create({{0, 0}, ui::Screen::size()});
    webView->scalesPageToFit = true;
    view()->addSubview(webView);
    webView->loadRequest(urlString_);
}
