/*
 * Runs the chat input bar. It switches between typing and hold-to-talk, and swaps the text view's
 * input view between the keyboard, the emoji panel (functionView) and the more panel. It reports
 * to its owner through blocks: sent text, size changes, a finished recording's URL and length,
 * volume while recording, a dropped recording, and more-panel tags. A recording starts in
 * pressBegan, where audioInit makes a new private .wav file. pressEnded hands that file over,
 * while pressMoved, a failed gesture, a short press or stopRecording delete it.
 */
#include "Classes/Message/ToolView.h"

#include <cmath>
#include <fcntl.h>
#include <unistd.h>

#include "Classes/Other/NSString+Help.h"
#include "Platform/Device/AudioSession.h"
#include "Platform/Foundation/AppContainer.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Graphics/Font.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TapGestureRecognizer.h"

// Static, so it is shared by every bar; each press resets it in pressBegan.
bool ToolView::cancelled = false;

namespace {

const gfx::Color kBarColor = gfx::Color::rgb255(244, 244, 246);

// An empty file only the owner can read, for the recorder to fill.
bool createPrivateFile(const std::string& path) {
    // O_EXCL makes the call fail when the file already exists, so an existing file is never
    // truncated; mode 0600 keeps it to the owner.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

}  // namespace

ToolView::ToolView(const gfx::Rect& frame) : ui::View(frame) {}

// A recorder still held here deletes its file. A recording already handed over in pressEnded is
// untouched, because its recorder was reset there.
ToolView::~ToolView() {
    if (timer) timer->invalidate();
    if (audioRecorder) audioRecorder->deleteRecording();
}

std::shared_ptr<ToolView> ToolView::create(const gfx::Rect& frame) {
    auto bar = std::make_shared<ToolView>(frame);
    bar->build();
    return bar;
}

void ToolView::build() {
    setBackgroundColor(kBarColor);
    setBorderWidth(0.5);
    setBorderColor(gfx::Color::rgb255(195, 195, 197));
    // Every callback below holds only a weak reference, so the buttons and panels the bar owns do
    // not keep it alive.
    std::weak_ptr<ToolView> weak = weakSelf<ToolView>();
    // Turns a member action into a button callback that does nothing once the bar is gone.
    auto tapped = [weak](void (ToolView::*action)()) {
        return [weak, action](ui::Control&) {
            if (auto self = weak.lock()) ((*self).*action)();
        };
    };

    voiceChangeButton = ui::Button::create({{8, 10}, {30, 30}});
    voiceChangeButton->setImage(gfx::Image::named("voice_bg_picture"));
    voiceChangeButton->addAction(tapped(&ToolView::tapVoiceChangeButton), ui::ControlEvent::TouchUpInside);
    addSubview(voiceChangeButton);

    sendVoiceButton = ui::Button::create();
    sendVoiceButton->setBackgroundImage(gfx::Image::named("IMG_6556_03.png"));
    sendVoiceButton->setTitle(kHoldTitle);
    sendVoiceButton->setTitleColor(gfx::Color::black());
    sendVoiceButton->setHidden(true);
    sendVoiceButton->addAction(tapped(&ToolView::tapSendVoiceButton), ui::ControlEvent::TouchUpInside);
    pressRecognizer_ = ui::LongPressGestureRecognizer::create();
    pressRecognizer_->minimumPressDuration = 0.2;
    pressRecognizer_->addAction([weak](ui::GestureRecognizer& press) {
        if (auto self = weak.lock()) self->sendVoiceButtonLongPress(press);
    });
    sendVoiceButton->addGestureRecognizer(pressRecognizer_);
    addSubview(sendVoiceButton);

    sendTextView = ui::TextView::create();
    sendTextView->setText(kPlaceholder);
    sendTextView->setFont(gfx::Font::system(18));
    sendTextView->setReturnKeyType(ui::ReturnKeyType::Send);
    sendTextView->setBackgroundColor(gfx::Color::rgb255(253, 253, 254));
    sendTextView->setCornerRadius(4);
    sendTextView->setBorderWidth(0.5);
    sendTextView->setBorderColor(gfx::Color::rgb255(172, 174, 178));
    // create calls build only after make_shared, so the bar is already owned when this reference
    // is locked.
    sendTextView->setDelegate(std::static_pointer_cast<ui::TextViewDelegate>(weak.lock()));
    auto tap = ui::TapGestureRecognizer::create();
    tap->addAction([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->tapGesture();
    });
    sendTextView->addGestureRecognizer(tap);
    addSubview(sendTextView);

    moreButton = ui::Button::create();
    moreButton->setImage(gfx::Image::named("plusSign_bg_picture"));
    moreButton->addAction(tapped(&ToolView::tapMoreButton), ui::ControlEvent::TouchUpInside);
    addSubview(moreButton);

    // The emoji button sits in the room between the text view and the "more" button.
    changeKeyBoardButton = ui::Button::create();
    changeKeyBoardButton->setImage(gfx::Image::named("emoji_263a.png"));
    changeKeyBoardButton->addAction(tapped(&ToolView::tapChangeKeyBoardButton), ui::ControlEvent::TouchUpInside);
    addSubview(changeKeyBoardButton);

    // Not added as a subview: it appears only as the text view's input view, set through setInput.
    functionView = FunctionView::create({{0, 0}, {ui::Screen::size().width, kEmojiPanelHeight}});
    functionView->setBackgroundColor(gfx::Color::black());
    functionView->setFunctionBlock([weak](const gfx::Image&, const std::string& code) {
        if (auto self = weak.lock()) self->insertFaceCode(code);
    });

    moreView = MoreView::create();
    moreView->setBackgroundColor(kBarColor);
    moreView->setMoreBlock([weak](int tag) {
        auto self = weak.lock();
        if (self && self->extendBlock_) self->extendBlock_(tag);
    });
    setNeedsLayout();
}

void ToolView::layoutSubviews() {
    const double width = bounds().width(), height = bounds().height();
    // Frames follow the bar's current size, so the bar can grow with the text, and widths and
    // heights never go below zero. With a 320 × 50 bar, the voice button is 200 × 38 at (50, 6)
    // and the text view 205 × 30 at (45, 8).
    sendVoiceButton->setFrame({{50, 6}, {std::max(0.0, width - 50 - 70), std::max(0.0, height - 12)}});
    sendTextView->setFrame({{45, 8}, {std::max(0.0, width - 45 - 70), std::max(0.0, height - 8 - 12)}});
    moreButton->setFrame({{width - 7 - 33, 8}, {33, 33}});
    changeKeyBoardButton->setFrame({{width - 69, 10}, {28, 28}});
}

// ---- modes and panels ----------------------------------------------------------------------

void ToolView::showTypingMode() {
    sendTextView->setHidden(false);
    sendVoiceButton->setHidden(true);
    voiceChangeButton->setImage(gfx::Image::named("voice_bg_picture"));
}

void ToolView::showVoiceMode() {
    sendTextView->setHidden(true);
    sendVoiceButton->setHidden(false);
    voiceChangeButton->setImage(gfx::Image::named("keyboard_bg_picture"));
}

// Null returns the text view to the system keyboard. The emoji button shows the keyboard icon only
// while the emoji panel is the input view, and reloadInputViews applies the swap while editing.
void ToolView::setInput(const std::shared_ptr<ui::View>& input) {
    sendTextView->setInputView(input);
    changeKeyBoardButton->setImage(
        gfx::Image::named(input && input == functionView ? "chat_bottom_keyboard_nor.png" : "emoji_263a.png"));
    sendTextView->reloadInputViews();
}

void ToolView::tapVoiceChangeButton() {
    // Entering voice mode ends editing so the keyboard or panel goes down; leaving it focuses the
    // text view again.
    if (!inVoiceMode()) {
        showVoiceMode();
        endEditing();
    } else {
        showTypingMode();
        sendTextView->becomeFirstResponder();
    }
}

void ToolView::tapChangeKeyBoardButton() {
    if (inVoiceMode()) showTypingMode();
    // A second tap on the same button goes back to the keyboard, while a tap from the more panel
    // switches straight to emoji.
    setInput(sendTextView->inputView() == functionView ? nullptr : functionView);
    sendTextView->becomeFirstResponder();
}

void ToolView::tapMoreButton() {
    if (inVoiceMode()) showTypingMode();
    setInput(sendTextView->inputView() == moreView ? nullptr : moreView);
    sendTextView->becomeFirstResponder();
}

void ToolView::tapGesture() {
    if (sendTextView->inputView() == functionView) setInput(nullptr);
    // A tap on the text view toggles focus, after putting the keyboard back in place of the emoji
    // panel.
    if (sendTextView->isEditing())
        sendTextView->resignFirstResponder();
    else
        sendTextView->becomeFirstResponder();
}

// ---- typing --------------------------------------------------------------------------------

bool ToolView::textViewShouldBeginEditing(ui::TextView& textView) {
    // The placeholder is real text, so it is cleared when editing begins; a typed text equal to it
    // would be cleared too.
    if (textView.text() == kPlaceholder) textView.setText("");
    return true;
}

void ToolView::textViewDidChange(ui::TextView& textView) {
    if (sizeBlock_) sizeBlock_(textView.contentSize());
}

bool ToolView::shouldChangeTextInRange(ui::TextView& textView, ui::TextRange, const std::string& replacement) {
    // Only a lone newline from the return key sends; any other edit, pasted text with newlines
    // included, goes through.
    if (replacement != "\n") return true;
    const std::string text = textView.text();
    // The owner may change the bar, or leave, in its block: keep it for the rest.
    auto keep = shared_from_this();
    if (textBlock_) textBlock_(text);
    textView.setText("");
    // After sending, the owner is told a size of 205 × 38 so it can shrink the bar back.
    if (sizeBlock_) sizeBlock_({205, 38});
    return false;
}

// A face from the panel goes in at the caret, with no question and no change call (the bar
// does not grow for it).
void ToolView::insertFaceCode(const std::string& code) {
    // Positions are in UTF-16 units, so a code that takes two units moves the caret by two.
    const size_t at = sendTextView->caretLocation();
    sendTextView->setText(ui::replaceUtf16Range(sendTextView->text(), {at, 0}, code));
    sendTextView->setCaretLocation(at + ui::utf16Length(code));
}

// ---- hold-to-talk --------------------------------------------------------------------------

void ToolView::tapSendVoiceButton() { showAlert("按住录音"); }

void ToolView::showAlert(const std::string& message) { ui::AlertView::create("提示", message, "取消")->show(); }

void ToolView::sendVoiceButtonLongPress(ui::GestureRecognizer& press) {
    switch (press.state()) {
        case ui::GestureState::Began: pressBegan(); break;
        case ui::GestureState::Changed: pressMoved(press.locationInView(this)); break;
        case ui::GestureState::Ended: pressEnded(); break;
        case ui::GestureState::Cancelled:
        case ui::GestureState::Failed:
            // The system took the press (a call): drop the recording as a drag-out does.
            if (pressing_ && !cancelled) {
                pressing_ = false;
                restoreVoiceButton();
                dropRecording();
            }
            break;
        case ui::GestureState::Possible: break;
    }
}

std::string ToolView::newRecordingPath() {
    const std::string second = NSString_Help::getUnixTime();
    // Names come from the current Unix second; a further recording in the same second gets "-2",
    // "-3" and so on, so an existing path is never returned.
    for (int n = 1;; ++n) {
        const std::string name = n == 1 ? second : second + "-" + std::to_string(n);
        const std::string path = fnd::AppContainer::documentPath(name + ".wav");
        if (!fnd::FileManager::fileExists(path)) return path;
    }
}

void ToolView::audioInit() {
    string.clear();
    audioPlayURL.clear();
    auto& session = dev::AudioSession::shared();
    // If the category cannot be set, no file or recorder is made and the press records nothing.
    if (!session.setCategory(dev::AudioSession::Category::PlayAndRecord)) return;
    session.setActive(true);
    string = newRecordingPath();
    // If the file cannot be created, string keeps the path but audioPlayURL stays empty and no
    // recorder is made.
    if (!createPrivateFile(string)) return;
    audioPlayURL = "file://" + string;
    audioRecorder = dev::AudioRecorder::create(string, {8000, 1, 16});
    if (!audioRecorder) {
        // The empty file made above is removed when no recorder can be opened on it.
        fnd::FileManager::removeItem(string);
        return;
    }
    // Metering must be on for detectionVoice to read peak power.
    audioRecorder->setMeteringEnabled(true);
}

void ToolView::pressBegan() {
    cancelled = false;
    pressing_ = true;
    sendVoiceButton->setTitleColor(gfx::Color::red());
    // A recorder left from an earlier press is stopped first; its file stays on disk.
    endRecorder();
    audioInit();
    if (audioRecorder && audioRecorder->prepareToRecord() && audioRecorder->record()) {
        std::weak_ptr<ToolView> weak = weakSelf<ToolView>();
        // The metering timer stops itself once the bar is gone and the weak reference no longer
        // locks.
        timer = fnd::Timer::scheduled(kMeteringInterval, true, [weak](fnd::Timer& t) {
            if (auto self = weak.lock())
                self->detectionVoice();
            else
                t.invalidate();
        });
    } else if (audioRecorder) {
        audioRecorder->deleteRecording();
        audioRecorder.reset();
    }
}

void ToolView::pressMoved(gfx::Point inBar) {
    // Only a drag more than kCancelDistance above the bar's top edge cancels. For example, with a
    // distance of 50, y = −60 cancels and y = −30 does not.
    if (!pressing_ || cancelled || inBar.y >= -kCancelDistance) return;
    pressing_ = false;
    restoreVoiceButton();
    showAlert("录音取消");
    dropRecording();
    // Together with pressing_ being false, this makes the rest of this press's events do nothing.
    cancelled = true;
}

void ToolView::pressEnded() {
    if (!pressing_ || cancelled) return;
    pressing_ = false;
    restoreVoiceButton();
    const double seconds = audioRecorder ? audioRecorder->currentTime() : 0;
    if (seconds > kShortestRecording) {
        // The file is complete once the recorder has stopped.
        const std::string url = audioPlayURL;
        // The URL was copied first because the fields are cleared right after the stop.
        endRecorder();
        string.clear();  // the file is the owner's now
        audioPlayURL.clear();
        // The length is rounded down to whole seconds: 3.7 s is reported as 3.
        if (urlBlock_) urlBlock_(url, static_cast<int>(std::floor(seconds)));
        return;
    }
    showAlert("录音时间太短！");
    // A short recording is deleted and reported through cancelBlock_ just as a cancel is.
    dropRecording();
}

void ToolView::detectionVoice() {
    if (!audioRecorder) return;
    audioRecorder->updateMeters();
    // peakPower is in decibels, and 10^(0.05·dB) turns it into a linear level: −20 dB gives 0.1
    // and 0 dB gives 1.
    const double level = std::pow(10.0, 0.05 * audioRecorder->peakPower(0));
    if (volumeBlock_) volumeBlock_(level);
}

void ToolView::restoreVoiceButton() {
    sendVoiceButton->setBackgroundImage(gfx::Image::named("IMG_6556_03.png"));
    sendVoiceButton->setTitleColor(gfx::Color::black());
}

// Stops the recorder and the metering; the file stays.
void ToolView::endRecorder() {
    if (timer) timer->invalidate();
    timer.reset();
    if (audioRecorder) audioRecorder->stop();
    audioRecorder.reset();
}

// Unlike endRecorder, this deletes the file, through the recorder and again by path, which also
// covers a file audioInit left without a recorder. It then reports 1 through cancelBlock_.
void ToolView::dropRecording() {
    if (timer) timer->invalidate();
    timer.reset();
    if (audioRecorder) audioRecorder->deleteRecording();
    audioRecorder.reset();
    if (!string.empty() && fnd::FileManager::fileExists(string)) fnd::FileManager::removeItem(string);
    if (cancelBlock_) cancelBlock_(1);
}

void ToolView::stopRecording() {
    // Lets the owner abort a press in progress and does nothing outside one; a later Ended event
    // then finds pressing_ false and sends nothing.
    if (!pressing_) return;
    pressing_ = false;
    restoreVoiceButton();
    dropRecording();
}
