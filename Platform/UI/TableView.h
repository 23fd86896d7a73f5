#pragma once
// A list of rows in sections, plain or grouped. Only the rows that can be seen have cells:
// a cell that scrolls out goes to the reuse pool of its identifier, from which the data
// source takes it back for the next row. The data source and the delegate are held weakly.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Platform/UI/IndexPath.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/TableViewCell.h"

namespace ui {

class TableView;
class TableViewIndex;

enum class TableViewStyle { Plain, Grouped };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };
enum class TableViewRowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };
enum class TableViewCellSeparatorStyle { None, SingleLine };

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView&) { return 1; }
    virtual int numberOfRowsInSection(TableView&, int section) = 0;
    virtual std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, IndexPath) = 0;
    virtual std::string titleForHeaderInSection(TableView&, int /*section*/) { return {}; }
    virtual std::string titleForFooterInSection(TableView&, int /*section*/) { return {}; }
    // The titles of the index column at the right edge (none: no column).
    virtual std::vector<std::string> sectionIndexTitlesForTableView(TableView&) { return {}; }
    virtual int sectionForSectionIndexTitle(TableView&, const std::string& /*title*/, int index) { return index; }
    // Rows that a swipe to the left offers to delete say so here. The default is false (no
    // row can be swiped), where the phone lets every row be edited once commitEditingStyle is
    // implemented: a data source that deletes by swipe answers true for those rows.
    virtual bool canEditRowAtIndexPath(TableView&, IndexPath) { return false; }
    // The delete button of a swiped row was tapped: remove the row's data, then tell the
    // table (deleteRowsAtIndexPaths or reloadData).
    virtual void commitEditingStyle(TableView&, TableViewCellEditingStyle, IndexPath) {}
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    // Sizes; the defaults are the table's own settings.
    virtual double heightForRowAtIndexPath(TableView& table, IndexPath);
    virtual double heightForHeaderInSection(TableView& table, int section);
    virtual double heightForFooterInSection(TableView& table, int section);
    // Custom section views (null: the title of the data source, if any).
    virtual std::shared_ptr<View> viewForHeaderInSection(TableView&, int /*section*/) { return nullptr; }
    virtual std::shared_ptr<View> viewForFooterInSection(TableView&, int /*section*/) { return nullptr; }
    virtual void willDisplayCell(TableView&, TableViewCell&, IndexPath) {}

    virtual bool shouldHighlightRowAtIndexPath(TableView&, IndexPath) { return true; }
    // The row to select instead (nullopt: none).
    virtual std::optional<IndexPath> willSelectRowAtIndexPath(TableView&, IndexPath ip) { return ip; }
    virtual void didSelectRowAtIndexPath(TableView&, IndexPath) {}
    virtual void didDeselectRowAtIndexPath(TableView&, IndexPath) {}

    virtual TableViewCellEditingStyle editingStyleForRowAtIndexPath(TableView&, IndexPath) {
        return TableViewCellEditingStyle::Delete;
    }
    virtual std::string titleForDeleteConfirmationButtonForRowAtIndexPath(TableView&, IndexPath) { return "删除"; }
};

