/*
 * Runs a repeating main-loop timer that hands onFrame the camera's view, taken once at start. The
 * timer holds only a weak reference, so dropping the last shared_ptr ends delivery.
 */
#include "Platform/Device/CaptureSession.h"

#include "Platform/Device/Camera.h"

namespace dev {

std::shared_ptr<CaptureSession> CaptureSession::create(double framesPerSecond) {
    // The negated test also catches NaN, so zero, negative or NaN rates fall back to 15 a second.
    if (!(framesPerSecond > 0)) framesPerSecond = 15;
    return std::shared_ptr<CaptureSession>(new CaptureSession(framesPerSecond));
}

CaptureSession::~CaptureSession() { stopRunning(); }

void CaptureSession::startRunning() {
    if (running_) return;
    running_ = true;
    // Without camera or access, the session stays marked running but schedules no timer.
    if (!Camera::isRearCameraAvailable() || Camera::authorizationStatus() != AuthorizationStatus::Authorized) return;
    // Taken once: a later source picture shows only after a stop and a restart.
    view_ = Camera::currentView();
    std::weak_ptr<CaptureSession> weak = weak_from_this();
    timer_ = fnd::Timer::scheduled(1.0 / framesPerSecond_, true, [weak](fnd::Timer&) {
        if (auto self = weak.lock()) self->deliverFrame();
    });
}

void CaptureSession::stopRunning() {
    running_ = false;
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void CaptureSession::deliverFrame() {
    if (!running_) return;
    auto keepAlive = shared_from_this();  // the receiver may drop the session
    if (onFrame) onFrame(view_);
}

}  // namespace dev
