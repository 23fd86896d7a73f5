/*
 * Implements a table that lays out only the rows on screen. ensureGeometry turns the data source's
 * counts and the delegate's heights into one Section per section, each with a list of row tops,
 * and caches it until invalidate clears geometryValid_. layoutSubviews reads that cache to pick
 * the rows that meet the bounds, recycles cells that left into per-identifier pools, asks the data
 * source for the new ones, and then places section views and the index column. Selection, the
 * swiped row and the visible-cell maps are keyed by IndexPath, so reloadData clears them together.
 * Every geometry query calls ensureGeometry first, and inLayout_ stops layout from re-entering
 * itself.
 */
#include "Platform/UI/TableView.h"

#include <algorithm>
#include <set>

#include "Platform/Graphics/DrawingContext.h"
#include "Platform/UI/TableViewHeaderFooterView.h"
#include "Platform/UI/TableViewIndex.h"

namespace ui {

// The base delegate answers with the table's own settings, so a delegate that overrides only some
// sizes still gets the table's values for the rest.
double TableViewDelegate::heightForRowAtIndexPath(TableView& table, IndexPath) { return table.rowHeight(); }
double TableViewDelegate::heightForHeaderInSection(TableView& table, int section) {
    return table.defaultHeaderHeight(section);
}
double TableViewDelegate::heightForFooterInSection(TableView& table, int section) {
    return table.defaultFooterHeight(section);
}

// Plain tables start with 22-point section header and footer heights, grouped ones with 38.
TableView::TableView(const gfx::Rect& frame, TableViewStyle style)
    : ScrollView(frame),
      style_(style),
      sectionHeaderHeight_(style == TableViewStyle::Plain ? 22 : 38),
      sectionFooterHeight_(style == TableViewStyle::Plain ? 22 : 38) {
    setBackgroundColor(style == TableViewStyle::Plain ? gfx::Color::whiteColor() : gfx::Color::rgb255(239, 239, 244));
    alwaysBounceVertical = true;
}

TableView::~TableView() = default;

std::shared_ptr<TableView> TableView::create(const gfx::Rect& frame, TableViewStyle style) {
    return std::make_shared<TableView>(frame, style);
}

void TableView::setDataSource(const std::weak_ptr<TableViewDataSource>& d) {
    dataSource_ = d;
    reloadData();
}

// The same object also serves as the scroll view's delegate. Geometry is dropped because heights
// now come from the new delegate.
void TableView::setDelegate(const std::weak_ptr<TableViewDelegate>& d) {
    delegate_ = d;
    ScrollView::setDelegate(d);
    invalidate();
}

// Marks the cached geometry stale. Nothing is rebuilt here: the next geometry query or layout pass
// rebuilds it.
void TableView::invalidate() {
    geometryValid_ = false;
    setNeedsLayout();
}

// A section counts as titled when the data source gives a non-empty title or the delegate gives a
// view. Untitled sections get 0 in a plain table; in a grouped table section 0 gets 35 and later
// sections get 17.5.
double TableView::defaultHeaderHeight(int section) {
    auto ds = dataSource();
    bool titled = ds && !ds->titleForHeaderInSection(*this, section).empty();
    if (!titled)
        if (auto d = delegate()) titled = d->viewForHeaderInSection(*this, section) != nullptr;
    if (titled) return sectionHeaderHeight_;
    if (style_ == TableViewStyle::Plain) return 0;
    return section == 0 ? 35 : 17.5;
}

double TableView::defaultFooterHeight(int section) {
    auto ds = dataSource();
    bool titled = ds && !ds->titleForFooterInSection(*this, section).empty();
    if (!titled)
        if (auto d = delegate()) titled = d->viewForFooterInSection(*this, section) != nullptr;
    if (titled) return sectionFooterHeight_;
    return style_ == TableViewStyle::Plain ? 0 : 17.5;
}

// The old view is detached first. Geometry is dropped because the header's height shifts every
// section down.
void TableView::setTableHeaderView(const std::shared_ptr<View>& v) {
    if (tableHeaderView_) tableHeaderView_->removeFromSuperview();
    tableHeaderView_ = v;
    if (v) addSubview(v);
    invalidate();
}

void TableView::setTableFooterView(const std::shared_ptr<View>& v) {
    if (tableFooterView_) tableFooterView_->removeFromSuperview();
    tableFooterView_ = v;
    if (v) addSubview(v);
    invalidate();
}

// Index 0 keeps the background behind every cell. Only layout is requested, because the background
// does not change row geometry.
void TableView::setBackgroundView(const std::shared_ptr<View>& v) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = v;
    if (v) insertSubview(v, 0);
    setNeedsLayout();
}

