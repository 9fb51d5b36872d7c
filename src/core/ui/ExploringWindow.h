#pragma once

#include "core/ui/SearchCriteria.h"
#include "core/ui/TextTableModel.h"
#include "platform/Db.h"

#include <QDate>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace tarvik::core::inline ui {

// The "Exploring - " list windows (accounts, products and orders, travel, administration): what
// they share, without widgets. A window is configured by an ExplorerProfile (its views with their
// columns and statements, toolbar, mirrored status panel, hooks) and keeps one
// ExploringController, which lists a view into its TextTableModel, keeps the filter switch mFlag,
// the count text and the one sort toggle of the column headings:
//
//   ExploringController c(accountExplorerProfile());
//   c.list(QStringLiteral("Customer"), {db, yearEnd, yearId, extCustomer});
//   label->setText(c.countText());               // "(12 Records Found)" or "(All Records)"
//   c.toggleFilter(); c.list(...);                // the refresh button
//
// A view's statement takes the saved filter of its list (SearchCriteria) as a bound condition;
// a failing statement leaves the list empty and is reported to the caller by the thrown error.
// A view that can count its rows (ExplorerView::count) is read as it shows, in the model's
// blocks: its fill is asked for rows after `skip`, at most `limit` of them.

// One column: its heading, its share of the window's width in hundredths (0 hidden, as the key
// columns are, unless a fixed part is given), its alignment, and a fixed part in twips added to
// the share.
struct ExplorerColumn {
    QString caption;
    double share = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
    int twips = 0;
};

// What a view's statement is run with.
struct ExplorerFill {
    platform::Db db;
    QDate yearEnd;
    QString yearId;
    bool extCustomer = false;
    SearchFilter filter;           // empty: no filter
    std::optional<qint64> onlyKey; // one account just saved, for appending its row
    int skip = 0;                  // the rows stepped over (a view read in blocks)
    int limit = -1;                // at most this many rows; -1 all the rest
};

// The rows a view gives: texts row by row (one per column) and a colour per row (0 for the
// default, else 0xRRGGBB with the top byte 0xFF).
struct ExplorerRows {
    std::vector<QString> cells;
    std::vector<quint32> colours;
    bool more = false; // a row lies beyond the limit
};

struct ExplorerView {
    QString name;
    int image = 0; // the row icon in the window's image list
    std::vector<ExplorerColumn> columns;
    QString criteriaList; // the list of its saved filter; "" for a view without one
    std::function<void(const ExplorerFill &, ExplorerRows &)> fill;
    // The number of rows the fill gives; a view that has it honours skip and limit, in a total
    // order, and is read in blocks.
    std::function<int(const ExplorerFill &)> count;
};

// A toolbar button: its key and caption, and the keys and captions of its drop-down entries.
struct ExplorerButton {
    QString key;
    QString caption;
    QStringList menuKeys;
    QStringList menuCaptions;
};

struct ExplorerProfile {
    QString formName;
    // 4 AccountKindPanel, 6 ItemKindPanel, 0 none (the caption names the view).
    int mirroredPanel = 4;
    bool systemConnection = false; // the views read voConSystem instead of voConData
    QStringList comboViews;        // the view box's items
    std::vector<int> comboImages;
    std::vector<ExplorerView> views;
    int keyColumn = 5; // the column holding the row's key
    std::vector<ExplorerButton> toolbar;
    // The buttons a view shows (all when the function is empty).
    std::function<bool(const QString &view, const QString &buttonKey)> buttonShown;
    // The name of the pop-up menu a right click shows for the mirrored panel's text ("" none).
    std::function<QString(const QString &panelText)> popupMenu;
    int minWidthTwips = 7215;
    int minHeightTwips = 5000;
};

class ExploringController {
public:
    explicit ExploringController(ExplorerProfile profile);

    const ExplorerProfile &profile() const { return profile_; }
    TextTableModel &model() { return model_; }
    const TextTableModel &model() const { return model_; }
    const ExplorerView *view(const QString &name) const;

    // mFlag: the saved filter applies while it is on.
    bool filterOn() const { return filterOn_; }
    void setFilterOn(bool on) { filterOn_ = on; }
    void toggleFilter() { filterOn_ = !filterOn_; }

    // Empties the list and lists the view; false (list empty, no columns) for a view the profile
    // does not know. Throws a DbError when the statement fails, with the list left empty. A read
    // of a later block that fails is told to `readFailed` (the list stops where it is).
    bool list(const QString &viewName, ExplorerFill fill);
    void setReadFailed(std::function<void(const QString &view, const QString &message)> told) {
        readFailed_ = std::move(told);
    }
    // The row of one key appended at the end in `colour`, when the list shows `viewName`; the
    // filter applies when the last listing was filtered. False when nothing was appended. A list
    // still read in blocks is read to its end first, and the key's row found there moves to the
    // end, so it is listed once.
    bool appendRecord(const QString &viewName, qint64 key, ExplorerFill fill, quint32 colour);
    QString listedView() const { return listed_; }
    // "(n Records Found)" while the filter is on, else "(All Records)"; "" before any listing.
    QString countText() const { return countText_; }
    void clearRows();

    // A heading click: the list sorted as text by the column, descending first and then
    // alternating, one toggle for all columns. Gives the order used.
    Qt::SortOrder headerClicked(int column);
    // The one direction toggle: descending for the next heading sort (or ordered listing).
    bool descendingNext() const { return descendingNext_; }
    void setDescendingNext(bool descending) { descendingNext_ = descending; }
    // The key of a row (its key column), "" for no row.
    QString keyOf(int row) const;

    static QString caption(const QString &panelText);
    // Column widths in pixels for a window width (shares of the listed view).
    std::vector<int> columnWidths(int windowWidth) const;
    // A window size held at the profile's least width and height (twips converted to pixels).
    QSize clamped(QSize size) const;

private:
    ExplorerProfile profile_;
    TextTableModel model_;
    std::function<void(const QString &view, const QString &message)> readFailed_;
    QString listed_;
    QString countText_;
    bool filterOn_ = true;
    bool listedFiltered_ = true;
    bool descendingNext_ = true;
};

} // namespace tarvik::core::inline ui
