/*
 * Builds and drives the window that the pick-list dialogs share: a grid over model_, a status
 * line, three buttons and four hidden boxes holding the state of one use. A fill passes through
 * prepareFill, which empties the model, lays the headings and places the window; the model may
 * then hold only part of the list and read more as the user scrolls, types or pages. Clicks and
 * keys end in the hooks that each dialog supplies. Grid lines count from 1 and model rows from 0,
 * so crossing between them adds or subtracts one.
 */
#include "lookup/PickListDialog.h"

#include "core/session/ProgramTitle.h"
#include "core/ui/WindowUtilities.h"
#include "platform/Errors.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <algorithm>

namespace tarvik::lookup {

PickListDialog::PickListDialog(const QString &name, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(name);
    setWindowTitle(QStringLiteral("Select From...."));

    GridSubList =
        core::namedChildAt<QTableView>(this, QStringLiteral("GridSubList"), 120, 120, 5295, 2175);
    GridSubList->setModel(&model_);
    GridSubList->setSelectionMode(QAbstractItemView::NoSelection);
    GridSubList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridSubList->verticalHeader()->hide();
    GridSubList->verticalHeader()->setDefaultSectionSize(18);
    GridSubList->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    GridSubList->horizontalHeader()->setSectionsClickable(true);
    GridSubList->horizontalHeader()->setHighlightSections(false);
    // "False" makes the next heading click sort ascending; headingClicked reads and rewrites it.
    GridSubList->setProperty("Tag", QStringLiteral("False"));
    connect(GridSubList->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &PickListDialog::headingClicked);
    // Connected after setModel, because that call gives the view a new selection model and a
    // connection to an earlier one would miss the changes.
    connect(GridSubList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { model_.setHighlightRow(current.row()); });
    connect(GridSubList, &QTableView::clicked, this,
            [this](const QModelIndex &i) { lineClicked(i.row() + 1); });
    connect(GridSubList, &QTableView::doubleClicked, this,
            [this](const QModelIndex &i) { lineDoubleClicked(i.row() + 1); });
    // A list read by its keys holds a window of its lines: lines read in above the top, or let go
    // at the top, leave the lines shown where they were.
    GridSubList->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // Scrolling per item makes the bar's value a count of lines: with 200 lines read in above,
    // value 0 becomes 200 and the same line stays on top. The layout runs first so that the bar's
    // range already covers the new lines; otherwise setValue would be cut to the old range.
    const auto shiftShown = [this](int lines) {
        GridSubList->doItemsLayout();
        QScrollBar *bar = GridSubList->verticalScrollBar();
        bar->setValue(bar->value() + lines);
        model_.setHighlightRow(GridSubList->currentIndex().row());
    };
    connect(&model_, &core::TextTableModel::rowsPrepended, this, shiftShown);
    // Lines read afresh or sorted: what was found before by typing is looked for again.
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] { typedBefore_.reset(); });
    connect(&model_, &QAbstractItemModel::layoutChanged, this, [this] { typedBefore_.reset(); });
    // Lines dropped from the top pull the bar back by their number. Lines dropped from the bottom
    // need no shift, but the layout and highlight are still renewed.
    connect(&model_, &core::TextTableModel::rowsLetGo, this,
            [shiftShown](bool atTop, int lines) { shiftShown(atTop ? -lines : 0); });
    // Scrolled to the top: the lines above are read once the scrolling is done, never while the
    // list itself is reading at its other end.
    connect(GridSubList->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (positioning_ || value != GridSubList->verticalScrollBar()->minimum() ||
            !model_.canFetchBefore())
            return;
        // The position is tested again when the timer fires, since by then the user may have
        // scrolled away or an earlier queued read may have moved the bar off the top.
        QTimer::singleShot(0, this, [this] {
            QScrollBar *bar = GridSubList->verticalScrollBar();
            if (bar->value() == bar->minimum() && model_.canFetchBefore())
                model_.fetchBefore();
        });
    });

    const qint64 buttonTop = 2430;
    const qint64 buttonHeight = 325;
    Command3 = core::namedChildAt<QPushButton>(this, QStringLiteral("Command3"), 120, buttonTop,
                                               900, buttonHeight);
    Command3->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press one
    // of them instead of being left to the list.
    Command3->setAutoDefault(false);
    lblChr = core::namedChildAt<QLineEdit>(this, QStringLiteral("lblChr"), 1080, 2400, 2415, 645);
    lblChr->setReadOnly(true);
    lblChr->setFocusPolicy(Qt::NoFocus);
    QPalette p = lblChr->palette();
    p.setColor(QPalette::Text, QColor(0, 0, 128));
    p.setColor(QPalette::Base, palette().color(QPalette::Button));
    lblChr->setPalette(p);
    BtnFinish = core::namedChildAt<QPushButton>(this, QStringLiteral("BtnFinish"), 3510, buttonTop,
                                                900, buttonHeight);
    BtnFinish->setToolTip(QStringLiteral("Finish"));
    BtnFinish->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    BtnFinish->setAutoDefault(false);
    BtnCancel = core::namedChildAt<QPushButton>(this, QStringLiteral("BtnCancel"), 4515, buttonTop,
                                                900, buttonHeight);
    BtnCancel->setToolTip(QStringLiteral("Cancel"));
    BtnCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    BtnCancel->setAutoDefault(false);
    connect(Command3, &QPushButton::clicked, this, [this] { newRecord(); });
    connect(BtnFinish, &QPushButton::clicked, this, [this] { choose(); });
    connect(BtnCancel, &QPushButton::clicked, this, &PickListDialog::unload);

    // The boxes serve as named holders of text: hidden, outside the window and unable to take the
    // focus.
    auto stateBox = [this](const char *boxName) {
        auto *box = core::namedChild<QLineEdit>(this, QString::fromLatin1(boxName));
        box->setGeometry(-2000, -2000, 10, 10);
        box->setFocusPolicy(Qt::NoFocus);
        box->hide();
        return box;
    };
    txtReturnFrm = stateBox("txtReturnFrm");
    txtReturnText = stateBox("txtReturnText");
    txtGrpId = stateBox("txtGrpId");
    TxtGrid1 = stateBox("TxtGrid1");

    setFixedSize(twipsToPixels(5625), twipsToPixels(3255));
    core::RoundFormCorners(this);
    // Runs after the children are made, because findChildren sees only those that exist; a widget
    // added later would not send its keys through eventFilter.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    GridSubList->viewport()->installEventFilter(this);
}

