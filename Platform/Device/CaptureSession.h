#pragma once
// Live video from the rear camera for the QR scanners: while running, the camera's view comes
// to `onFrame` on the main loop at the frame rate (on the loop's timers, so a manual clock
// drives it). Without a rear camera or without access the session runs but shows nothing.
// After stopRunning() returns, or once the session is gone, no frame arrives.

#include <functional>
#include <memory>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/Image.h"

namespace dev {

class CaptureSession : public std::enable_shared_from_this<CaptureSession> {
public:
    static std::shared_ptr<CaptureSession> create(double framesPerSecond = 15);
    ~CaptureSession();

    std::function<void(const gfx::Image& frame)> onFrame;

    void startRunning();
    void stopRunning();
    bool isRunning() const { return running_; }
    double framesPerSecond() const { return framesPerSecond_; }

private:
    explicit CaptureSession(double framesPerSecond) : framesPerSecond_(framesPerSecond) {}
    void deliverFrame();

    double framesPerSecond_;
    bool running_ = false;
    gfx::Image view_;
    std::shared_ptr<fnd::Timer> timer_;
};

}  // namespace dev
