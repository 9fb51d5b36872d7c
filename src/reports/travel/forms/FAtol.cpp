/*
 * Shows and edits a four-tab form whose figures live in grids_, while the table widgets only
 * mirror them through showGrid. cell_ holds each tab's current cell and editing_ tells whether its
 * floating editor is open. An opened editor takes the text out of the grid cell, and
 * CloseCellEditor puts it back and recalculates, so open editors must be closed before the grids
 * are read for saving. Loading goes the other way: SelectDetails clears the grids, fills them from
 * the store and repaints. Key and focus events pass through eventFilter, which keeps the
 * enterMovesFocus_ flag that keyPressEvent consults.
 */
#include "reports/travel/forms/FAtol.h"

#include "core/forms/ClassFormSeting.h"
#include "core/session/DataChecks.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/session/TextFormat.h"
#include "core/ui/Guarded.h"
#include "core/ui/ReferenceDialog.h"
#include "core/ui/UserRights.h"
#include "platform/Dates.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvik::reports::travel::forms {

using core::rt;
using platform::Icon;
using platform::Messages;

namespace {

QLineEdit *numericBox(QWidget *parent, const char *name) {
    auto *box = new core::NumericBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// The open year as a number for the store and the actuals query. toInt gives 0 when the text is
// not a whole number.
int yearNumber() {
    return rt().vsYEARID.toInt();
}

} // namespace

// Builds the header, the four grid tabs and the buttons, then connects them. The grids are
// initialised last because InitGrid writes to the views, editors and labels that the loop stores
// in the member arrays.
FAtol::FAtol(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FAtol"));
    setWindowTitle(QStringLiteral("Application for Variation of an ATOL"));

    SSTab2 = new QTabWidget(this);
    SSTab2->setObjectName(QStringLiteral("SSTab2"));
    auto *page = new QWidget;
    SSTab2->addTab(page, QStringLiteral("Application for Variation of an ATOL"));

    txtVer = numericBox(page, "txtVer");
    txtLH = new QLineEdit(page);
    txtLH->setObjectName(QStringLiteral("txtLH"));
    txtAL = numericBox(page, "txtAL");
    txtVal = numericBox(page, "txtVal");
    dtpDate = new QLineEdit(page);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    Command2 = new QPushButton(QStringLiteral("..."), page);
    Command2->setObjectName(QStringLiteral("Command2"));
    txtLicence = new QPlainTextEdit(page);
    txtLicence->setObjectName(QStringLiteral("txtLicence"));
    txtLicence->setTabChangesFocus(true);

    auto *header = new QFormLayout;
    header->addRow(QStringLiteral("Version"), txtVer);
    header->addRow(QStringLiteral("Licence Holder"), txtLH);
    header->addRow(QStringLiteral("ATOL"), txtAL);
    header->addRow(QStringLiteral("Value"), txtVal);
    auto *expiry = new QHBoxLayout;
    expiry->addWidget(dtpDate);
    expiry->addWidget(Command2);
    header->addRow(QStringLiteral("Expiry date"), expiry);
    header->addRow(QStringLiteral("Why you need to vary your licence?"), txtLicence);

    sstAtol = new QTabWidget(page);
    sstAtol->setObjectName(QStringLiteral("sstAtol"));
    // The tab number t indexes atolTabs, grids_, views_, editors_, cell_ and the label arrays
    // alike, so the order of atolTabs fixes which category each grid loads and saves.
    for (int t = 0; t < 4; ++t) {
        const AtolTab &tab = atolTabs()[size_t(t)];
        auto *sheet = new QWidget;
        auto *title = new QLabel(QStringLiteral("Applicaton for Variation of an ATOL"), sheet);
        QTableWidget *view = new QTableWidget(AtolGrid::Rows, AtolGrid::Cols, sheet);
        view->setObjectName(QString::fromLatin1(tab.grid));
        view->horizontalHeader()->hide();
        view->verticalHeader()->hide();
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setSelectionMode(QAbstractItemView::NoSelection);
        // The editor is a child of the viewport, not of the table, because visualItemRect answers
        // in viewport coordinates and PlaceEditorOnCell uses that rectangle unchanged.
        QLineEdit *editor = numericBox(view->viewport(), tab.editor);
        editor->hide();
        editor->installEventFilter(this);
        view->installEventFilter(this);
        auto *current = new QLabel(sheet);
        current->setObjectName(QString::fromLatin1(tab.currentLabel));
        auto *next = new QLabel(sheet);
        next->setObjectName(QString::fromLatin1(tab.newLabel));
        auto *averages = new QHBoxLayout;
        averages->addWidget(new QLabel(QStringLiteral("Average price per passenger :")));
        averages->addWidget(new QLabel(QStringLiteral("Current")));
        averages->addWidget(current);
        averages->addWidget(new QLabel(QStringLiteral("New Requirement")));
        averages->addWidget(next);
        averages->addStretch();
        auto *layout = new QVBoxLayout(sheet);
        layout->addWidget(title);
        layout->addWidget(view, 1);
        layout->addLayout(averages);
        sstAtol->addTab(sheet, QString::fromLatin1(tab.caption));
        views_[size_t(t)] = view;
        editors_[size_t(t)] = editor;
        currentAverage_[size_t(t)] = current;
        newAverage_[size_t(t)] = next;
        cell_[size_t(t)] = {AtolGrid::Current, 1};

        // Follows a cell change made by mouse or keyboard in the table itself. The old cell must
        // be closed before cell_ is overwritten, since CloseCellEditor finds its target there; the
        // other order would write the typed value into the new cell.
        connect(view, &QTableWidget::currentCellChanged, this,
                [this, t](int row, int col, int oldRow, int oldCol) {
                    // moveTo sets this flag while it changes the current cell and does the closing
                    // and opening itself.
                    if (moving_)
                        return;
                    // Qt reports -1 for the old position when there was no current cell before,
                    // and then there is no edited cell to leave.
                    if (editing_[size_t(t)] && oldRow >= 0 && oldCol >= 0)
                        CloseCellEditor(t);
                    cell_[size_t(t)] = {row, col};
                    OpenCellEditor(t);
                });
        // textEdited fires for typing only, not for setText or clear, so opening and closing an
        // editor do not come through here.
        connect(editor, &QLineEdit::textEdited, this, [this, t] {
            auto [row, col] = cell_[size_t(t)];
            showAverages(t, grids_[size_t(t)].RecalculateAtolGrid(row, col));
            showGrid(t);
        });
    }

    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addLayout(header);
    pageLayout->addWidget(sstAtol, 1);

    BtnSave = new QPushButton(QStringLiteral("&Save"), this);
    BtnSave->setObjectName(QStringLiteral("BtnSave"));
    BtnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab2, 1);
    layout->addLayout(buttons);

