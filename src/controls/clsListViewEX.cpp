/*
 * Builds and drives a table view with its own model inside a host widget and passes the view's
 * input signals on as its own. Settings such as grid, selection mode and check boxes are stored in
 * fields and applied both when set and at Create, so they may come before or after the list
 * exists. Create replaces any earlier view, and destroyList detaches it from the host first. Row
 * queries call settle so that pending bulk changes reach the view. Column fitting records the last
 * column's width so that resize events can keep it reaching the right edge.
 */
#include "controls/clsListViewEX.h"

#include "basics/Cp932.h"
#include "controls/clsListViewEXModel.h"
#include "controls/clsListViewEXSort.h"
#include "controls/clsListViewEXView.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMetaMethod>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <array>

namespace {

// Tries each font family in order, with a typewriter hint for the fallback, at a fixed 12 pixels.
QFont listFont() {
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
                      QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("Noto Sans CJK JP"),
                      QStringLiteral("IPAGothic"), QStringLiteral("VL Gothic"), QStringLiteral("TakaoGothic")});
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(12);
    return font;
}

// Per-character advances, so that the widest cell of a long list is found
// without measuring every cell.
class AdvanceEstimate {
public:
    // Control characters below 32 count as zero width; every other non-ASCII character counts as
    // one of two sample advances, chosen by cp932CharWidth.
    explicit AdvanceEstimate(const QFontMetrics& metrics) {
        for (int ch = 0; ch < 128; ++ch) ascii_[ch] = ch < 32 ? 0 : metrics.horizontalAdvance(QChar(ch));
        narrow_ = metrics.horizontalAdvance(QChar(0xFF71));
        wide_ = metrics.horizontalAdvance(QChar(0x3042));
    }
    // Low surrogates add nothing, so a surrogate pair is counted once, through its high half.
    int of(const QString& text) const {
        int width = 0;
        for (const QChar ch : text) {
            const char16_t code = ch.unicode();
            if (code < 128)
                width += ascii_[code];
            else if (ch.isLowSurrogate())
                continue;
            else
                width += cp932CharWidth(code) == 1 ? narrow_ : wide_;
        }
        return width;
    }

private:
    std::array<int, 128> ascii_{};
    int narrow_ = 0;
    int wide_ = 0;
};

// Estimates every text, keeps the 8 largest estimates with partial_sort and measures only those
// exactly; with 1000 rows this makes 8 horizontalAdvance calls instead of 1000.
int widestText(const QVector<QString>& texts, const QFontMetrics& metrics) {
    if (texts.isEmpty()) return 0;
    const AdvanceEstimate estimate(metrics);
    QVector<std::pair<int, int>> widths;  // estimate, row
    widths.reserve(texts.size());
    for (int row = 0; row < texts.size(); ++row) widths.append({estimate.of(texts[row]), row});
    constexpr int kMeasured = 8;
    // With 8 or fewer texts, all of them are measured.
    const auto cut = widths.size() > kMeasured ? widths.begin() + kMeasured : widths.end();
    std::partial_sort(widths.begin(), cut, widths.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
    int widest = 0;
    for (auto it = widths.begin(); it != cut; ++it)
        widest = std::max(widest, metrics.horizontalAdvance(texts[it->second]));
    return widest;
}

// Extra pixels added to measured widths: for cell text, for header text, and for the check box in
// column 0.
constexpr int kCellPadding = 12;
constexpr int kHeaderPadding = 16;
constexpr int kCheckPadding = 20;

}  // namespace

clsListViewEX::clsListViewEX(QObject* parent) : QObject(parent) {}

clsListViewEX::~clsListViewEX() { destroyList(); }

// Setting the same host again keeps the existing list; a different host first deletes the old
// list.
void clsListViewEX::TargetPictureBox(QWidget* host) {
    if (host_ == host) return;
    destroyList();
    host_ = host;
}

// Removes the event filter and the focus proxy from the host, the proxy only if it still points at
// this view, then deletes the view, and the model goes with it as its child.
void clsListViewEX::destroyList() {
    if (host_) {
        host_->removeEventFilter(this);
        if (view_ && host_->focusProxy() == view_) host_->setFocusProxy(nullptr);
    }
    delete view_.data();
}

