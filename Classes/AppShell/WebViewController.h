#pragma once
// Placeholder until the web pages screens land: a full-screen web view loading `urlString`.

#include <memory>
#include <string>

#include "Platform/UI/ViewController.h"
#include "Platform/UI/WebView.h"

class WebViewController : public ui::ViewController {
public:
    static std::shared_ptr<WebViewController> create() { return std::make_shared<WebViewController>(); }
    std::string className() const override { return "WebViewController"; }

    const std::string& urlString() const { return urlString_; }
    void setUrlString(const std::string& url) { urlString_ = url; }

    std::shared_ptr<ui::WebView> webView;

protected:
    void viewDidLoad() override;

private:
    std::string urlString_;
};
