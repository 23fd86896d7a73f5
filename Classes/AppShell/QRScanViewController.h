#pragma once
// What the two QR scanners share: the camera permission alerts, the dimmed viewfinder with its
// moving scan line, live reading of camera frames (zbar), the photo reader behind the right
// bar button, and the lookup of what was read. A scanner only says which request a text
// makes and what a successful reply opens.
//
// The camera and the scan line run only while the screen is shown; the first live read stops
// the camera for good. While a lookup runs, further reads are ignored.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Classes/AppShell/NetWorkDelegate.h"
#include "Classes/Other/CustomButton.h"
#include "Platform/Device/CaptureSession.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Net/FormFields.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ViewController.h"

class DataManager;
class QRPhotoReaderController;

class QRScanViewController : public ui::ViewController, public NetWorkDelegate {
public:
    static constexpr double kScanLineInterval = 0.01;
    static constexpr int kScanLineLastStep = 110;

    ~QRScanViewController() override;

    // The right bar button: opens the photo reader.
    void doRight(CustomButton& button);

    // For tests and the renderer.
    const std::shared_ptr<ui::ImageView>& line() const { return line_; }
    const std::shared_ptr<dev::CaptureSession>& session() const { return session_; }
    bool isLookingUp() const { return lookingUp_; }

protected:
    enum class ReadKind { Live, Photo };

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // The request a read text makes: the endpoint and its fields. False when the text cannot
    // be looked up (the scanner has shown why).
    virtual bool lookupRequest(const std::string& text, std::string& endpoint, net::FormFields& fields) = 0;
    // The busy message after a photo read.
    virtual bool showsBusyAfterPhotoRead() const = 0;
    // A reply with "result" 1: open the card of its "returnResult".
    virtual void openCard(const nlohmann::json& record) = 0;

    // Reads a text as from the camera or a photo (the screens' own entry).
    void lookUp(const std::string& text, ReadKind kind);

    DataManager* dataManager = nullptr;

private:
    void CameraValid();
    void createCamera();
    void animation1();
    void startScanLine();
    void stopScanLine();
    void frameArrived(const gfx::Image& frame);
    void photoRead(QRPhotoReaderController& reader, const gfx::Image& photo);
    void replyArrived(const nlohmann::json& reply);
    void requestFailed();

    std::shared_ptr<ui::ImageView> frameImage_;
    std::shared_ptr<ui::ImageView> line_;
    std::shared_ptr<fnd::Timer> timer_;
    int num_ = 0;
    bool upOrdown_ = false;

    std::shared_ptr<dev::CaptureSession> session_;
    bool liveReadDone_ = false;  // the camera is not started again after its first read
    bool lookingUp_ = false;
};