// The animated flag is ignored.
void TableView::setEditing(bool editing, bool) {
    editing_ = editing;
    if (!editing) hideDeleteConfirmation();
}

// Only a width change drops geometry, since the content size takes its width from the bounds. A
// move or a height change keeps the cached rows.
void TableView::setFrame(const gfx::Rect& frame) {
    bool widthChanged = frame.size.width != this->frame().size.width;
    ScrollView::setFrame(frame);
    if (widthChanged) invalidate();
}

// ---- data

void TableView::reloadData() {
    // The selection and the swiped row are cleared because their index paths may no longer exist.
    // Every cell goes back to the pools, so the next layout asks the data source again for each
    // visible row.
    selected_.reset();
    swiped_.reset();
    recycleAll();
    invalidate();
}

// Only rows that are on screen need recycling; any other row gets a fresh cell when it scrolls in.
// Heights are also recomputed.
void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& rows, TableViewRowAnimation) {
    for (auto& ip : rows) {
        auto it = visible_.find(ip);
        if (it == visible_.end()) continue;
        recycle(it->second);
        visible_.erase(it);
    }
    invalidate();
}

// Each structural change falls back to a full reload, and the animation argument is ignored.
void TableView::reloadSections(const std::vector<int>&, TableViewRowAnimation) { reloadData(); }
void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>&, TableViewRowAnimation) { reloadData(); }
void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>&, TableViewRowAnimation) { reloadData(); }
void TableView::insertSections(const std::vector<int>&, TableViewRowAnimation) { reloadData(); }
void TableView::deleteSections(const std::vector<int>&, TableViewRowAnimation) { reloadData(); }

// A cell with an empty reuse identifier is dropped instead of pooled. Hiding its delete button
// keeps a reused cell from showing a stale one.
void TableView::recycle(const std::shared_ptr<TableViewCell>& cell) {
    cell->removeFromSuperview();
    cell->hideDeleteConfirmation();
    if (!cell->reuseIdentifier().empty()) pool_[cell->reuseIdentifier()].push_back(cell);
}

// Section views are only detached, not pooled; layoutSectionViews creates them again on demand.
void TableView::recycleAll() {
    for (auto& [ip, cell] : visible_) recycle(cell);
    visible_.clear();
    for (auto& [s, v] : headers_) v->removeFromSuperview();
    for (auto& [s, v] : footers_) v->removeFromSuperview();
    headers_.clear();
    footers_.clear();
}