int PickListDialog::currentRow() const {
    const QModelIndex i = GridSubList->currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

QString PickListDialog::textMatrix(int row, int col) const {
    if (row == 0)
        return model_.shownHeading(col);
    // A line not yet read is read now; the list's texts do not change by it.
    if (row >= 1)
        const_cast<SubListModel &>(model_).fetchThrough(row - 1);
    return model_.cell(row - 1, col);
}

void PickListDialog::setCurrentLine(int row) {
    if (row >= 1)
        model_.fetchThrough(row - 1);
    // Tested after the fetch, so a line beyond those held so far can still be reached. A row of 0
    // or past the end leaves the current line as it was.
    if (row < 1 || row > model_.lineCount())
        return;
    // The view takes in a list read afresh before it is moved; reading above the top waits.
    const QScopedValueRollback<bool> still(positioning_, true);
    GridSubList->doItemsLayout();
    // Keeps the column the user was in; with no current cell column() is -1, which becomes 0.
    const int col = qMax(0, GridSubList->currentIndex().column());
    const QModelIndex i = model_.index(row - 1, col);
    GridSubList->setCurrentIndex(i);
    GridSubList->scrollTo(i, QAbstractItemView::PositionAtTop);
    // currentChanged is not sent when this cell was current already, so the highlight is set here
    // too.
    model_.setHighlightRow(row - 1);
}

QString PickListDialog::sortToggle() const {
    return GridSubList->property("Tag").toString();
}

// Relies on the model's column count being set already. With two headings over seven columns,
// columns 0 and 1 are shown as wide as their text plus 8 pixels and 2 to 6 are hidden. With no
// headings, columns 0 and 1 are shown at fixed widths. The marker returns to column 0, so typing
// searches there first.
void PickListDialog::applyHeading(const QString &format) {
    const auto headings = core::parseFormatString(format);
    model_.setHeadings(headings);
    model_.setMarkerColumn(0);
    QHeaderView *h = GridSubList->horizontalHeader();
    const QFontMetrics fm(GridSubList->font());
    for (int c = 0; c < model_.columnCount(); ++c) {
        if (c < int(headings.size())) {
            h->showSection(c);
            h->resizeSection(c, fm.horizontalAdvance(headings[size_t(c)].text) + 8);
        } else if (headings.empty() && c <= 1) {
            h->showSection(c);
            h->resizeSection(c, twipsToPixels(c == 0 ? 3300 : 2000));
        } else {
            // The code and key columns after the named ones stay out of sight.
            h->hideSection(c);
        }
    }
}

void PickListDialog::prepareFill(int columns, const QString &format, qint64 height, qint64 width,
                                 qint64 top, qint64 left) {
    // Must come before applyHeading, which walks the columns set here. Likewise the size is set
    // before placeBesideField, which reads it to keep the window on the screen; a width or height
    // of 0 or less keeps the present size.
    model_.clear(columns);
    format_ = format;
    applyHeading(format);
    if (width > 0 && height > 0)
        setFixedSize(twipsToPixels(width), twipsToPixels(height));
    placeBesideField(QPoint(twipsToPixels(left), twipsToPixels(top)));
}

void PickListDialog::placeBesideField(QPoint designed) {
    QWidget *field = QApplication::focusWidget();
    // A focus inside this dialog does not count as the asking field, or a refill would place the
    // list beside itself.
    if (field && (field == this || isAncestorOf(field)))
        field = nullptr;
    QRect place(designed, frameGeometry().size());
    QScreen *screen = nullptr;
    if (field) {
        // Just under the field that asked, or just above it when there is no room below.
        const QRect f(field->mapToGlobal(QPoint(0, 0)), field->size());
        screen = field->screen();
        // bottomLeft() is the field's last pixel row, hence the added 1: a field at 100 with
        // height 20 ends at 119 and the list starts at 120. Placed above instead, the list ends at
        // 99.
        place.moveTopLeft(f.bottomLeft() + QPoint(0, 1));
        if (screen && place.bottom() > screen->availableGeometry().bottom())
            place.moveBottom(f.top() - 1);
    } else if (QWidget *window = QApplication::activeWindow(); window && window != this) {
        // The designed place counts from the window that asked, not from the screen's corner.
        place.translate(window->geometry().topLeft());
        screen = window->screen();
    }
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        // Whole on the screen, never over its edges.
        const QRect area = screen->availableGeometry();
        // On an area from 0 to 1919, a window 400 wide may start at 1520 at most. The inner max
        // keeps the upper bound from falling below the lower one, which std::clamp requires; a
        // window wider than the area starts at its left edge.
        place.moveLeft(std::clamp(place.left(), area.left(),
                                  std::max(area.left(), area.right() - place.width() + 1)));
        place.moveTop(std::clamp(place.top(), area.top(),
                                 std::max(area.top(), area.bottom() - place.height() + 1)));
    }
    move(place.topLeft());
}