    connect(BtnSave, &QPushButton::clicked, this, &FAtol::BtnSave_Click);
    connect(BtnCancel, &QPushButton::clicked, this, &FAtol::BtnCancel_Click);
    connect(sstAtol, &QTabWidget::tabBarClicked, this, &FAtol::sstAtol_Click);
    connect(dtpDate, &QLineEdit::textChanged, this, [this] { enterMovesFocus_ = true; });
    dtpDate->installEventFilter(this);
    txtLicence->installEventFilter(this);
    connect(Command2, &QPushButton::clicked, this, [this] {
        const QString before = dtpDate->text();
        // The pixel position is scaled by 15 and then shifted: a date box at a combined x of 200
        // gives 200 * 15 - 500 = 2500. qint64 keeps the product from overflowing an int.
        // SetMonthView takes top before left.
        const qint64 left = qint64(x() + dtpDate->x()) * 15 - 500;
        const qint64 top = qint64(y() + Command2->y()) * 15 + 2200;
        // The calendar is told the box by its object name. The comparison below sees only a change
        // made before this call returns; a date outside the year is replaced by the earlier text.
        core::forms::ClassFormSeting::shared().SetMonthView(top, left, this,
                                                            QStringLiteral("dtpDate"));
        // Only a date of the open year is taken from the calendar.
        if (dtpDate->text() != before && !core::IsDateInFinancialYear(dtpDate->text()))
            dtpDate->setText(before);
    });