bool clsListViewEX::Create() {
    if (!host_) return false;
    destroyList();
    auto* view = new clsListViewEXView(host_);
    // The model is parented to the view, so deleting the view also deletes the model and nulls
    // model_.
    auto* model = new clsListViewEXModel(view);
    view->setModel(model);
    view_ = view;
    model_ = model;

    view->setFont(listFont());
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // The minimum of 1 keeps a larger header minimum from overriding the font-based row height of
    // line height plus 4.
    view->verticalHeader()->setMinimumSectionSize(1);
    view->verticalHeader()->setDefaultSectionSize(QFontMetrics(view->font()).height() + 4);

    connect(view, &clsListViewEXView::click, this, &clsListViewEX::Click);
    connect(view, &clsListViewEXView::rightClick, this, &clsListViewEX::RightClick);
    connect(view, &clsListViewEXView::dbClick, this, &clsListViewEX::DBClick);
    connect(view, &clsListViewEXView::returnKey, this, &clsListViewEX::ReturnKey);
    connect(view, &clsListViewEXView::focusIn, this, &clsListViewEX::SetFocus);
    connect(view, &clsListViewEXView::focusOut, this, &clsListViewEX::KillFocus);
    connect(view, &clsListViewEXView::mouseDown, this, &clsListViewEX::MouseDown);
    connect(view, &clsListViewEXView::mouseMove, this, &clsListViewEX::MouseMove);
    connect(view, &clsListViewEXView::mouseUp, this, &clsListViewEX::MouseUp);
    connect(view, &clsListViewEXView::keyDown, this, &clsListViewEX::KeyDown);
    connect(view, &clsListViewEXView::keyPress, this, &clsListViewEX::KeyPress);
    connect(view, &clsListViewEXView::keyUp, this, &clsListViewEX::KeyUp);
    connect(view, &clsListViewEXView::notifyKeyDown, this, &clsListViewEX::NotifyKeyDown);
    connect(view, &clsListViewEXView::infoTip, this, &clsListViewEX::NotifyInfoTip);
    // The flag is checked at click time, so a later NoSortHeader change applies without
    // reconnecting.
    connect(view->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (!noSortHeader_) emit ColumnClick(section);
    });

    // Runs after view_ and model_ are set, since applyStyles returns early without a view.
    applyStyles();
    host_->setFocusProxy(view);
    host_->installEventFilter(this);
    // The viewport gets its real width only once the list is laid out on screen.
    view->viewport()->installEventFilter(this);
    view->setGeometry(host_->contentsRect());
    view->show();
    return true;
}

// Both host and viewport resizes arrive here. Only a host resize moves the view, while either one
// re-extends the last column. The event is always passed on.
bool clsListViewEX::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && view_) {
        if (watched == host_) view_->setGeometry(host_->contentsRect());
        if (watched == host_ || watched == view_->viewport()) extendLastColumn();
    }
    return QObject::eventFilter(watched, event);
}

// Copies the stored grid, selection, header, check-box and palette settings to a newly created
// view. When redraw was suspended before Create, painting and bulk mode are suspended again on the
// new view.
void clsListViewEX::applyStyles() {
    if (!view_) return;
    view_->setShowGrid(glidLine_);
    view_->setSelectionMode(singleSel_ ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
    view_->horizontalHeader()->setSectionsClickable(!noSortHeader_);
    model_->setCheckable(checkBox_);
    applySelectionPalette();
    if (redrawSuspended_) {
        view_->setUpdatesEnabled(false);
        model_->setBulk(true);
    }
}

// Inactive colours come either from the inactive base and text, so the selection looks unselected
// once the list loses focus, or from the active highlight, so it looks the same with and without
// focus.
void clsListViewEX::applySelectionPalette() {
    QPalette palette = view_->palette();
    if (!showSelAlways_) {
        // Without the style, the selection disappears while the list has no focus.
        palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Inactive, QPalette::Base));
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         palette.color(QPalette::Inactive, QPalette::Text));
    } else {
        palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         palette.color(QPalette::Active, QPalette::HighlightedText));
    }
    view_->setPalette(palette);
}

