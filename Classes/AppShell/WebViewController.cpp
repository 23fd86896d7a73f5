/*
 * The web view is built and loaded only on the first view load, so `urlString` must be set before
 * then.
 */
#include "Classes/AppShell/WebViewController.h"

#include "Platform/UI/Screen.h"

void WebViewController::viewDidLoad()
{
    view()->setBackgroundColor(gfx::Color::whiteColor());
    webView = ui::WebView::create(ui::Screen::bounds());
    webView->scalesPageToFit = true;
    view()->addSubview(webView);
    webView->loadRequest(urlString);
}
