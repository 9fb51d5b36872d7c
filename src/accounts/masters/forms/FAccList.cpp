/*
 * Lists accounts under bold group headings and opens the chosen one for editing. The constructor
 * builds the grid and fills it at once; an account row keeps its code in a hidden column, which
 * openRow reads back. A double-click and Enter both end in openRow, which passes the code to
 * FNomRecord through the run-time state. Escape closes the window whether or not the grid has the
 * focus.
 */
#include "accounts/masters/forms/FAccList.h"

#include "accounts/masters/GroupedAccounts.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/Commands.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "core/ui/UserRights.h"

#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>

namespace tarvik::accounts::masters::forms {

using core::rt;

FAccList::FAccList(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FAccList"));
    setWindowTitle(QStringLiteral("List of Accounts"));
    if (rt().mainWindow && rt().mainWindow->widget())
        setWindowIcon(rt().mainWindow->widget()->windowIcon());
    shp = core::namedChild<QFrame>(this, QStringLiteral("shp"));
    shp->setFrameShape(QFrame::Box);
    Image1 = core::namedChildAt<QLabel>(this, QStringLiteral("Image1"), 160, 80, 600, 400);
    lblRptMainHead = core::namedChild<QLabel>(this, QStringLiteral("lblRptMainHead"),
                                              QStringLiteral("List of Accounts"));
    QFont head = lblRptMainHead->font();
    head.setBold(true);
    head.setPointSize(head.pointSize() + 4);
    lblRptMainHead->setFont(head);
    GridTrial = core::namedChild<QTableWidget>(this, QStringLiteral("GridTrial"), 0, 5);
    GridTrial->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridTrial->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridTrial->setSelectionMode(QAbstractItemView::SingleSelection);
    GridTrial->verticalHeader()->hide();
    GridTrial->horizontalHeader()->hide();
    GridTrial->setShowGrid(false);
    // The focused grid gets key presses before this window does, so the filter must see Enter and
    // Escape first.
    GridTrial->installEventFilter(this);
    connect(GridTrial, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { openRow(row); });
    resize(core::twipsToPixels(11500), core::twipsToPixels(7500));
    FillAccountList();
}

void FAccList::FillAccountList() {
    // Emptying the grid before the read means a failed read leaves no rows of an earlier fill
    // behind.
    GridTrial->setRowCount(0);
    // Widths are in twips. A width of 0 hides the column: column 4 holds the account code for
    // openRow and is not shown.
    const int widths[] = {200, 6500, 1500, 2500, 0};
    for (int c = 0; c < 5; ++c) {
        GridTrial->setColumnWidth(c, core::twipsToPixels(widths[c]));
        GridTrial->setColumnHidden(c, widths[c] == 0);
    }
    std::vector<GroupedAccountRow> rows;
    if (!core::runGuarded(
            this,
            [&] { rows = readGroupedAccounts(rt().voConData, core::YearContext::fromRunTime()); },
            {}, platform::Icon::Critical))
        return;
    GridTrial->setRowCount(int(rows.size()));
    QFont bold = GridTrial->font();
    bold.setBold(true);
    for (int r = 0; r < int(rows.size()); ++r) {
        const GroupedAccountRow &row = rows[size_t(r)];
        // A group row gets an item in column 1 only. The missing item in column 4 is what tells
        // openRow that the row is no account.
        if (row.group) {
            auto *name = new QTableWidgetItem(row.name);
            name->setFont(bold);
            GridTrial->setItem(r, 1, name);
            continue;
        }
        GridTrial->setItem(r, 1,
                           new QTableWidgetItem(QStringLiteral("        ...        ") + row.name));
        auto *balance = new QTableWidgetItem(groupedBalanceText(row.balance));
        balance->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        GridTrial->setItem(r, 3, balance);
        GridTrial->setItem(r, 4, new QTableWidgetItem(QString::number(row.code)));
    }
}

void FAccList::openRow(int row) {
    const QTableWidgetItem *cell = GridTrial->item(row, 4);
    // item() returns null for an empty cell and for a row outside the grid, such as -1 when no row
    // is current. Both give code 0 and stop below.
    const qint64 code = cell ? cell->text().toLongLong() : 0;
    if (code <= 0 || !core::mayOpenRecord(QStringLiteral("Nominal")))
        return;
    auto &forms = core::FormRegistry::instance();
    // The form is unloaded before the code and the edit flag are set, so the form shown next
    // starts from this account and not from the one it held.
    forms.unloadForm(QStringLiteral("FNomRecord"));
    rt().vnRecordCode = code;
    rt().vbEditRecord = true;
    if (QWidget *f = core::showRegisteredForm(QStringLiteral("FNomRecord")))
        core::callMember(f, QStringLiteral("SelectFirstTab"));
}

void FAccList::resizeEvent(QResizeEvent *event) {
    const auto px = [](qint64 twips) { return core::twipsToPixels(twips); };
    // The layout is worked out in twips, 15 to a pixel: a window 800 pixels wide gives 12000, and
    // the grid takes 11520 of them, or 768 pixels. The heading takes its place from the grid, so
    // the grid is set first.
    const int w = width() * 15, h = height() * 15;
    shp->setGeometry(px(25), px(50), px(w - 180), px(h - 100));
    GridTrial->setGeometry(px(160), px(500), px(w - 480), px(h - 1500));
    lblRptMainHead->setGeometry(GridTrial->x() + px(850), px(120), GridTrial->width(), px(350));
    QWidget::resizeEvent(event);
}

bool FAccList::eventFilter(QObject *watched, QEvent *event) {
    if (watched == GridTrial && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // With no current row this passes -1, which openRow ignores; the key is still
            // consumed.
            openRow(GridTrial->currentRow());
            return true;
        }
        if (key == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FAccList::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace tarvik::accounts::masters::forms