// The flag is set before building, so a data source or delegate callback that queries the table
// returns at once instead of recursing. Example: no header view, no delegate, plain style, one
// untitled section with two 44-point rows gives top 0, header 0, rowTops [0, 44, 88], footer 0 and
// footerTop_ 88.
void TableView::ensureGeometry() {
    if (geometryValid_) return;
    geometryValid_ = true;
    sections_.clear();
    auto ds = dataSource();
    auto d = delegate();
    // Content starts below the table header view, using that view's current height.
    double y = tableHeaderView_ ? tableHeaderView_->frame().height() : 0;
    // Without a data source there are no sections, and the content holds only the table header and
    // footer views. Negative counts are treated as zero.
    int count = ds ? std::max(0, ds->numberOfSectionsInTableView(*this)) : 0;
    sections_.reserve(size_t(count));
    for (int s = 0; s < count; ++s) {
        Section sec;
        sec.top = y;
        // Without a delegate the defaults are used directly. Negative heights are clamped to zero.
        sec.header = std::max(0.0, d ? d->heightForHeaderInSection(*this, s) : defaultHeaderHeight(s));
        y += sec.header;
        int rows = std::max(0, ds->numberOfRowsInSection(*this, s));
        sec.rowTops.reserve(size_t(rows) + 1);
        for (int r = 0; r < rows; ++r) {
            sec.rowTops.push_back(y);
            y += std::max(0.0, d ? d->heightForRowAtIndexPath(*this, {s, r}) : rowHeight_);
        }
        // This closing entry marks where the rows end. An empty section still has one entry, so
        // rows() returns 0 and back() is always valid.
        sec.rowTops.push_back(y);
        sec.footer = std::max(0.0, d ? d->heightForFooterInSection(*this, s) : defaultFooterHeight(s));
        y += sec.footer;
        sections_.push_back(std::move(sec));
    }
    // footerTop_ places the table footer view, and draw starts its filler lines from here.
    footerTop_ = y;
    if (tableFooterView_) y += tableFooterView_->frame().height();
    setContentSize({bounds().width(), y});
}

int TableView::numberOfSections() {
    ensureGeometry();
    return int(sections_.size());
}

int TableView::numberOfRowsInSection(int section) {
    ensureGeometry();
    // An out-of-range section reports zero rows, so isValid rejects any row in it.
    if (section < 0 || section >= int(sections_.size())) return 0;
    return sections_[size_t(section)].rows();
}

// numberOfRowsInSection both checks the section and builds the geometry, so callers may index
// sections_ directly once this returns true.
bool TableView::isValid(IndexPath ip) { return ip.row >= 0 && ip.row < numberOfRowsInSection(ip.section); }

// ---- geometry

gfx::Rect TableView::rectForRowAtIndexPath(IndexPath ip) {
    if (!isValid(ip)) return {};
    auto& sec = sections_[size_t(ip.section)];
    double top = sec.rowTops[size_t(ip.row)];
    // The height is the gap to the next row top, so a zero-height row gives an empty rect.
    return {0, top, bounds().width(), sec.rowTops[size_t(ip.row) + 1] - top};
}

gfx::Rect TableView::rectForSection(int section) {
    if (section < 0 || section >= numberOfSections()) return {};
    auto& sec = sections_[size_t(section)];
    return {0, sec.top, bounds().width(), sec.end() - sec.top};
}

gfx::Rect TableView::rectForHeaderInSection(int section) {
    if (section < 0 || section >= numberOfSections()) return {};
    auto& sec = sections_[size_t(section)];
    return {0, sec.top, bounds().width(), sec.header};
}

gfx::Rect TableView::rectForFooterInSection(int section) {
    if (section < 0 || section >= numberOfSections()) return {};
    auto& sec = sections_[size_t(section)];
    // The footer starts where the section's rows end.
    return {0, sec.rowTops.back(), bounds().width(), sec.footer};
}

// The point is in content coordinates, and headers and footers never match. upper_bound finds the
// first top greater than y, and the row is the one before it. Example: with tops [0, 44, 88], y 50
// points at index 2, which gives row 1. Zero-height rows share their top with the next row and are
// never returned.
std::optional<IndexPath> TableView::indexPathForRowAtPoint(gfx::Point p) {
    ensureGeometry();
    if (p.x < 0 || p.x >= bounds().width()) return std::nullopt;
    for (size_t s = 0; s < sections_.size(); ++s) {
        auto& sec = sections_[s];
        if (p.y < sec.rowTops.front() || p.y >= sec.rowTops.back()) continue;
        auto it = std::upper_bound(sec.rowTops.begin(), sec.rowTops.end(), p.y);
        int row = int(it - sec.rowTops.begin()) - 1;
        if (row >= 0 && row < sec.rows()) return IndexPath{int(s), row};
    }
    return std::nullopt;
}