// Sorts ascending unless the last sort was ascending and the marker already stands for this
// heading. Clicking column 0 repeatedly gives ascending, descending, ascending, with the tag going
// "True", "False", "True". hasMarker must be asked before the marker is moved.
void PickListDialog::headingClicked(int column) {
    const bool toggle = sortToggle() == QLatin1String("True");
    Qt::SortOrder order = Qt::AscendingOrder;
    if (column == 0) {
        if (toggle && model_.hasMarker(0))
            order = Qt::DescendingOrder;
        model_.setMarkerColumn(0);
    } else {
        if (toggle && model_.hasMarker(1))
            order = Qt::DescendingOrder;
        model_.setMarkerColumn(1);
    }
    model_.sort(column, order);
    GridSubList->setProperty("Tag", order == Qt::AscendingOrder ? QStringLiteral("True")
                                                                : QStringLiteral("False"));
    // Makes the clicked column current first, because setCurrentLine keeps the current column
    // while it scrolls to the first line.
    GridSubList->setCurrentIndex(model_.index(0, column));
    setCurrentLine(1);
}

// With the marker on a heading "Name" and "ab" typed, the box reads "{ Name like ab }".
void PickListDialog::showStatus() {
    lblChr->setText(QStringLiteral("{ ") + model_.headingText(model_.markerColumn()) +
                    QStringLiteral(" like ") + TxtGrid1->text().trimmed() + QStringLiteral(" }"));
}