void clsListViewEX::settle() const {
    if (model_) model_->flush();
}

int clsListViewEX::ColumnHeaderCount() const { return model_ ? model_->columns() : -1; }

// Key and the icons are ignored; ItemAdd carries the row that insertRow returned, not the Index
// that was asked for.
int clsListViewEX::ListItemsAdd(int Index, const QString& /*Key*/, const QString& Text, int /*SmallIcon*/,
                                int /*Icon*/) {
    if (!model_) return -1;
    const int row = model_->insertRow(Index, Text);
    emit ItemAdd(row);
    return row;
}

void clsListViewEX::ListItemsAddSubItem(int Index, int SubIndex, const QString& Text) {
    ListView_SetItemText(Index, SubIndex, Text);
}

// DeleteItem is emitted before the row goes, so receivers can still read its text and tag.
void clsListViewEX::ListItemsRemove(int row) {
    if (!model_ || row < 0 || row >= model_->rows()) return;
    emit DeleteItem(row);
    // Qt would hand the selection on to a neighbouring row; a deleted row takes its selection with it.
    if (view_->currentIndex().row() == row)
        view_->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    model_->removeRowAt(row);
}

void clsListViewEX::ListItemsClear() {
    if (!model_) return;
    // The DeleteItem loop runs only when a receiver is connected, which saves a pass over large
    // lists; rows are announced from last to first.
    if (isSignalConnected(QMetaMethod::fromSignal(&clsListViewEX::DeleteItem))) {
        for (int row = model_->rows() - 1; row >= 0; --row) emit DeleteItem(row);
    }
    model_->clearRows();
}

int clsListViewEX::ListItemsCount() const { return model_ ? model_->rows() : 0; }

// Takes the smallest top row over all selection ranges instead of the first range's top.
int clsListViewEX::ListItemsSelectIndex() const {
    if (!model_ || model_->rows() == 0) return -1;
    settle();
    int first = -1;
    for (const QItemSelectionRange& range : view_->selectionModel()->selection()) {
        if (first < 0 || range.top() < first) first = range.top();
    }
    return first;
}

QString clsListViewEX::ListItemsText(int row, int SubIndex) const {
    return model_ ? model_->text(row, SubIndex) : QString();
}

QVariant clsListViewEX::ListItemsTag(int row) const { return model_ ? model_->tag(row) : QVariant(); }

void clsListViewEX::ListItemsSetTag(int row, const QVariant& value) {
    if (model_) model_->setTag(row, value);
}

// Each column gets the larger of its header text plus 16 and its widest cell plus 12, with 20 more
// in column 0 when check boxes are on. For example, a 40-pixel header gives 56 and a 90-pixel
// widest cell gives 102, so the column is 102. If that is the last column, the columns before it
// use 300 and the viewport is 500 wide, it is stretched to max(102, 200) = 200 while
// lastColumnFit_ keeps 102.
void clsListViewEX::ListView_AutoHeaderSize() {
    if (!model_) return;
    settle();
    QHeaderView* header = view_->horizontalHeader();
    const QFontMetrics cellMetrics(view_->font());
    const QFontMetrics headerMetrics(header->font());
    const int count = model_->columns();
    int used = 0;
    for (int col = 0; col < count; ++col) {
        int width = headerMetrics.horizontalAdvance(model_->column(col).text) + kHeaderPadding;
        int cells = widestText(model_->columnTexts(col), cellMetrics) + kCellPadding;
        if (col == 0 && checkBox_) cells += kCheckPadding;
        width = std::max(width, cells);
        if (col == count - 1) {
            // The fitted width is kept before stretching so that a narrower viewport can later
            // fall back to it.
            lastColumnFit_ = width;
            width = std::max(width, view_->viewport()->width() - used);
        }
        view_->setColumnWidth(col, width);
        used += width;
    }
}

