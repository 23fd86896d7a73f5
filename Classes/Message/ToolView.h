#pragma once
// The chat's input bar: a text view whose return key hands the text over, a button that
// switches to a hold-to-talk button and back, an emoji button and a "more" button that put
// the emoji panel or the album-and-camera panel in place of the keyboard. It records speech
// itself (WAVE, 8000 Hz, mono, 16 bits, one new file per press in the documents folder) and
// hands its results to its owner through six blocks; it sends and stores nothing else.
//
//   text     the typed text, when the return key is pressed (the field is emptied)
//   size     the text's content size as it changes (205 x 38 after a send)
//   volume   the recording's peak level, 0 to 1, every 0.05 s
//   url      a finished recording: its file and its length in whole seconds
//   cancel   1 when a recording was dropped (too short, dragged out, or cut off by the system)
//   extend   the tag of the tapped button of the "more" panel (1 album, 2 camera)
//
// A recording dropped here is deleted at once; a finished one belongs to the owner, who
// removes it once it is converted. stopRecording() ends a press in progress the same way
// (the owner calls it when it leaves the screen). Main loop only.

#include <functional>
#include <memory>
#include <string>

#include "Classes/Message/FunctionView.h"
#include "Classes/Message/MoreView.h"
#include "Platform/Device/AudioRecorder.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/LongPressGestureRecognizer.h"
#include "Platform/UI/TextView.h"
#include "Platform/UI/View.h"

class ToolView : public ui::View, public ui::TextViewDelegate {
public:
    using TextBlock = std::function<void(const std::string& text)>;
    using SizeBlock = std::function<void(gfx::Size size)>;
    using VolumeBlock = std::function<void(double level)>;
    using URLBlock = std::function<void(const std::string& path, int seconds)>;
    using CancelBlock = std::function<void(int cancelled)>;
    using ExtendBlock = std::function<void(int tag)>;

    static constexpr const char* kPlaceholder = "输入内容...";
    static constexpr const char* kHoldTitle = "按 住 说 话";
    static constexpr double kMeteringInterval = 0.05;
    static constexpr double kShortestRecording = 0.5;
    static constexpr double kCancelDistance = 20;  // points above the bar's top edge
    static constexpr double kEmojiPanelHeight = 190;

    explicit ToolView(const gfx::Rect& frame = {});
    ~ToolView() override;
    // Builds the bar (its views hold it weakly, so they need it shared first).
    static std::shared_ptr<ToolView> create(const gfx::Rect& frame = {});
    std::string className() const override { return "ToolView"; }

    void setMyTextBlock(TextBlock block) { textBlock_ = std::move(block); }
    void setContentSizeBlock(SizeBlock block) { sizeBlock_ = std::move(block); }
    void setAudioVolumeBlock(VolumeBlock block) { volumeBlock_ = std::move(block); }
    void setAudioURLBlock(URLBlock block) { urlBlock_ = std::move(block); }
    void setCancelRecordBlock(CancelBlock block) { cancelBlock_ = std::move(block); }
    void setExtendFunctionBlock(ExtendBlock block) { extendBlock_ = std::move(block); }

    // Actions.
    void tapVoiceChangeButton();
    void tapSendVoiceButton();
    void sendVoiceButtonLongPress(ui::GestureRecognizer& press);
    void tapChangeKeyBoardButton();
    void tapMoreButton();
    void tapGesture();
    void detectionVoice();

    // A press in progress is dropped: recorder and metering stopped, the file deleted, the
    // owner told through `cancel`. Nothing happens when no press is in progress.
    void stopRecording();
    bool isRecording() const { return audioRecorder != nullptr; }
    bool inVoiceMode() const { return sendVoiceButton->isHidden() == false; }

    // The text view's delegate.
    bool textViewShouldBeginEditing(ui::TextView& textView) override;
    bool shouldChangeTextInRange(ui::TextView& textView, ui::TextRange range, const std::string& replacement) override;
    void textViewDidChange(ui::TextView& textView) override;

    void layoutSubviews() override;

    std::shared_ptr<ui::TextView> sendTextView;
    std::shared_ptr<ui::Button> voiceChangeButton;
    std::shared_ptr<ui::Button> sendVoiceButton;
    std::shared_ptr<ui::Button> changeKeyBoardButton;
    std::shared_ptr<ui::Button> moreButton;
    std::shared_ptr<FunctionView> functionView;
    std::shared_ptr<MoreView> moreView;
    std::shared_ptr<dev::AudioRecorder> audioRecorder;  // the recorder of the current press
    std::shared_ptr<fnd::Timer> timer;                  // the metering timer
    std::string string;                                 // the path of the current recording
    std::string audioPlayURL;                           // its file address ("file://...")

    // Set when a press is cancelled by dragging out; cleared when a press begins (all bars).
    static bool cancelled;

    // The path of a new recording begun now: the documents folder and the UNIX second, with
    // "-2", "-3"... when a file of that second is there already.
    static std::string newRecordingPath();

private:
    void insertFaceCode(const std::string& code);
    void build();
    void audioInit();
    void pressBegan();
    void pressMoved(gfx::Point inBar);
    void pressEnded();
    void restoreVoiceButton();
    void endRecorder();
    void dropRecording();
    void showTypingMode();
    void showVoiceMode();
    void setInput(const std::shared_ptr<ui::View>& input);
    static void showAlert(const std::string& message);

    TextBlock textBlock_;
    SizeBlock sizeBlock_;
    VolumeBlock volumeBlock_;
    URLBlock urlBlock_;
    CancelBlock cancelBlock_;
    ExtendBlock extendBlock_;
    std::shared_ptr<ui::LongPressGestureRecognizer> pressRecognizer_;
    bool pressing_ = false;
};
