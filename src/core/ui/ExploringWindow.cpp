/*
 * Fills one text table from a view of the profile and keeps the filter switch, the count text and
 * the sort direction that go with it. A listing empties the model, works out the saved filter,
 * runs the view's fill and hands the rows over, whole or as a first block with callbacks for the
 * rest. Appending a record and computing column widths both rely on the view the last listing
 * recorded, so a listing has to come first.
 */
#include "core/ui/ExploringWindow.h"

#include <QScopeGuard>

namespace tarvik::core::inline ui {

ExploringController::ExploringController(ExplorerProfile profile) : profile_(std::move(profile)) {
    model_.setSortRule(TextTableModel::SortRule::Text);
}

const ExplorerView *ExploringController::view(const QString &name) const {
    for (const ExplorerView &v : profile_.views)
        if (v.name == name)
            return &v;
    return nullptr;
}

QString ExploringController::caption(const QString &panelText) {
    return QStringLiteral("Exploring - ") + panelText + QStringLiteral(" . . .");
}

void ExploringController::clearRows() {
    model_.clearRows(model_.columnCount());
}

namespace {

void applyColumns(TextTableModel &model, const ExplorerView &v) {
    QStringList captions;
    for (size_t c = 0; c < v.columns.size(); ++c) {
        captions << v.columns[c].caption;
        model.setColumnAlignment(int(c), v.columns[c].alignment);
    }
    model.setCaptions(captions);
}

} // namespace

bool ExploringController::list(const QString &viewName, ExplorerFill fill) {
    // Kept apart from the live switch, so a row appended later is filtered as this listing was,
    // even if the switch has been turned since.
    listedFiltered_ = filterOn_;
    const ExplorerView *v = view(viewName);
    // Emptied before anything can fail: an unknown view or a throwing fill then leaves no old rows
    // and no old count text behind.
    model_.clearRows(0);
    model_.setCaptions({});
    countText_.clear();
    if (!v || !v->fill)
        return false;
    const int columns = int(v->columns.size());
    model_.clearRows(columns);
    applyColumns(model_, *v);
    fill.onlyKey.reset();
    fill.filter = filterOn_ && !v->criteriaList.isEmpty()
                      ? SearchCriteria(v->criteriaList, fill.extCustomer).savedFilter(fill.db)
                      : SearchFilter{};
    const bool inBlocks = bool(v->count);
    ExplorerRows rows;
    ExplorerFill first = fill;
    if (inBlocks)
        first.limit = TextTableModel::FirstBlock;
    v->fill(first, rows);
    if (inBlocks && rows.more) {
        // Holds its own copies of the request and the fill, so later blocks are read with the
        // filter of this listing. With skip 200 and limit 100 the fill is asked for at most 100
        // rows after the first 200.
        const auto read = [fill, read = v->fill](int skip, int limit, std::vector<QString> &cells,
                                                 std::vector<quint32> &colours) {
            ExplorerFill block = fill;
            block.skip = skip;
            block.limit = limit;
            ExplorerRows more{std::move(cells), std::move(colours)};
            // The stores come back whatever happens: the model drops what a failed read added.
            const auto giveBack = qScopeGuard([&] {
                cells = std::move(more.cells);
                colours = std::move(more.colours);
            });
            read(block, more);
            return more.more;
        };
        model_.setFirstRows(
            columns, {std::move(rows.cells), std::move(rows.colours), true}, read,
            [fill, count = v->count] { return count(fill); },
            [this, viewName](const QString &message) {
                if (readFailed_)
                    readFailed_(viewName, message);
            });
    } else {
        model_.setRows(columns, std::move(rows.cells), std::move(rows.colours));
    }
    countText_ = filterOn_ ? QStringLiteral("(%1 Records Found)").arg(model_.totalRows())
                           : QStringLiteral("(All Records)");
    listed_ = viewName;
    return true;
}

bool ExploringController::appendRecord(const QString &viewName, qint64 key, ExplorerFill fill,
                                       quint32 colour) {
    if (listed_ != viewName)
        return false;
    const ExplorerView *v = view(viewName);
    if (!v || !v->fill)
        return false;
    fill.onlyKey = key;
    // A record that the listing's filter leaves out gives no cells, and the size check below then
    // refuses the append.
    fill.filter = listedFiltered_ && !v->criteriaList.isEmpty()
                      ? SearchCriteria(v->criteriaList, fill.extCustomer).savedFilter(fill.db)
                      : SearchFilter{};
    ExplorerRows rows;
    v->fill(fill, rows);
    const int columns = int(v->columns.size());
    if (columns == 0 || rows.cells.size() < size_t(columns))
        return false;
    QStringList cells;
    for (int c = 0; c < columns; ++c)
        cells << rows.cells[size_t(c)];
    if (model_.hasMoreRows()) {
        // Reading to the end may bring in the saved record itself, so its row is looked for by key
        // and removed before the new one is appended.
        model_.fetchThrough(-1);
        const QString keyText = cells.value(profile_.keyColumn);
        for (int r = model_.rowCount() - 1; r >= 0; --r)
            if (model_.cell(r, profile_.keyColumn) == keyText) {
                model_.removeRows(r, 1);
                break;
            }
    }
    model_.appendRow(cells, colour != 0 ? QColor::fromRgb(colour) : QColor());
    if (listedFiltered_)
        countText_ = QStringLiteral("(%1 Records Found)").arg(model_.rowCount());
    return true;
}

Qt::SortOrder ExploringController::headerClicked(int column) {
    // The direction is taken before the flip: starting from true, three clicks sort descending,
    // ascending, descending, whichever columns are clicked.
    const Qt::SortOrder order = descendingNext_ ? Qt::DescendingOrder : Qt::AscendingOrder;
    descendingNext_ = !descendingNext_;
    model_.sort(column, order);
    return order;
}

QString ExploringController::keyOf(int row) const {
    return model_.cell(row, profile_.keyColumn);
}

std::vector<int> ExploringController::columnWidths(int windowWidth) const {
    std::vector<int> out;
    if (const ExplorerView *v = view(listed_))
        for (const ExplorerColumn &c : v->columns) {
            // For a window 900 wide, a share of 20 with 150 twips gives 180 + 10 = 190 pixels, a
            // share of 0.05 is cut to 0 and raised to 1, and a column with neither stays at 0.
            const bool shown = c.share > 0 || c.twips > 0;
            // 15 twips a pixel; a shown column keeps at least one pixel on a narrow window.
            out.push_back(shown ? qMax(1, int(windowWidth * c.share / 100.0) + c.twips / 15) : 0);
        }
    return out;
}

// The least sizes divide as integers: 7215 twips give 481 pixels and 5000 give 333, the fraction
// dropped.
QSize ExploringController::clamped(QSize size) const {
    // 15 twips a pixel, as the forms are laid out.
    return {qMax(size.width(), profile_.minWidthTwips / 15),
            qMax(size.height(), profile_.minHeightTwips / 15)};
}

} // namespace tarvik::core::inline ui