// Moves to the first line that starts with the text, ignoring case, and leaves the current line
// alone when there is none. onlyColumn0 outranks searchColumnOnly; with neither set, a marker on
// column 0 searches columns 0 and 1, and a marker on column 1 searches that column alone. A keyed
// list with lines still unread asks its reader; other lists are walked line by line.
void PickListDialog::typeAhead(const QString &searchText, bool onlyColumn0, bool searchColumnOnly) {
    const int searchCol = model_.markerColumn();
    if (core::KeyedRows *keyed = model_.keyedReader(); keyed && model_.hasMoreRows()) {
        // A list not held whole finds the line by the index of its order, and shows it with its
        // neighbours.
        if (searchText.isEmpty()) {
            typedBefore_.reset();
            setCurrentLine(model_.showStart() + 1);
            return;
        }
        const std::vector<int> columns = onlyColumn0        ? std::vector<int>{0}
                                         : searchColumnOnly ? std::vector<int>{searchCol}
                                         : searchCol == 0   ? std::vector<int>{0, 1}
                                                            : std::vector<int>{1};
        // Typing on: the lines of the longer text are lines of the text before it, so the line
        // found then is still the first when it starts so, and none is when none was.
        if (typedBefore_ && searchText.startsWith(typedBefore_->text) &&
            columns == typedBefore_->columns) {
            // After "sm" found Smith, "smi" stays on it without a query, while "smo" goes to the
            // index. After "smx" found nothing, "smxy" returns at once. Shortened text fails the
            // test above and is looked up afresh.
            if (!typedBefore_->found) {
                typedBefore_->text = searchText;
                return;
            }
            // A negative row means the line found before is no longer held, so the search goes on
            // to the index.
            const int row = model_.rowOfKey(*typedBefore_->found);
            const bool still =
                row >= 0 && std::any_of(columns.begin(), columns.end(), [&](int c) {
                    return model_.cell(row, c).startsWith(searchText, Qt::CaseInsensitive);
                });
            if (still) {
                typedBefore_->text = searchText;
                setCurrentLine(row + 1);
                return;
            }
        }
        std::optional<QVariantList> key;
        try {
            key = keyed->firstStartingWith(searchText, columns);
        } catch (const platform::DbError &e) {
            platform::Messages::show(e.message(), core::programTitle(), platform::Buttons::Ok,
                                     platform::Icon::Critical, this);
            // typedBefore_ is left alone, so it still describes the last lookup that succeeded.
            return;
        }
        // A line already held is only moved to; showAround reads a new set of lines just when the
        // key found is not among them.
        int row = !key ? -1 : model_.rowOfKey(*key);
        if (key && row < 0)
            row = model_.showAround(*key);
        // Kept after the lines are read afresh, which forgets it.
        typedBefore_ = Typed{searchText, columns, key};
        if (row >= 0)
            setCurrentLine(row + 1);
        return;
    }
    for (int r = 0;; ++r) {
        // The lines not yet read are searched too: they are read when the search gets there.
        if (r == model_.lineCount() && model_.hasMoreRows())
            model_.fetchThrough(-1);
        // When the fetch adds nothing, r still equals the line count and the search ends here
        // without a match.
        if (r >= model_.lineCount())
            return;
        bool match;
        if (onlyColumn0)
            match = model_.cell(r, 0).startsWith(searchText, Qt::CaseInsensitive);
        else if (searchColumnOnly)
            match = model_.cell(r, searchCol).startsWith(searchText, Qt::CaseInsensitive);
        else
            match =
                (searchCol == 0 && model_.cell(r, 0).startsWith(searchText, Qt::CaseInsensitive)) ||
                model_.cell(r, 1).startsWith(searchText, Qt::CaseInsensitive);
        if (match) {
            setCurrentLine(r + 1);
            return;
        }
    }
}

