#pragma once
// Wheels of rows side by side (the province / city / district picker). The counts are asked
// again when a column is reloaded; a reloaded column keeps its selected row within its new
// rows. The data source and the delegate are held weakly.

#include <vector>

#include "Platform/UI/Label.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Wheels.h"

namespace ui {

class PickerView;

class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponentsInPickerView(PickerView&) = 0;
    virtual int numberOfRowsInComponent(PickerView&, int component) = 0;
};

class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    virtual std::string titleForRow(PickerView&, int /*row*/, int /*component*/) { return {}; }
    virtual void didSelectRow(PickerView&, int /*row*/, int /*component*/) {}
    virtual double widthForComponent(PickerView& picker, int component);
    virtual double rowHeightForComponent(PickerView&, int /*component*/) { return 36; }
};

class PickerView : public View, public Wheels {
public:
    explicit PickerView(const gfx::Rect& frame = {});
    static std::shared_ptr<PickerView> create(const gfx::Rect& frame = {}) { return std::make_shared<PickerView>(frame); }
    std::string className() const override { return "PickerView"; }

    std::shared_ptr<PickerViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(const std::weak_ptr<PickerViewDataSource>& d) { dataSource_ = d; reloadAllComponents(); }
    std::shared_ptr<PickerViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<PickerViewDelegate>& d) { delegate_ = d; setNeedsLayout(); }

    int numberOfComponents() const { return int(rows_.size()); }
    int numberOfRowsInComponent(int component) const;
    void reloadAllComponents();
    void reloadComponent(int component);
    // In code: no delegate call. A row past the column is refused.
    void selectRow(int row, int component, bool animated = false);
    // -1 when the column has no rows.
    int selectedRowInComponent(int component) const;
    // A finger turning a column to a row: selects it and tells the delegate.
    bool turnComponentToRow(int component, int row);
    // The title of a row, as the delegate gives it.
    std::string titleForRow(int row, int component);

    // A tap on a row shown above or below the middle turns its column to it.
    bool handleTap(gfx::Point p) override;
    int wheelAt(gfx::Point inView) override;
    double wheelRowHeight(int component) override { return rowHeight(component); }
    bool turnWheel(int component, int rows) override;
    void layoutSubviews() override;
    void draw(gfx::DrawingContext& context, const gfx::Rect& rect) override;

private:
    gfx::Rect columnRect(int component);
    double rowHeight(int component);
    std::weak_ptr<PickerViewDataSource> dataSource_;
    std::weak_ptr<PickerViewDelegate> delegate_;
    std::vector<int> rows_;
    std::vector<int> selected_;
    std::vector<std::shared_ptr<Label>> labels_;
};

}  // namespace ui
