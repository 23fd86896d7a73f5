/*
 * Stands in for the camera with process-wide settings (whether the rear camera exists, and a
 * source picture) under one mutex, plus a lazily created Authorization that starts as authorized.
 * Capture sessions and the image picker read currentView(); reset() returns every setting to its
 * start value.
 */
#include "Platform/Device/Camera.h"

#include <mutex>

namespace dev {

namespace {

std::mutex settingsMutex;
bool rearCamera = true;
gfx::Image source;

}  // namespace

Authorization& Camera::authorization() {
    static Authorization* access = new Authorization(AuthorizationStatus::Authorized);
    return *access;
}

bool Camera::isRearCameraAvailable() {
    std::lock_guard lock(settingsMutex);
    return rearCamera;
}

void Camera::setRearCameraAvailable(bool available) {
    std::lock_guard lock(settingsMutex);
    rearCamera = available;
}

AuthorizationStatus Camera::authorizationStatus() { return authorization().status(); }

void Camera::requestAccess(std::function<void(bool granted)> completion) {
    authorization().request(std::move(completion));
}

gfx::Image Camera::currentView() {
    {
        std::lock_guard lock(settingsMutex);
        // A copy of the set picture is returned under the lock; the fallback frame is built after
        // the lock is released.
        if (!source.isNull()) return source;
    }
    // With no picture set, a 640×480 frame filled with Color::white(0.1), at scale 1.
    return gfx::Image::filled({640, 480}, gfx::Color::white(0.1), 1);
}

void Camera::setSourceImage(const gfx::Image& image) {
    std::lock_guard lock(settingsMutex);
    source = image;
}

bool Camera::setSourceImageFile(const std::string& path) {
    gfx::Image image = gfx::Image::fromFile(path);
    // An unreadable file leaves the current source picture unchanged.
    if (image.isNull()) return false;
    setSourceImage(image.withScale(1));
    return true;
}

void Camera::reset() {
    {
        std::lock_guard lock(settingsMutex);
        rearCamera = true;
        source = {};
    }
    authorization().reset(AuthorizationStatus::Authorized);
}

}  // namespace dev