// Compares by identity and scans only the cells on screen, so a pooled cell gives nullopt.
std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
    for (auto& [ip, c] : visible_)
        if (c.get() == &cell) return ip;
    return std::nullopt;
}

// ---- visible cells

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(IndexPath ip) {
    // Pending layout is applied first so the result reflects recent changes. During layout, for
    // example from willDisplayCell, the current maps are returned as they stand.
    if (!inLayout_) layoutIfNeeded();
    auto it = visible_.find(ip);
    return it == visible_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() {
    if (!inLayout_) layoutIfNeeded();
    std::vector<std::shared_ptr<TableViewCell>> out;
    for (auto& [ip, c] : visible_) out.push_back(c);
    return out;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() {
    if (!inLayout_) layoutIfNeeded();
    std::vector<IndexPath> out;
    for (auto& [ip, c] : visible_) out.push_back(ip);
    return out;
}

std::shared_ptr<View> TableView::headerViewForSection(int section) {
    if (!inLayout_) layoutIfNeeded();
    auto it = headers_.find(section);
    return it == headers_.end() ? nullptr : it->second;
}

std::shared_ptr<View> TableView::footerViewForSection(int section) {
    if (!inLayout_) layoutIfNeeded();
    auto it = footers_.find(section);
    return it == footers_.end() ? nullptr : it->second;
}

// Cells go just above the background view, so the background stays behind them and later section
// views and the index sit on top.
size_t TableView::cellInsertionIndex() const { return backgroundView_ ? 1 : 0; }

// The table's inset replaces only the default {0, 15, 0, 0}, so an inset that a cell chose itself
// is kept. The last row of a grouped section gets no inset. The selected state is set from
// selected_ because a reused cell may carry another row's state.
void TableView::configure(TableViewCell& cell, IndexPath ip) {
    bool lined = separatorStyle_ == TableViewCellSeparatorStyle::SingleLine;
    bool lastInGroupedSection = style_ == TableViewStyle::Grouped && ip.row == numberOfRowsInSection(ip.section) - 1;
    cell.separatorView()->setHidden(!lined);
    cell.separatorView()->setBackgroundColor(separatorColor_);
    if (cell.separatorInset() == gfx::EdgeInsets{0, 15, 0, 0} || lastInGroupedSection)
        cell.setSeparatorInset(lastInGroupedSection ? gfx::EdgeInsets{} : separatorInset_);
    cell.setSelected(selected_ == ip);
}

std::shared_ptr<TableViewCell> TableView::makeCell(IndexPath ip) {
    auto ds = dataSource();
    std::shared_ptr<TableViewCell> cell = ds ? ds->cellForRowAtIndexPath(*this, ip) : nullptr;
    // The default cell has no reuse identifier, so recycle drops it instead of pooling it.
    if (!cell) cell = TableViewCell::create();  // a data source that gave no cell gets an empty row
    return cell;
}

void TableView::layoutSubviews() {
    // Guards against re-entry from setFrame or from callbacks made during this pass.
    if (inLayout_) return;
    inLayout_ = true;
    ensureGeometry();
    gfx::Rect visible = bounds();
    double w = visible.width();
    if (backgroundView_) {
        backgroundView_->setFrame(visible);
        sendSubviewToBack(backgroundView_);
    }
    if (tableHeaderView_) tableHeaderView_->setFrame({0, 0, w, tableHeaderView_->frame().height()});
    if (tableFooterView_) tableFooterView_->setFrame({0, footerTop_, w, tableFooterView_->frame().height()});

    // the rows that can be seen
    std::vector<IndexPath> wanted;
    // Example: with bounds y from 50 to 150 and tops [0, 44, 88, 132, 176], upper_bound(50) lands
    // on index 2, so the loop starts at row 1 and adds rows 1, 2 and 3, whose tops are below 150.
    for (size_t s = 0; s < sections_.size(); ++s) {
        auto& sec = sections_[s];
        // Skips empty sections and sections wholly above or below the bounds.
        if (sec.rows() == 0 || sec.rowTops.back() <= visible.minY() || sec.rowTops.front() >= visible.maxY()) continue;
        auto first = std::upper_bound(sec.rowTops.begin(), sec.rowTops.end(), visible.minY());
        // When the bounds start above the first row, upper_bound returns begin, and max clamps the
        // result to row 0.
        int row = std::max(0, int(first - sec.rowTops.begin()) - 1);
        for (; row < sec.rows() && sec.rowTops[size_t(row)] < visible.maxY(); ++row)
            if (sec.rowTops[size_t(row) + 1] > sec.rowTops[size_t(row)]) wanted.push_back({int(s), row});
    }
    std::set<IndexPath> keep(wanted.begin(), wanted.end());
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (keep.count(it->first)) {
            ++it;
            continue;
        }
        recycle(it->second);
        it = visible_.erase(it);
    }
    // The index column is laid out before the cells so that rowWidth can leave room for it.
    layoutIndex(visible);
    double rowWidth = indexView_ ? w - indexView_->frame().width() : w;
    auto d = delegate();
    for (auto& ip : wanted) {
        auto it = visible_.find(ip);
        std::shared_ptr<TableViewCell> cell;
        // A cell already on screen is only repositioned. configure and willDisplayCell run only
        // for newly made cells, so a cell that stays visible keeps its state.
        bool fresh = it == visible_.end();
        if (fresh) {
            cell = makeCell(ip);
            visible_[ip] = cell;
        } else {
            cell = it->second;
        }
        gfx::Rect r = rectForRowAtIndexPath(ip);
        cell->setFrame({r.origin, {rowWidth, r.height()}});
        if (fresh) {
            configure(*cell, ip);
            // A cell the data source hands back while it is still a subview of the table is not
            // inserted twice.
            if (cell->superviewPointer() != this) insertSubview(cell, cellInsertionIndex());
            if (d) d->willDisplayCell(*this, *cell, ip);
        }
    }
    layoutSectionViews(visible);
    if (indexView_) bringSubviewToFront(indexView_);
    inLayout_ = false;
}

// The delegate's view wins. Otherwise a non-empty data source title is shown in a standard header
// or footer view. With neither, nothing is shown, even where the height is non-zero, as in a
// grouped gap.
std::shared_ptr<View> TableView::makeSectionView(int section, bool footer) {
    auto d = delegate();
    std::shared_ptr<View> v;
    if (d) v = footer ? d->viewForFooterInSection(*this, section) : d->viewForHeaderInSection(*this, section);
    if (v) return v;
    auto ds = dataSource();
    std::string title = ds ? (footer ? ds->titleForFooterInSection(*this, section) : ds->titleForHeaderInSection(*this, section)) : "";
    if (title.empty()) return nullptr;
    auto hf = TableViewHeaderFooterView::create(style_ == TableViewStyle::Grouped, footer);
    hf->textLabel()->setText(title);
    return hf;
}

void TableView::layoutSectionViews(const gfx::Rect& visible) {
    double w = visible.width();
    bool sticky = style_ == TableViewStyle::Plain;
    // Plain headers pin to the top edge below the content inset.
    double pinTop = visible.minY() + contentInset().top;
    for (int pass = 0; pass < 2; ++pass) {
        bool footer = pass == 1;
        auto& shown = footer ? footers_ : headers_;
        std::set<int> wantedSections;
        for (size_t s = 0; s < sections_.size(); ++s) {
            auto& sec = sections_[s];
            double h = footer ? sec.footer : sec.header;
            if (h <= 0) continue;
            double y = footer ? sec.rowTops.back() : sec.top;
            // A plain header follows the scroll until the end of its section's rows pushes it up.
            // Example: with top 0, header 22, rows ending at 200 and pinTop 100, y is 100; with
            // pinTop 190, y is 178.
            if (sticky && !footer) y = std::min(std::max(y, pinTop), sec.rowTops.back() - h);
            // A plain footer sticks to the bottom edge, but never rises above its own section's
            // header.
            if (sticky && footer) y = std::max(std::min(y, visible.maxY() - h), sec.top + sec.header);
            gfx::Rect r{0, y, w, h};
            // A view that leaves the bounds is removed below and built again by makeSectionView
            // when it returns.
            if (!r.intersects(visible)) continue;
            wantedSections.insert(int(s));
            auto it = shown.find(int(s));
            std::shared_ptr<View> v = it != shown.end() ? it->second : makeSectionView(int(s), footer);
            // No view to show: the section stays out of shown, so there is nothing to remove
            // later.
            if (!v) continue;
            shown[int(s)] = v;
            v->setFrame(r);
            if (v->superviewPointer() != this) addSubview(v);
        }
        for (auto it = shown.begin(); it != shown.end();) {
            if (wantedSections.count(it->first)) {
                ++it;
                continue;
            }
            it->second->removeFromSuperview();
            it = shown.erase(it);
        }
    }
    // headers stay above the rows
    for (auto& [s, v] : footers_) bringSubviewToFront(v);
    for (auto& [s, v] : headers_) bringSubviewToFront(v);
}

// The titles are requested on every layout; an empty list removes the column. The 16-point column
// sits at the right edge of the bounds, between the top and bottom content insets.
void TableView::layoutIndex(const gfx::Rect& visible) {
    auto ds = dataSource();
    std::vector<std::string> titles = ds ? ds->sectionIndexTitlesForTableView(*this) : std::vector<std::string>{};
    if (titles.empty()) {
        if (indexView_) indexView_->removeFromSuperview();
        indexView_.reset();
        return;
    }
    if (!indexView_) {
        indexView_ = std::make_shared<TableViewIndex>();
        std::weak_ptr<TableView> weak = std::static_pointer_cast<TableView>(shared_from_this());
        // The callback holds only a weak reference, so the index view that the table owns does not
        // keep the table alive.
        indexView_->onSelect = [weak](int index, const std::string&) {
            if (auto self = weak.lock()) self->scrollToSectionIndex(index);
        };
    }
    indexView_->setTitles(titles);
    indexView_->setTextColor(sectionIndexColor);
    double top = contentInset().top;
    indexView_->setFrame({visible.maxX() - 16, visible.minY() + top, 16, visible.height() - top - contentInset().bottom});
    if (indexView_->superviewPointer() != this) addSubview(indexView_);
    bringSubviewToFront(indexView_);
}

void TableView::scrollToSectionIndex(int index) {
    auto ds = dataSource();
    if (!ds) return;
    auto titles = ds->sectionIndexTitlesForTableView(*this);
    if (index < 0 || index >= int(titles.size())) return;
    // The data source maps the tapped title to a section, and out-of-range answers are ignored.
    int section = ds->sectionForSectionIndexTitle(*this, titles[size_t(index)], index);
    if (section < 0 || section >= numberOfSections()) return;
    // Puts the section's top just below the top inset. Example: a section at 300 with inset 20
    // gives offset 280 before clamping to the scroll range.
    gfx::Point o{contentOffset().x, rectForSection(section).minY() - contentInset().top};
    o.y = std::min(o.y, maximumOffset().y);
    o.y = std::max(o.y, minimumOffset().y);
    setContentOffset(o);
}

void TableView::scrollToRowAtIndexPath(IndexPath ip, TableViewScrollPosition position, bool animated) {
    gfx::Rect r = rectForRowAtIndexPath(ip);
    if (r.isEmpty()) return;
    double h = bounds().height();
    double y = contentOffset().y;
    switch (position) {
    case TableViewScrollPosition::Top: y = r.minY() - contentInset().top; break;
    case TableViewScrollPosition::Middle: y = r.midY() - h / 2; break;
    case TableViewScrollPosition::Bottom: y = r.maxY() - h + contentInset().bottom; break;
    // Scrolls only as far as needed to show the whole row. Example: with height 400, offset 0 and
    // no insets, a row spanning 420 to 464 gives offset 64; a row already fully visible leaves the
    // offset unchanged.
    case TableViewScrollPosition::None:
        if (r.minY() < y + contentInset().top) y = r.minY() - contentInset().top;
        else if (r.maxY() > y + h - contentInset().bottom) y = r.maxY() - h + contentInset().bottom;
        break;
    }
    y = std::clamp(y, minimumOffset().y, maximumOffset().y);
    setContentOffset({contentOffset().x, y}, animated);
}

// ---- selection

void TableView::selectRowAtIndexPath(std::optional<IndexPath> ip, bool, TableViewScrollPosition position) {
    // An invalid path leaves the current selection untouched, while nullopt clears it. Only cells
    // on screen are updated here; other rows get their state from configure.
    if (ip && !isValid(*ip)) return;
    if (selected_ && selected_ != ip)
        if (auto it = visible_.find(*selected_); it != visible_.end()) it->second->setSelected(false);
    selected_ = ip;
    if (!ip) return;
    if (auto it = visible_.find(*ip); it != visible_.end()) it->second->setSelected(true);
    if (position != TableViewScrollPosition::None) scrollToRowAtIndexPath(*ip, position, false);
}

void TableView::deselectRowAtIndexPath(IndexPath ip, bool) {
    // Only the current selection can be deselected; any other path is ignored.
    if (selected_ != ip) return;
    selected_.reset();
    if (auto it = visible_.find(ip); it != visible_.end()) it->second->setSelected(false);
}

bool TableView::handleTap(gfx::Point p) {
    // Holds the table alive while delegate callbacks run, because they may release it.
    auto keep = shared_from_this();
    if (swiped_) {
        // While a delete button is open, a tap only closes it, and the tap is consumed.
        hideDeleteConfirmation();
        return true;
    }
    auto ip = indexPathForRowAtPoint(p);
    // false is returned only when no row is hit or selection is off; every other path consumes the
    // tap, including a delegate veto.
    if (!ip || !allowsSelection_) return false;
    auto d = delegate();
    if (d && !d->shouldHighlightRowAtIndexPath(*this, *ip)) return true;
    std::optional<IndexPath> target = *ip;
    if (d) target = d->willSelectRowAtIndexPath(*this, *ip);
    if (!target || !isValid(*target)) return true;
    auto previous = selected_;
    if (previous && previous != target) {
        deselectRowAtIndexPath(*previous, false);
        // The delegate is fetched again after each callback, because an earlier callback may have
        // dropped it.
        if ((d = delegate())) d->didDeselectRowAtIndexPath(*this, *previous);
    }
    selectRowAtIndexPath(target, false, TableViewScrollPosition::None);
    if ((d = delegate())) d->didSelectRowAtIndexPath(*this, *target);
    return true;
}

// ---- swipe to delete

bool TableView::swipeToDelete(IndexPath ip) {
    auto ds = dataSource();
    // A swipe needs the data source to allow editing and the delegate's style to be Delete. With
    // no delegate, editable rows qualify.
    if (!ds || !isValid(ip) || !ds->canEditRowAtIndexPath(*this, ip)) return false;
    auto d = delegate();
    if (d && d->editingStyleForRowAtIndexPath(*this, ip) != TableViewCellEditingStyle::Delete) return false;
    hideDeleteConfirmation();
    auto cell = cellForRowAtIndexPath(ip);
    if (!cell) {
        // An off-screen row is scrolled into view with minimal movement, and cellForRowAtIndexPath
        // then lays it out.
        scrollToRowAtIndexPath(ip, TableViewScrollPosition::None, false);
        cell = cellForRowAtIndexPath(ip);
    }
    if (!cell) return false;
    // Without a delegate, the title is the same fixed text the base delegate returns.
    std::string title = d ? d->titleForDeleteConfirmationButtonForRowAtIndexPath(*this, ip) : "删除";
    swiped_ = ip;
    cell->showDeleteConfirmation(title);
    std::weak_ptr<TableView> weak = std::static_pointer_cast<TableView>(shared_from_this());
    cell->onDelete = [weak, ip] {
        if (auto self = weak.lock()) self->commitDelete(ip);
    };
    // Lays the cell out now so the delete button is placed at once.
    cell->layoutIfNeeded();
    return true;
}

void TableView::hideDeleteConfirmation() {
    if (!swiped_) return;
    // Only a cell on screen needs hiding, because recycle already hid the button of any cell that
    // scrolled out.
    if (auto it = visible_.find(*swiped_); it != visible_.end()) it->second->hideDeleteConfirmation();
    swiped_.reset();
}

void TableView::commitDelete(IndexPath ip) {
    auto keep = shared_from_this();
    // The button is hidden and swiped_ cleared before the data source runs, since the data source
    // is expected to reload or delete rows itself.
    hideDeleteConfirmation();
    if (auto ds = dataSource()) ds->commitEditingStyle(*this, TableViewCellEditingStyle::Delete, ip);
}

// ---- reuse

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    auto it = pool_.find(identifier);
    if (it == pool_.end() || it->second.empty()) return nullptr;
    // Takes the most recently pooled cell and resets it before handing it out. An empty or unknown
    // pool gives null.
    auto cell = it->second.back();
    it->second.pop_back();
    cell->prepareForReuse();
    return cell;
}