    dtpDate->setText(platform::dates::toDisplay(QDate::currentDate()));
    // Every view needs its items before the first showGrid, which dereferences them.
    for (int t = 0; t < 4; ++t)
        InitGrid(t);
    sstAtol->setCurrentIndex(0);
}

// Runs Form_Load on the first show only. loaded_ is set before the call, so another show event
// arriving while the question is open does not ask it again.
void FAtol::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (!loaded_) {
        loaded_ = true;
        Form_Load();
    }
}

// Answering no leaves the grids as InitGrid laid them out, or as SelectDetails filled them if a
// version was loaded before the first show.
void FAtol::Form_Load() {
    if (Messages::yes(QStringLiteral("Do you want to Update ATOL?"), core::programTitle(), this,
                      Icon::Information))
        ComputeQuarterActuals();
}

// Resets the grid data, the editor, the average labels and the table items of one tab. cell_ is
// left alone, so the remembered position survives a reset. setItem takes ownership of each new
// item and deletes the one it replaces, which makes repeated calls possible.
void FAtol::InitGrid(int tab) {
    grids_[size_t(tab)].InitGrid();
    editing_[size_t(tab)] = false;
    editors_[size_t(tab)]->clear();
    editors_[size_t(tab)]->hide();
    currentAverage_[size_t(tab)]->clear();
    newAverage_[size_t(tab)]->clear();
    QTableWidget *view = views_[size_t(tab)];
    const QColor grey = QApplication::palette().color(QPalette::Button);
    for (int r = 0; r < AtolGrid::Rows; ++r)
        for (int c = 0; c < AtolGrid::Cols; ++c) {
            auto *item = new QTableWidgetItem;
            // Row 0 is bold without a grey background; the other heading rows get both.
            if (AtolGrid::isHeadingRow(r) || r == 0) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
                if (r != 0)
                    item->setBackground(grey);
            }
            view->setItem(r, c, item);
        }
    showGrid(tab);
}

// Copies the whole grid into the table. An open editor's cell appears blank here because its text
// is held by the editor.
void FAtol::showGrid(int tab) {
    QTableWidget *view = views_[size_t(tab)];
    const AtolGrid &g = grids_[size_t(tab)];
    for (int r = 0; r < AtolGrid::Rows; ++r)
        for (int c = 0; c < AtolGrid::Cols; ++c)
            view->item(r, c)->setText(g.cell(r, c));
}

// An average without a value leaves its label as it stands, so recalculating one figure does not
// wipe the other.
void FAtol::showAverages(int tab, const AtolGrid::Averages &averages) {
    if (averages.current)
        currentAverage_[size_t(tab)]->setText(*averages.current);
    if (averages.next)
        newAverage_[size_t(tab)]->setText(*averages.next);
}

// The figures are read into a local first. If the guarded read fails, the method returns with the
// grids unchanged.
void FAtol::ComputeQuarterActuals() {
    AtolActuals actuals;
    if (!core::runGuarded(this,
                          [&] { actuals = atolQuarterActuals(rt().voConData, yearNumber()); }))
        return;
    for (int t = 0; t < 4; ++t) {
        const auto &quarters = actuals[atolTabs()[size_t(t)].category];
        // Quarters count from 1 in the grid and from 0 in the array, so quarter 4 comes from
        // quarters[3].
        for (int q = 1; q <= 4; ++q)
            grids_[size_t(t)].setActuals(q, quarters[size_t(q - 1)].turnover,
                                         quarters[size_t(q - 1)].passengers);
        showGrid(t);
    }
}

void FAtol::PlaceEditorOnCell(int tab) {
    QTableWidget *view = views_[size_t(tab)];
    auto [row, col] = cell_[size_t(tab)];
    editors_[size_t(tab)]->setGeometry(view->visualItemRect(view->item(row, col)));
}

