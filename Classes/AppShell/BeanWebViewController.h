#pragma once
// "Zorbel豆说明": the service's fixed page that explains the reward points, on the web host of
// the points page. Whatever `urlString` was set to, it loads that page.

#include <memory>
#include <string>

#include "Platform/UI/ViewController.h"
#include "Platform/UI/WebView.h"

class BeanWebViewController : public ui::ViewController {
public:
    static std::shared_ptr<BeanWebViewController> create() { return std::make_shared<BeanWebViewController>(); }
    std::string className() const override { return "BeanWebViewController"; }

    void setUrlString(const std::string& url) { urlString = url; }
    std::string urlString;
    std::shared_ptr<ui::WebView> webView;

protected:
    void viewDidLoad() override;
};