// The dialog object can be filled again, so the state of this use is wiped. Whatever a caller
// needs from the boxes or the list must be read before this call. The model keeps its column
// count.
void PickListDialog::unload() {
    reject();
    txtReturnFrm->clear();
    txtReturnText->clear();
    txtGrpId->clear();
    TxtGrid1->clear();
    lblChr->clear();
    model_.clear(model_.columnCount());
}

// Reached from eventFilter for keys sent to a child and from keyPressEvent for keys that come to
// the dialog itself. Esc is taken here because QDialog's own handling would only reject, leaving
// the boxes and the list filled.
bool PickListDialog::windowKey(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        unload();
        return true;
    }
    if (event->modifiers() & Qt::AltModifier) {
        switch (event->key()) {
        case Qt::Key_S:
            choose();
            return true;
        case Qt::Key_C:
            unload();
            return true;
        case Qt::Key_N:
            newRecord();
            return true;
        default:
            break;
        }
    }
    return false;
}

// Only Ctrl+Home and Ctrl+End are used up here. For the arrow and page keys it just makes sure
// that lines are held beyond the current one, then returns false so that listKey or the view does
// the moving.
bool PickListDialog::windowEdgeKey(QKeyEvent *event) {
    if (!model_.isKeyed())
        return false;
    const int key = event->key();
    if ((event->modifiers() & Qt::ControlModifier) && (key == Qt::Key_Home || key == Qt::Key_End)) {
        // The list's own first or last line, however far the window is from it.
        const int row = key == Qt::Key_Home ? model_.showStart() : model_.showEnd();
        // A negative row moves nothing, yet the key is still used up and the view does not act on
        // it.
        if (row >= 0) {
            setCurrentLine(row + 1);
            GridSubList->scrollTo(GridSubList->currentIndex());
        }
        return true;
    }
    // Moving past the lines held reads the next ones in first; the view then moves as ever.
    const int current = GridSubList->currentIndex().row();
    // A viewport 180 pixels high with lines of 18 gives a page of 10. With 200 lines held, going
    // up from rows 0 to 9 reads above and going down from row 190 on reads below. The inner qMax
    // prevents a division by zero.
    const int page = qMax(1, GridSubList->viewport()->height() /
                                 qMax(1, GridSubList->verticalHeader()->defaultSectionSize()));
    if ((key == Qt::Key_Up || key == Qt::Key_PageUp) && current < page && model_.canFetchBefore())
        model_.fetchBefore();
    else if ((key == Qt::Key_Down || key == Qt::Key_PageDown) &&
             current >= model_.lineCount() - page && model_.canFetchMore({}))
        model_.fetchMore({});
    return false;
}

// Window keys work whichever child has the focus; the other two steps apply to the grid and its
// viewport only. windowEdgeKey comes before listKey so that the neighbouring lines are read before
// listKey acts on the key. Returning true keeps the key from the widget.
bool PickListDialog::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (windowKey(key))
            return true;
        if ((watched == GridSubList || watched == GridSubList->viewport()) && windowEdgeKey(key))
            return true;
        if ((watched == GridSubList || watched == GridSubList->viewport()) && listKey(key))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void PickListDialog::keyPressEvent(QKeyEvent *event) {
    if (!windowKey(event))
        QDialog::keyPressEvent(event);
}

void PickListDialog::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    activated();
}

// The event also comes when the window loses activation, which isActiveWindow() filters out. One
// opening can run activated() both here and from showEvent, so the hook must bear being repeated.
void PickListDialog::changeEvent(QEvent *event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
        activated();
}

} // namespace tarvik::lookup