// Moves the current cell's text into the editor and blanks the cell. Called again on a cell that
// is already open, it finds the cell empty and takes the last branch, so what has been typed stays
// in the editor.
void FAtol::OpenCellEditor(int tab) {
    auto [row, col] = cell_[size_t(tab)];
    if (!AtolGrid::isEditable(row, col))
        return;
    QLineEdit *editor = editors_[size_t(tab)];
    PlaceEditorOnCell(tab);
    editor->show();
    editing_[size_t(tab)] = true;
    AtolGrid &g = grids_[size_t(tab)];
    const QString text = g.cell(row, col);
    if (!text.isEmpty()) {
        editor->setText(text);
        g.setCell(row, col, QString());
        showGrid(tab);
        editor->setFocus();
        editor->selectAll();
    } else {
        editor->setFocus();
    }
}

// Puts the editor's text through writeBack first, because the recalculation reads the grid and not
// the editor. The editor is cleared after that, so the next empty cell does not open with this
// cell's text.
void FAtol::CloseCellEditor(int tab) {
    auto [row, col] = cell_[size_t(tab)];
    if (!AtolGrid::isEditable(row, col))
        return;
    QLineEdit *editor = editors_[size_t(tab)];
    AtolGrid &g = grids_[size_t(tab)];
    g.writeBack(row, col, editor->text());
    showAverages(tab, g.RecalculateAtolGrid(row, col));
    showGrid(tab);
    editor->clear();
    editor->hide();
    editing_[size_t(tab)] = false;
}

// Closes the cell being left, makes the new one current and opens it if it can be edited;
// otherwise the table takes the focus.
void FAtol::moveTo(int tab, int row, int col) {
    CloseCellEditor(tab);
    {
        // The inner block ends the silence before the editor opens. Without the flag,
        // setCurrentCell would run the cell-change handler and open the cell a second time.
        QScopedValueRollback quiet(moving_, true);
        views_[size_t(tab)]->setCurrentCell(row, col);
    }
    cell_[size_t(tab)] = {row, col};
    if (AtolGrid::isEditable(row, col))
        OpenCellEditor(tab);
    else
        views_[size_t(tab)]->setFocus();
}

// Down works from row 1 to the last row but one and Up stops at row 1, so the keys cannot enter
// row 0. Enter takes its target from AtolGrid::enterMove. True means the key is used up; false
// lets the editor handle it, as with digits.
bool FAtol::EditorKeyDown(int tab, int key) {
    auto [row, col] = cell_[size_t(tab)];
    if (key == Qt::Key_Down && row > 0 && row < AtolGrid::Rows - 1) {
        moveTo(tab, row + 1, col);
        return true;
    }
    if (key == Qt::Key_Up && row > 1) {
        moveTo(tab, row - 1, col);
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        auto [nextRow, nextCol] = AtolGrid::enterMove(row, col);
        moveTo(tab, nextRow, nextCol);
        return true;
    }
    return false;
}

void FAtol::sstAtol_Click(int tab) {
    // tabBarClicked reports -1 for a click beside the tabs.
    if (tab < 0)
        return;
    if (tab == 0) {
        OpenCellEditor(0);
        return;
    }
    moveTo(tab, AtolGrid::Current, 1);
    enterMovesFocus_ = false;
}

// A view gaining focus sets enterMovesFocus_ only when its cell is column 4 of PassChange; on
// other cells Enter then no longer moves to the next control.
bool FAtol::eventFilter(QObject *watched, QEvent *event) {
    for (int t = 0; t < 4; ++t) {
        if (watched == editors_[size_t(t)] && event->type() == QEvent::KeyPress)
            return EditorKeyDown(t, static_cast<QKeyEvent *>(event)->key());
        if (watched == views_[size_t(t)] && event->type() == QEvent::FocusIn)
            enterMovesFocus_ = cell_[size_t(t)] == std::pair<int, int>(AtolGrid::PassChange, 4);
    }
    if (watched == dtpDate && event->type() == QEvent::FocusOut) {
        moveTo(0, AtolGrid::Current, 1);
        enterMovesFocus_ = false;
    }
    if (watched == txtLicence && event->type() == QEvent::FocusIn)
        enterMovesFocus_ = true;
    return QWidget::eventFilter(watched, event);
}