void TableView::registerCellClass(const std::string& identifier, std::function<std::shared_ptr<TableViewCell>()> make) {
    // A second registration under the same identifier replaces the factory.
    registered_[identifier] = std::move(make);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier, IndexPath) {
    if (auto cell = dequeueReusableCellWithIdentifier(identifier)) return cell;
    auto it = registered_.find(identifier);
    if (it != registered_.end() && it->second)
        if (auto cell = it->second()) return cell;
    // Lookup order is the pool, then the registered factory (a null result falls through), then a
    // default cell carrying the identifier, so that cell can be pooled later.
    return TableViewCell::create(TableViewCellStyle::Default, identifier);
}

size_t TableView::reusableCellCount(const std::string& identifier) const {
    auto it = pool_.find(identifier);
    return it == pool_.end() ? 0 : it->second.size();
}

// ---- drawing: the empty rows of a plain table without a footer view still show their lines

void TableView::draw(gfx::DrawingContext& context, const gfx::Rect& rect) {
    if (style_ != TableViewStyle::Plain || tableFooterView_ || separatorStyle_ == TableViewCellSeparatorStyle::None)
        return;
    ensureGeometry();
    // A zero or negative row height would never advance y, so nothing is drawn.
    if (rowHeight_ < 1) return;
    context.save();
    context.setFillColor(separatorColor_);
    // Lines come every rowHeight_ below the end of the content, each 0.5 tall just above its y.
    // Example: with footerTop_ 88 and height 44, lines sit at 131.5, 175.5 and so on, and those
    // above rect are skipped.
    for (double y = footerTop_ + rowHeight_; y - 0.5 < rect.maxY(); y += rowHeight_) {
        if (y < rect.minY()) continue;
        context.fillRect({separatorInset_.left, y - 0.5, rect.width() - separatorInset_.left - separatorInset_.right, 0.5});
    }
    context.restore();
}

}  // namespace ui