// Recomputes the space left beside the other columns and never narrows the last column below its
// fitted width. Before any fit, or after ColumnHeaderClear, nothing changes.
void clsListViewEX::extendLastColumn() {
    if (!model_ || lastColumnFit_ < 0 || model_->columns() == 0) return;
    const int last = model_->columns() - 1;
    int used = 0;
    for (int col = 0; col < last; ++col) used += view_->columnWidth(col);
    view_->setColumnWidth(last, std::max(lastColumnFit_, view_->viewport()->width() - used));
}

void clsListViewEX::ListView_SortItem(int ColumnIndex, int SortKey, int SortType) {
    if (!model_ || ColumnIndex < 0) return;
    // F_LvSortOrder computes a row order from that column's texts alone, and the model then
    // applies it.
    model_->reorder(F_LvSortOrder(model_->columnTexts(ColumnIndex), SortKey, SortType));
}

void clsListViewEX::ListView_SetItemText(int row, int ColumnIndex, const QString& text) {
    if (model_) model_->setText(row, ColumnIndex, text);
}

void clsListViewEX::LV_SetFocus() {
    if (view_) view_->setFocus(Qt::OtherFocusReason);
}

void clsListViewEX::LV_SetIndex(int row) {
    if (!model_ || row < 0 || row >= model_->rows()) return;
    settle();
    const QModelIndex index = model_->index(row, 0);
    if (!index.isValid()) return;
    // Selects the whole row; in single-selection mode the old selection is cleared, otherwise the
    // row is added to it.
    const auto command =
        QItemSelectionModel::Rows | (singleSel_ ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Select);
    view_->selectionModel()->setCurrentIndex(index, command);
    view_->viewport()->update();
}

int clsListViewEX::ItemTopIndex() const {
    if (!view_) return -1;
    settle();
    // rowAt(0) gives -1 for an empty list, and this raises it to 0.
    return std::max(0, view_->rowAt(0));
}

int clsListViewEX::ColumnHeaderAdd(int Index, const QString& /*Key*/, int Width, const QString& Text, int TextAlign,
                                   int /*Icon*/) {
    if (!model_) return -1;
    // The width goes to the column index that the model returned, which may differ from Index.
    const int col = model_->insertColumn(Index, Text, TextAlign);
    view_->setColumnWidth(col, Width);
    return col;
}

void clsListViewEX::ColumnHeaderClear() {
    if (model_) model_->clearColumns();
    // Resetting the fit stops extendLastColumn from widening a column of the next header set
    // before that set is fitted.
    lastColumnFit_ = -1;
}

void clsListViewEX::LV_Scroll() {
    const int selected = ListItemsSelectIndex();
    // Returns early when nothing is selected or the selected row is already at the top; without a
    // model ListItemsSelectIndex gives -1, so the view is not touched then.
    if (selected < 0 || selected == ItemTopIndex()) return;
    view_->scrollTo(model_->index(selected, 0), QAbstractItemView::PositionAtTop);
}

void clsListViewEX::GlidLine(bool value) {
    glidLine_ = value;
    if (view_) view_->setShowGrid(value);
}

void clsListViewEX::FullRowSelect(bool value) { fullRowSelect_ = value; }

void clsListViewEX::SingleSel(bool value) {
    singleSel_ = value;
    if (view_)
        view_->setSelectionMode(value ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
}

void clsListViewEX::ShowSelAlways(bool value) {
    showSelAlways_ = value;
    if (view_) applySelectionPalette();
}

void clsListViewEX::NoSortHeader(bool value) {
    noSortHeader_ = value;
    if (view_) view_->horizontalHeader()->setSectionsClickable(!value);
}

void clsListViewEX::CheckBox(bool value) {
    checkBox_ = value;
    if (model_) model_->setCheckable(value);
}

// The flag is kept so that Create can suspend redraw again on a new view. On resume, bulk mode
// ends before painting is re-enabled and the viewport repainted; on suspend, painting stops first.
void clsListViewEX::AutoRedraw(bool value) {
    redrawSuspended_ = !value;
    if (!view_) return;
    if (value) {
        model_->setBulk(false);
        view_->setUpdatesEnabled(true);
        view_->viewport()->update();
    } else {
        view_->setUpdatesEnabled(false);
        model_->setBulk(true);
    }
}

clsListViewEXView* clsListViewEX::view() const { return view_; }
