/*
 * Tests the simulated rear camera. The fixture sets a 400 by 300 green source image.
 * CaptureSession delivers frames of that image through onFrame, at the rate given to create, while
 * the main run loop advances. ImagePicker takes or wraps pictures, with an optional square editing
 * crop. The manual clock makes frame counts exact.
 */
#include "Platform/Device/Camera.h"
#include "Platform/Device/CaptureSession.h"
#include "Platform/Device/ImagePicker.h"

#include <gtest/gtest.h>

#include "Tests/Device/DeviceTestSupport.h"

namespace {

using dev::Camera;
using dev::CaptureSession;
using dev::ImagePicker;

class CameraTest : public devtest::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        Camera::setSourceImage(gfx::Image::filled({400, 300}, gfx::Color::rgb(0, 1, 0), 1));
    }
    fnd::RunLoop& loop = fnd::RunLoop::main();
};

TEST_F(CameraTest, FramesStopWhenStopped) {
    auto session = CaptureSession::create(10);
    int frames = 0;
    session->onFrame = [&](const gfx::Image& frame) {
        EXPECT_EQ(frame.pixelWidth(), 400);
        ++frames;
    };
    // At rate 10, one second gives exactly 10 frames, and stopping brings no more.
    session->startRunning();
    loop.advance(1.0);
    EXPECT_EQ(frames, 10);
    session->stopRunning();
    loop.advance(1.0);
    EXPECT_EQ(frames, 10);

    // Stopping from inside a frame (a code was read) delivers no further frame.
    session->onFrame = [&](const gfx::Image&) {
        if (++frames == 13) session->stopRunning();
    };
    session->startRunning();
    loop.advance(5.0);
    EXPECT_EQ(frames, 13);

    // A session that is gone delivers nothing either.
    session->startRunning();
    session.reset();
    loop.advance(1.0);
    EXPECT_EQ(frames, 13);
}

// Step 0 removes the rear camera and step 1 leaves access undetermined. In both the session
// reports running, yet no frame arrives. Camera::reset undoes the step's change, and the source
// image is set again after it.
TEST_F(CameraTest, NoFramesWithoutCameraOrAccess) {
    for (int step = 0; step < 2; ++step) {
        if (step == 0) Camera::setRearCameraAvailable(false);
        else Camera::authorization().setStatus(dev::AuthorizationStatus::NotDetermined);
        auto session = CaptureSession::create(10);
        int frames = 0;
        session->onFrame = [&](const gfx::Image&) { ++frames; };
        session->startRunning();
        EXPECT_TRUE(session->isRunning());
        loop.advance(1.0);
        EXPECT_EQ(frames, 0);
        Camera::reset();
        Camera::setSourceImage(gfx::Image::filled({400, 300}, gfx::Color::rgb(0, 1, 0), 1));
    }
}

// The editing crop is the largest centred square. For 400 by 300 it is (50, 0, 300, 300), and for
// 1000 by 2000 it is (0, 500, 1000, 1000), whose edit is scaled to 640 wide. Without editing, the
// edited image is null. With no rear camera, only the photo library is offered and takePicture
// gives nothing.
TEST_F(CameraTest, TakenPictureCarriesTheSquareEditingCrop) {
    ASSERT_TRUE(ImagePicker::isSourceTypeAvailable(ImagePicker::SourceType::Camera));
    auto picture = ImagePicker::takePicture(true);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->originalImage.pixelWidth(), 400);
    EXPECT_EQ(picture->cropRect, gfx::Rect(50, 0, 300, 300));
    EXPECT_EQ(picture->editedImage.pixelWidth(), 300);
    EXPECT_EQ(picture->editedImage.pixelHeight(), 300);

    auto unedited = ImagePicker::takePicture(false);
    ASSERT_TRUE(unedited.has_value());
    EXPECT_TRUE(unedited->editedImage.isNull());

    auto large = ImagePicker::picked(gfx::Image::filled({1000, 2000}, gfx::Color::white(), 1), true);
    EXPECT_EQ(large.cropRect, gfx::Rect(0, 500, 1000, 1000));
    EXPECT_EQ(large.editedImage.pixelWidth(), 640);

    Camera::setRearCameraAvailable(false);
    EXPECT_FALSE(ImagePicker::isSourceTypeAvailable(ImagePicker::SourceType::Camera));
    EXPECT_TRUE(ImagePicker::isSourceTypeAvailable(ImagePicker::SourceType::PhotoLibrary));
    EXPECT_FALSE(ImagePicker::takePicture(true).has_value());
}

}  // namespace
