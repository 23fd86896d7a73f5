#pragma once
// A full-screen web page loaded from the address its opener gives (the registration
// agreement). The opener sets `urlString` and pushes the screen.

#include <memory>
#include <string>

#include "Platform/UI/ViewController.h"
#include "Platform/UI/WebView.h"

class WebViewController : public ui::ViewController {
public:
    static std::shared_ptr<WebViewController> create() { return std::make_shared<WebViewController>(); }
    std::string className() const override { return "WebViewController"; }

    void setUrlString(const std::string& url) { urlString = url; }
    std::string urlString;
    std::shared_ptr<ui::WebView> webView;

protected:
    void viewDidLoad() override;
};
