/*
 * Builds the points explanation screen when its view loads: a white view, the navigation title
 * label, and a screen-sized web view that scales to fit and loads the points page.
 */
#include "Classes/AppShell/BeanWebViewController.h"

#include "Classes/AppShell/Common.h"
#include "Platform/Foundation/Settings.h"
#include "Platform/UI/Screen.h"

void BeanWebViewController::viewDidLoad()
{
    view()->setBackgroundColor(gfx::Color::whiteColor());
    navigationItem().setTitleView(Common::doMyNavigation("Zorbel豆说明"));
    urlString = fnd::Settings::pointsPageURL();
    webView = ui::WebView::create(ui::Screen::bounds());
    webView->scalesPageToFit = true;
    view()->addSubview(webView);
    webView->loadRequest(urlString);
}
