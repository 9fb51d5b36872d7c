/*
 * Lets the user find a product by code or name and hands the chosen one to the document window by
 * signal. Typing, a heading click, the refresh button, open() and fill() end in fillList(), which
 * reads the products into rows_ and mirrors them in ListV. Row i of the list is element i of
 * rows_, and selected() relies on that. A choice goes through chooseSelected(), which hides the
 * frame before it signals. A window that wants the frame beside a grid row calls placeBy() before
 * open().
 */
#include "trading/stock/forms/ItemListPanel.h"

#include "core/session/RunTimeState.h"
#include "core/ui/Commands.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/Guarded.h"
#include "core/ui/ReportList.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

namespace tarvik::trading::stock::forms {

using core::rt;

ItemListPanel::ItemListPanel(QWidget *parent) : QGroupBox(parent) {
    setObjectName(QStringLiteral("fmeItemList"));
    TxtSearch =
        core::namedChildAt<QLineEdit>(this, QStringLiteral("TxtSearch"), 120, 240, 5200, 285);
    ListV = core::reportList(this, QStringLiteral("ListV"));
    ListV->setGeometry(core::twipsToPixels(120), core::twipsToPixels(600),
                       core::twipsToPixels(5600), core::twipsToPixels(2600));
    lblChr = core::namedChildAt<QLabel>(this, QStringLiteral("lblChr"), 5400, 240, 300, 285);
    resize(core::twipsToPixels(5850), core::twipsToPixels(3300));
    // The filter sees Enter and Esc before the box or the list handles them.
    TxtSearch->installEventFilter(this);
    ListV->installEventFilter(this);
    // textEdited comes from typing, not from clear() or setText(), so the code can empty the box
    // without starting a search. A box the user empties leaves the last list standing.
    connect(TxtSearch, &QLineEdit::textEdited, this, [this](const QString &text) {
        // The typist keeps the search box while the list follows.
        if (!text.isEmpty())
            fillList(text, false);
    });
    connect(ListV, &QTableWidget::cellDoubleClicked, this, [this] { chooseSelected(); });
    // Hidden explicitly, so that showing the parent window does not bring the panel up with it.
    hide();
}

// A second call returns at once; otherwise one heading click would switch the field and search
// twice.
void ItemListPanel::useSwitchableSearch() {
    if (switchable_)
        return;
    switchable_ = true;
    cmdNew = core::namedChildAt<QPushButton>(this, QStringLiteral("cmdNew"), 120, 3240, 1300, 330);
    cmdNew->setText(QStringLiteral("&New"));
    BtnFinish =
        core::namedChildAt<QPushButton>(this, QStringLiteral("BtnFinish"), 1500, 3240, 1300, 330);
    BtnFinish->setText(QStringLiteral("&Select"));
    BtnfrmCancel = core::namedChildAt<QPushButton>(this, QStringLiteral("BtnfrmCancel"), 2880, 3240,
                                                   1300, 330);
    BtnfrmCancel->setText(QStringLiteral("&Close"));
    PctRefresh =
        core::namedChildAt<QPushButton>(this, QStringLiteral("PctRefresh"), 4260, 3240, 1300, 330);
    PctRefresh->setText(QStringLiteral("&Refresh"));
    // The frame grows for the button row: the buttons end at 3240 + 330 = 3570 twips, below the
    // earlier height of 3300.
    resize(core::twipsToPixels(5850), core::twipsToPixels(3700));
    connect(cmdNew, &QPushButton::clicked, this,
            [] { core::runCommand(QStringLiteral("trading.stock.newProduct")); });
    connect(BtnFinish, &QPushButton::clicked, this, [this] { chooseSelected(); });
    connect(BtnfrmCancel, &QPushButton::clicked, this, [this] {
        hide();
        emit cancelled();
    });
    connect(PctRefresh, &QPushButton::clicked, this,
            [this] { fillList(TxtSearch->text(), false); });
    connect(ListV->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { switchSearchField(column); });
}

// The panel's own field, set by setSearchBy() or a heading click, wins over the program's setting.
// Until then a change of that setting takes effect at the next search.
int ItemListPanel::searchBy() const {
    return searchBy_.value_or(rt().viProductSearchBy);
}

// Column 0 gives 1 (user code), the name column gives 2. The signal goes out before the list is
// filled again, so a listener already knows the new field by then.
void ItemListPanel::switchSearchField(int column) {
    searchBy_ = column == 0 ? 1 : 2;
    emit searchFieldChanged(*searchBy_);
    setHeadings();
    // The box emptied, the list shows every product in the new order.
    TxtSearch->clear();
    TxtSearch->setFocus();
    fillList(QString(), false);
}

// The labels go to existing columns, so the column count must be set first. The third label is
// empty because its column, the product code, is hidden.
void ItemListPanel::setHeadings() {
    if (!switchable_) {
        ListV->setHorizontalHeaderLabels(
            {QStringLiteral("  Code"), QStringLiteral("  Product Description"), QString()});
        return;
    }
    const QString marker = QStringLiteral(" ^");
    const bool byCode = searchBy() == 1;
    ListV->setHorizontalHeaderLabels(
        {QStringLiteral("Code ") + (byCode ? marker : QString()),
         QStringLiteral("Product Name ") + (byCode ? QString() : marker), QString()});
}

bool ItemListPanel::open() {
    return fillList(TxtSearch->text(), true);
}

bool ItemListPanel::fill(const QString &search) {
    return fillList(search, true);
}

// Reads into a local vector first, so a failed or empty search leaves rows_ and ListV in step with
// each other. The focus moves to the list when `focusList` is set; typing passes false.
bool ItemListPanel::fillList(const QString &search, bool focusList) {
    std::vector<ProductSearchRow> found;
    const bool ok = core::runGuarded(
        window(), [&] { found = findProducts(rt().voConData, search, searchBy(), switchable_); });
    lblChr->clear();
    if (!ok || found.empty())
        return false;
    rows_ = std::move(found);
    // clear() drops the heading items along with the cells, which is why setHeadings() follows.
    ListV->clear();
    ListV->setColumnCount(3);
    setHeadings();
    ListV->setColumnWidth(0, core::twipsToPixels(1500));
    ListV->setColumnWidth(1, core::twipsToPixels(3800));
    ListV->setColumnHidden(2, true);
    ListV->setRowCount(int(rows_.size()));
    for (int i = 0; i < int(rows_.size()); ++i) {
        const ProductSearchRow &r = rows_[size_t(i)];
        ListV->setItem(i, 0, new QTableWidgetItem(r.userCode));
        ListV->setItem(i, 1, new QTableWidgetItem(r.name));
        ListV->setItem(i, 2, new QTableWidgetItem(QString::number(r.product)));
    }
    // Makes the first product current, so Enter can take it without an arrow key.
    ListV->setCurrentCell(0, 0);
    show();
    raise();
    if (focusList)
        ListV->setFocus();
    return true;
}

// Emits nothing, unlike Esc or the Close button, which also send cancelled().
void ItemListPanel::close() {
    hide();
}

int ItemListPanel::layOutChildren(int width) {
    constexpr int margin = 6, gap = 4;
    const int boxHeight = TxtSearch->sizeHint().height();
    // The box takes half the width, at least 120 pixels, and the label the rest. At width 600 the
    // box is 300 wide and the label 600 - 300 - 12 - 4 = 284; at width 100 the label's share would
    // be negative and becomes 0.
    TxtSearch->setGeometry(margin, margin, std::max(width / 2, 120), boxHeight);
    lblChr->setGeometry(TxtSearch->geometry().right() + gap, margin,
                        std::max(width - TxtSearch->width() - 2 * margin - gap, 0), boxHeight);
    const int listTop = margin + boxHeight + gap;
    // A row more than shown, for the header's and the scroll bar's own margins.
    const int listHeight = ListV->horizontalHeader()->sizeHint().height() +
                           (ShownRows + 1) * ListV->verticalHeader()->defaultSectionSize() +
                           2 * ListV->frameWidth() +
                           ListV->horizontalScrollBar()->sizeHint().height();
    ListV->setGeometry(margin, listTop, width - 2 * margin, listHeight);
    int bottom = listTop + listHeight;
    if (switchable_) {
        int left = margin;
        const int buttonTop = bottom + gap;
        for (QPushButton *b : {cmdNew, BtnFinish, BtnfrmCancel, PctRefresh}) {
            b->setGeometry(left, buttonTop, b->sizeHint().width(), b->sizeHint().height());
            left += b->width() + gap;
        }
        bottom = buttonTop + cmdNew->sizeHint().height();
    }
    return bottom + margin;
}

void ItemListPanel::placeBy(QWidget *host, const QAbstractItemView *grid, int viewRow) {
    // A new host means a new parent. The explicit hide keeps the frame waiting for the next open()
    // even if the host is shown later.
    if (parentWidget() != host) {
        setParent(host);
        hide();
    }
    const QPoint gridTopLeft = grid->mapTo(host, QPoint(0, 0));
    const int width = grid->width();
    const int height = layOutChildren(width);
    QRect row = grid->visualRect(grid->model()->index(std::max(viewRow, 0), 0));
    // A grid without that row gives no valid rectangle; the upper half of its viewport then stands
    // in for the row.
    if (!row.isValid())
        row = QRect(0, 0, 1, grid->viewport()->height() / 2);
    const int rowTop = grid->viewport()->mapTo(host, row.topLeft()).y();
    const int rowBottom = grid->viewport()->mapTo(host, row.bottomLeft()).y() + 1;
    // Example with a host 600 high: a row from 400 to 420 and a frame of 300 would end at 720, so
    // the frame goes above, at 100. With a row from 250 to 270 and a frame of 360 neither side
    // fits, and the top becomes 600 - 360 = 240.
    int top = rowBottom;
    if (top + height > host->height())
        top = rowTop - height >= 0 ? rowTop - height : std::max(host->height() - height, 0);
    setGeometry(gridTopLeft.x(), top, width, height);
}

std::optional<ProductSearchRow> ItemListPanel::selected() const {
    const int row = ListV->currentRow();
    if (row < 0 || row >= int(rows_.size()) || ListV->rowCount() == 0)
        return std::nullopt;
    return rows_[size_t(row)];
}

// Works on a copy of the row, so a listener may fill the list again while it still uses the
// product. Hiding first leaves the listener free to set the focus.
void ItemListPanel::chooseSelected() {
    const auto product = selected();
    if (!product)
        return;
    hide();
    emit productChosen(*product);
}

bool ItemListPanel::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress && (watched == TxtSearch || watched == ListV)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Clearing does not start a search, so the current row is still the one found for the
            // typed text.
            if (watched == TxtSearch)
                TxtSearch->clear();
            chooseSelected();
            // Consumed even when there was nothing to choose, so the window does not also take
            // Enter as a move to the next field.
            return true;
        }
        if (key == Qt::Key_Escape) {
            hide();
            emit cancelled();
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

} // namespace tarvik::trading::stock::forms
