#pragma once
// The phone's cameras. This machine has none: the "rear camera" sees a source picture, set by
// tests and the simulator, in every photo it takes and every frame it streams.

#include <functional>
#include <string>

#include "Platform/Device/Authorization.h"
#include "Platform/Graphics/Image.h"

namespace dev {

class Camera {
public:
    static bool isRearCameraAvailable();
    static AuthorizationStatus authorizationStatus();
    static void requestAccess(std::function<void(bool granted)> completion);

    // What the camera sees: the source picture, or a dark frame when none is set.
    static gfx::Image currentView();

    // Device stand-in settings (tests, simulator).
    static void setRearCameraAvailable(bool available);
    static Authorization& authorization();
    static void setSourceImage(const gfx::Image& image);
    static bool setSourceImageFile(const std::string& path);  // false when not a readable picture
    static void reset();
};

}  // namespace dev
