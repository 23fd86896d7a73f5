#pragma once
// The emoji panel: a paged grid of the faces of the emoji list, column by column, three rows
// of 56 points and columns of 43, on white inside a black frame of 10 points. A tapped face
// reaches `block` with its picture and code.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Message/EmojiList.h"
#include "Classes/Message/FaceView.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/View.h"

class FunctionView : public ui::View {
public:
    using FunctionBlock = FaceView::FaceBlock;
    static constexpr double kColumnWidth = 43, kRowHeight = 56, kInset = 10;

    explicit FunctionView(const gfx::Rect& frame);
    static std::shared_ptr<FunctionView> create(const gfx::Rect& frame);
    std::string className() const override { return "FunctionView"; }

    void setFunctionBlock(FunctionBlock functionBlock) { block = std::move(functionBlock); }
    // Builds the grid of the entries.
    void header(const std::vector<EmojiEntry>& entries);

    std::shared_ptr<ui::ScrollView> headerScrollView;
    FunctionBlock block;
    std::vector<std::shared_ptr<FaceView>> faces;
};
