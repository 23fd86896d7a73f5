#pragma once
// A button with a title, title colour, image and background image per state. The title and
// image are shown by the titleLabel() and imageView() subviews, kept up to date with the state.

#include <map>

#include "Platform/Graphics/Image.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

namespace ui {

enum class ButtonType { Custom, System };

class Button : public Control {
public:
    explicit Button(ButtonType type = ButtonType::Custom, const gfx::Rect& frame = {});
    static std::shared_ptr<Button> create(ButtonType type = ButtonType::Custom, const gfx::Rect& frame = {});
    static std::shared_ptr<Button> create(const gfx::Rect& frame) { return create(ButtonType::Custom, frame); }
    std::string className() const override { return "Button"; }
    ButtonType buttonType() const { return type_; }

    void setTitle(const std::string& title, unsigned state = ControlState::Normal);
    void setTitleColor(const gfx::Color& color, unsigned state = ControlState::Normal);
    void setImage(const gfx::Image& image, unsigned state = ControlState::Normal);
    void setBackgroundImage(const gfx::Image& image, unsigned state = ControlState::Normal);
    // The value set for exactly that state ("" / null when none).
    std::string titleForState(unsigned state) const;
    gfx::Image imageForState(unsigned state) const;
    gfx::Image backgroundImageForState(unsigned state) const;

    // The values of the current state, falling back as the phone does (selected+highlighted
    // → selected → normal, highlighted → normal, disabled → normal).
    std::string currentTitle() const;
    gfx::Color currentTitleColor() const;
    gfx::Image currentImage() const;
    gfx::Image currentBackgroundImage() const;

    std::shared_ptr<Label> titleLabel() const { return titleLabel_; }
    std::shared_ptr<ImageView> imageView() const { return imageView_; }

    const gfx::EdgeInsets& imageEdgeInsets() const { return imageInsets_; }
    void setImageEdgeInsets(const gfx::EdgeInsets& e) { imageInsets_ = e; refresh(); }
    const gfx::EdgeInsets& titleEdgeInsets() const { return titleInsets_; }
    void setTitleEdgeInsets(const gfx::EdgeInsets& e) { titleInsets_ = e; refresh(); }
    const gfx::EdgeInsets& contentEdgeInsets() const { return contentInsets_; }
    void setContentEdgeInsets(const gfx::EdgeInsets& e) { contentInsets_ = e; refresh(); }
    bool adjustsImageWhenHighlighted = true;

    void setEnabled(bool e) override;
    void setSelected(bool s) override;
    void setHighlighted(bool h) override;

    void layoutSubviews() override;
    gfx::Size sizeThatFits(gfx::Size size) const override;
    std::vector<std::string> searchableTexts() const override { return {currentTitle()}; }
    std::vector<std::string> pictureNames() const override {
        return {currentImage().name(), currentBackgroundImage().name()};
    }

protected:
    // Places the image and the title (side by side, centred by default).
    virtual void placeContent();
    // The image's natural size, shrunk keeping its aspect to fit `space` when larger.
    gfx::Size fittedImageSize(const gfx::Size& space) const;

private:
    template <class V>
    V lookup(const std::map<unsigned, V>& values, bool (*present)(const V&)) const;
    void refresh();

    ButtonType type_;
    std::map<unsigned, std::string> titles_;
    std::map<unsigned, gfx::Color> titleColors_;
    std::map<unsigned, gfx::Image> images_;
    std::map<unsigned, gfx::Image> backgrounds_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<ImageView> imageView_;
    gfx::EdgeInsets imageInsets_, titleInsets_, contentInsets_;
};

}  // namespace ui