// Enter reaches this point only when the focused child has not used it up. With the flag off it
// goes to the base class.
void FAtol::keyPressEvent(QKeyEvent *event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && enterMovesFocus_) {
        focusNextChild();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        BtnCancel_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FAtol::BtnCancel_Click() {
    if (Messages::yes(QStringLiteral("Are you sure you want to Exit this Form"),
                      QStringLiteral("Morvane"), this, Icon::None))
        close();
}

// Clears all four grids before reading, so nothing of an earlier version remains if the read
// fails. When no header is found, the header boxes keep their contents and the grids are still
// loaded.
void FAtol::SelectDetails(qlonglong version) {
    for (int t = 0; t < 4; ++t)
        InitGrid(t);
    core::runGuarded(this, [&] {
        if (const auto h = AtolReturnStore::loadHeader(rt().voConData, version)) {
            txtVer->setText(QString::number(h->version));
            txtLH->setText(h->licenceHolder);
            txtAL->setText(atolPlainText(h->atol, false));
            txtVal->setText(atolPlainText(h->value, false));
            dtpDate->setText(platform::dates::toDisplay(h->expiryDate));
            txtLicence->setPlainText(h->reason);
        }
        for (int t = 0; t < 4; ++t) {
            AtolGrid &g = grids_[size_t(t)];
            AtolReturnStore::loadGrid(rt().voConData, version, atolTabs()[size_t(t)].category, g);
            // Every grid shows its totals and averages again; nothing is written back.
            for (int row : {int(AtolGrid::Current), int(AtolGrid::Change),
                            int(AtolGrid::PassCurrent), int(AtolGrid::PassChange)})
                for (int col = 1; col <= 4; ++col)
                    showAverages(t, g.RecalculateAtolGrid(row, col));
            showGrid(t);
        }
    });
    // Only the remembered cell moves to the start; the table's own current cell is not touched.
    cell_[0] = {AtolGrid::Current, 1};
}

// Stops at the first failed check with the focus on the box concerned. Editors closed on the way
// stay closed, and their values are already in the grids.
void FAtol::BtnSave_Click() {
    if (!core::CheckUserRights(QStringLiteral("01.02.01.01")))
        return;
    enterMovesFocus_ = true;
    // An open cell's value exists only in its editor, so saving without this step would store a
    // blank for it.
    for (int t = 0; t < 4; ++t)
        if (editing_[size_t(t)])
            CloseCellEditor(t);
    if (!core::IsValidDate(dtpDate->text())) {
        dtpDate->setFocus();
        return;
    }
    AtolHeader h;
    // Zero and negative versions are refused, which also covers an empty box if it reads as 0.
    h.version = core::leadingWhole(txtVer->text());
    if (h.version <= 0) {
        Messages::inform(QStringLiteral("Please enter the Version"), core::programTitle(), this);
        txtVer->setFocus();
        return;
    }
    h.licenceHolder = txtLH->text();
    h.atol = core::leadingAmount(txtAL->text());
    h.value = core::leadingAmount(txtVal->text());
    h.expiryDate = platform::dates::parseDisplay(dtpDate->text());
    h.reason = txtLicence->toPlainText();
    core::runGuarded(
        this,
        [&] {
            // The grids are handed over by address in tab order, the same order in which
            // SelectDetails loads them.
            AtolReturnStore::save(rt().voConData, yearNumber(), h,
                                  {&grids_[0], &grids_[1], &grids_[2], &grids_[3]});
        },
        QStringLiteral("ATOL Saved Successfully"));
}

} // namespace tarvik::reports::travel::forms