class TableView : public ScrollView {
public:
    explicit TableView(const gfx::Rect& frame = {}, TableViewStyle style = TableViewStyle::Plain);
    ~TableView() override;
    static std::shared_ptr<TableView> create(const gfx::Rect& frame = {}, TableViewStyle style = TableViewStyle::Plain);
    std::string className() const override { return "TableView"; }
    TableViewStyle style() const { return style_; }

    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(const std::weak_ptr<TableViewDataSource>& d);
    std::shared_ptr<TableViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<TableViewDelegate>& d);

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double h) { rowHeight_ = h; invalidate(); }
    double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double h) { sectionHeaderHeight_ = h; invalidate(); }
    double sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(double h) { sectionFooterHeight_ = h; invalidate(); }
    // The heights the delegate's defaults answer: the set height when the section shows a
    // title or a view, else none (plain) or a gap (grouped).
    double defaultHeaderHeight(int section);
    double defaultFooterHeight(int section);

    TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(TableViewCellSeparatorStyle s) { separatorStyle_ = s; setNeedsLayout(); }
    const gfx::Color& separatorColor() const { return separatorColor_; }
    void setSeparatorColor(const gfx::Color& c) { separatorColor_ = c; setNeedsLayout(); }
    const gfx::EdgeInsets& separatorInset() const { return separatorInset_; }
    void setSeparatorInset(const gfx::EdgeInsets& e) { separatorInset_ = e; setNeedsLayout(); }

    // Views above the first and below the last section (their heights are kept). A plain table
    // without a footer view draws separator lines in the empty space below its rows.
    std::shared_ptr<View> tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(const std::shared_ptr<View>& v);
    std::shared_ptr<View> tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(const std::shared_ptr<View>& v);
    std::shared_ptr<View> backgroundView() const { return backgroundView_; }
    void setBackgroundView(const std::shared_ptr<View>& v);

    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool a) { allowsSelection_ = a; }
    // Only the flag (leaving editing also hides a swiped row's delete button): the table
    // shows no delete or reorder controls in editing mode.
    bool isEditing() const { return editing_; }
    void setEditing(bool editing, bool animated = false);
    gfx::Color sectionIndexColor = gfx::Color::rgb255(0, 122, 255);

    // Data.
    void reloadData();
    void reloadRowsAtIndexPaths(const std::vector<IndexPath>& rows, TableViewRowAnimation animation = TableViewRowAnimation::None);
    void reloadSections(const std::vector<int>& sections, TableViewRowAnimation animation = TableViewRowAnimation::None);
    void insertRowsAtIndexPaths(const std::vector<IndexPath>& rows, TableViewRowAnimation animation = TableViewRowAnimation::None);
    void deleteRowsAtIndexPaths(const std::vector<IndexPath>& rows, TableViewRowAnimation animation = TableViewRowAnimation::None);
    void insertSections(const std::vector<int>& sections, TableViewRowAnimation animation = TableViewRowAnimation::None);
    void deleteSections(const std::vector<int>& sections, TableViewRowAnimation animation = TableViewRowAnimation::None);
    void beginUpdates() {}
    void endUpdates() { reloadData(); }

    int numberOfSections();
    int numberOfRowsInSection(int section);
    bool isValid(IndexPath ip);

    // Geometry, in the table's content coordinates (empty for rows that do not exist).
    gfx::Rect rectForRowAtIndexPath(IndexPath ip);
    gfx::Rect rectForSection(int section);
    gfx::Rect rectForHeaderInSection(int section);
    gfx::Rect rectForFooterInSection(int section);
    std::optional<IndexPath> indexPathForRowAtPoint(gfx::Point p);
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;

    // The cells shown now (after laying out what changed).
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(IndexPath ip);
    std::vector<std::shared_ptr<TableViewCell>> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleRows();
    std::shared_ptr<View> headerViewForSection(int section);
    std::shared_ptr<View> footerViewForSection(int section);
    std::shared_ptr<TableViewIndex> sectionIndexView() const { return indexView_; }

    void scrollToRowAtIndexPath(IndexPath ip, TableViewScrollPosition position, bool animated);

    // Selection (without telling the delegate, as on the phone).
    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
    void selectRowAtIndexPath(std::optional<IndexPath> ip, bool animated, TableViewScrollPosition position);
    void deselectRowAtIndexPath(IndexPath ip, bool animated);

    // Reuse.
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
    void registerCellClass(const std::string& identifier, std::function<std::shared_ptr<TableViewCell>()> make);
    // A pooled cell, or a new one of the registered class (a default cell when none is registered).
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier, IndexPath ip);
    // Cells waiting for reuse under the identifier.
    size_t reusableCellCount(const std::string& identifier) const;

    // Touches. A tap selects the row under it (the delegate is asked and told). A swipe to
    // the left on a row that can be edited shows its delete button (answers whether it did);
    // the button's tap hands the deletion to the data source.
    bool handleTap(gfx::Point p) override;
    bool swipeToDelete(IndexPath ip);
    std::optional<IndexPath> swipedRow() const { return swiped_; }
    void hideDeleteConfirmation();
    // The index column's tap on title i: shows the section it stands for at the top.
    void scrollToSectionIndex(int index);

    void setFrame(const gfx::Rect& frame) override;
    void layoutSubviews() override;
    void draw(gfx::DrawingContext& context, const gfx::Rect& rect) override;

private:
    struct Section {
        double top = 0, header = 0, footer = 0;
        std::vector<double> rowTops;  // one more than the rows: the last is the rows' end
        int rows() const { return int(rowTops.size()) - 1; }
        double end() const { return rowTops.back() + footer; }
    };
    void invalidate();
    void ensureGeometry();
    void recycleAll();
    void recycle(const std::shared_ptr<TableViewCell>& cell);
    std::shared_ptr<TableViewCell> makeCell(IndexPath ip);
    void configure(TableViewCell& cell, IndexPath ip);
    std::shared_ptr<View> makeSectionView(int section, bool footer);
    void layoutSectionViews(const gfx::Rect& visible);
    void layoutIndex(const gfx::Rect& visible);
    void commitDelete(IndexPath ip);
    size_t cellInsertionIndex() const;

    TableViewStyle style_;
    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> delegate_;
    double rowHeight_ = 44;
    double sectionHeaderHeight_, sectionFooterHeight_;
    TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
    gfx::Color separatorColor_ = gfx::Color::rgb255(200, 199, 204);
    gfx::EdgeInsets separatorInset_{0, 15, 0, 0};
    std::shared_ptr<View> tableHeaderView_, tableFooterView_, backgroundView_;
    bool allowsSelection_ = true;
    bool editing_ = false;

    bool geometryValid_ = false;
    std::vector<Section> sections_;
    double footerTop_ = 0;
    std::map<IndexPath, std::shared_ptr<TableViewCell>> visible_;
    std::map<int, std::shared_ptr<View>> headers_, footers_;
    std::unordered_map<std::string, std::vector<std::shared_ptr<TableViewCell>>> pool_;
    std::unordered_map<std::string, std::function<std::shared_ptr<TableViewCell>()>> registered_;
    std::optional<IndexPath> selected_;
    std::optional<IndexPath> swiped_;
    std::shared_ptr<TableViewIndex> indexView_;
    bool inLayout_ = false;
};

}  // namespace ui
