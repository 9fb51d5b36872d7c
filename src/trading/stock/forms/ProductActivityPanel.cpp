/*
 * Shows what moved a product in and out of stock, summed by type of voucher, and leads from a sum
 * to its vouchers and on to the window of one voucher. build() reads the sums into activity_, from
 * which showTotals() works out the totals below the list. Choosing a row calls showVoucherList(),
 * which fills vouchers_ and lays the frame fmeVou over the list; choosing a voucher there calls
 * openVoucher(). The opening stock and the vouchers are read for rt().vnPMCODE, the sums for the
 * product passed to build().
 */
#include "trading/stock/forms/ProductActivityPanel.h"

#include "core/posting/StockQuantities.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/Commands.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "core/ui/ReportList.h"
#include "core/ui/TravelBillOpener.h"
#include "platform/Dates.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <algorithm>

namespace tarvik::trading::stock::forms {

using core::rt;
using platform::Quantity;

namespace {

// A heading with its width in twips; width 0 makes a hidden column that carries data for the code.
struct ListColumn {
    const char *caption;
    int width;
    Qt::Alignment align;
};

// Starts the table afresh: clear() empties cells and headings but keeps the row count, so that is
// set to 0 separately. The hidden state is set for shown columns too, which brings back a column
// an earlier layout had hidden.
void setListColumns(QTableWidget *t, std::initializer_list<ListColumn> columns) {
    t->clear();
    t->setRowCount(0);
    t->setColumnCount(int(columns.size()));
    int i = 0;
    for (const ListColumn &c : columns) {
        auto *h = new QTableWidgetItem(QString::fromLatin1(c.caption));
        h->setTextAlignment(c.align | Qt::AlignVCenter);
        t->setHorizontalHeaderItem(i, h);
        t->setColumnWidth(i, core::twipsToPixels(c.width));
        t->setColumnHidden(i, c.width == 0);
        ++i;
    }
}

// The last column is hidden and holds the voucher type, which showVoucherList() reads back from
// the chosen row.
void addActivityColumns(QTableWidget *list) {
    setListColumns(list, {{"Type Of Voucher", 2900, Qt::AlignLeft},
                          {"From - To", 3000, Qt::AlignHCenter},
                          {"Count", 2200, Qt::AlignHCenter},
                          {"Inwards", 1475, Qt::AlignRight},
                          {"Outwards", 1475, Qt::AlignRight},
                          {"", 0, Qt::AlignRight}});
}

QString totalText(const Quantity &q) {
    return q.toString(2) + QLatin1Char(' ');
}

// A row marked reportPeriod shows the report's period instead of its own first and last dates.
// Without a valid report start the period begins with the year's start; it ends at the year's
// totalsTo() in both cases.
QString periodText(const ProductActivityRow &r) {
    if (r.reportPeriod) {
        const core::YearContext y = core::YearContext::fromRunTime();
        return platform::dates::toDisplay(rt().vdReportFrom.isValid() ? rt().vdReportFrom
                                                                      : y.start) +
               QStringLiteral(" - ") + platform::dates::toDisplay(y.totalsTo());
    }
    return platform::dates::toDisplay(r.first) + QStringLiteral(" - ") +
           platform::dates::toDisplay(r.last);
}

} // namespace

ProductActivityPanel::ProductActivityPanel(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ProductActivityPanel"));
    ListVActivity = core::reportList(this, QStringLiteral("ListVActivity"));
    ListVActivity->setGeometry(core::twipsToPixels(120), core::twipsToPixels(120),
                               core::twipsToPixels(9200), core::twipsToPixels(3400));
    chkOpBalance = core::namedChildAt<QCheckBox>(this, QStringLiteral("chkOpBalance"), 120, 3650,
                                                 2400, 285, QStringLiteral("Include Opp.Balance"));
    lblGtOpBal =
        core::namedChildAt<QLabel>(this, QStringLiteral("lblGtOpBal"), 2600, 3650, 1600, 285);
    labDrTotal =
        core::namedChildAt<QLabel>(this, QStringLiteral("labDrTotal"), 6200, 3650, 1475, 285);
    labCrTotal =
        core::namedChildAt<QLabel>(this, QStringLiteral("labCrTotal"), 7700, 3650, 1475, 285);
    lblBalance =
        core::namedChildAt<QLabel>(this, QStringLiteral("lblBalance"), 4200, 4050, 5000, 285);
    for (QLabel *l : {lblGtOpBal, labDrTotal, labCrTotal, lblBalance})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fmeVou = core::namedChildAt<QGroupBox>(this, QStringLiteral("fmeVou"), 2400, 120, 6400, 2800);
    // The frame lies over the activity list and needs a background of its own, or the rows beneath
    // would show through.
    fmeVou->setStyleSheet(QStringLiteral("QGroupBox { background: rgb(255, 250, 255); }"));
    lstVouCher = core::reportList(fmeVou, QStringLiteral("lstVouCher"));
    lstVouCher->setGeometry(core::twipsToPixels(60), core::twipsToPixels(240),
                            core::twipsToPixels(6280), core::twipsToPixels(2500));
    fmeVou->hide();
    // Gives the list its headings before the first build().
    addActivityColumns(ListVActivity);
    // A toggle works the totals out again from the activity_ already held; the activity itself is
    // not read again.
    connect(chkOpBalance, &QCheckBox::toggled, this, [this] { showTotals(); });
    core::onRowChosen(ListVActivity, [this](int row) { showVoucherList(row); });
    core::onRowChosen(lstVouCher, [this](int row) { openVoucher(row); });
}

void ProductActivityPanel::build(qint64 product) {
    product_ = product;
    // Emptied before the reading, so a database error leaves an empty list and not the rows of the
    // product shown before.
    activity_ = {};
    addActivityColumns(ListVActivity);
    core::runGuarded(window(), [&] {
        activity_ = readProductActivity(rt().voConData, core::YearContext::fromRunTime(), product);
    });
    const QString blanks = QStringLiteral("    ");
    ListVActivity->setRowCount(int(activity_.rows.size()));
    for (int i = 0; i < int(activity_.rows.size()); ++i) {
        const ProductActivityRow &r = activity_.rows[size_t(i)];
        core::setReportCell(ListVActivity, i, 0, r.kind, Qt::AlignLeft);
        core::setReportCell(ListVActivity, i, 1, periodText(r), Qt::AlignHCenter);
        core::setReportCell(ListVActivity, i, 2, QString::number(r.count), Qt::AlignHCenter);
        // A side without a quantity stays blank, which keeps it apart from a real 0.00. The
        // trailing blanks hold the figure off the column's right edge.
        core::setReportCell(ListVActivity, i, 3, r.in ? r.in->toString(2) + blanks : QString(),
                            Qt::AlignRight);
        core::setReportCell(ListVActivity, i, 4, r.out ? r.out->toString(2) + blanks : QString(),
                            Qt::AlignRight);
        core::setReportCell(ListVActivity, i, 5, QString::number(r.type), Qt::AlignRight);
    }
    showTotals();
}

void ProductActivityPanel::showTotals() {
    // Stays without a value when the box is not ticked or the reading fails; activityTotals() gets
    // it in that form.
    std::optional<Quantity> opening;
    if (chkOpBalance->isChecked())
        core::runGuarded(window(),
                         [&] { opening = core::GetOpeningStock(rt().voConData, rt().vnPMCODE); });
    const ActivityTotals t = activityTotals(activity_, opening);
    lblGtOpBal->setText(totalText(t.opening));
    labDrTotal->setText(totalText(t.totalIn));
    labCrTotal->setText(totalText(t.totalOut));
    lblBalance->setText(QStringLiteral("Balance ------>            ") + totalText(t.balance));
}

// Finds the vouchers behind one row by the type in its hidden column 5. When the reading fails or
// finds none, the frame and vouchers_ stay as they were.
void ProductActivityPanel::showVoucherList(int activityRow) {
    if (activityRow < 0 || activityRow >= ListVActivity->rowCount())
        return;
    const int type = ListVActivity->item(activityRow, 5)->text().toInt();
    std::vector<ProductVoucher> found;
    core::runGuarded(window(), [&] {
        found = readProductVouchers(rt().voConData, core::YearContext::fromRunTime(), rt().vnPMCODE,
                                    type);
    });
    if (found.empty())
        return;
    // Kept in the order of the rows below, since openVoucher() uses the row number as an index
    // into it.
    vouchers_ = std::move(found);
    setListColumns(lstVouCher, {{"Vou.No", 1325, Qt::AlignLeft},
                                {"Vou.Date", 1350, Qt::AlignLeft},
                                {"Inwards", 1600, Qt::AlignRight},
                                {"Outwards", 1600, Qt::AlignRight},
                                {"", 0, Qt::AlignLeft},
                                {"", 0, Qt::AlignLeft}});
    const QString blanks = QStringLiteral("   ");
    lstVouCher->setRowCount(int(vouchers_.size()));
    for (int i = 0; i < int(vouchers_.size()); ++i) {
        const ProductVoucher &v = vouchers_[size_t(i)];
        core::setReportCell(lstVouCher, i, 0, v.number, Qt::AlignLeft);
        core::setReportCell(lstVouCher, i, 1, platform::dates::toDisplay(v.date), Qt::AlignLeft);
        core::setReportCell(lstVouCher, i, 2,
                            v.in ? v.in->toString(2) + blanks : QStringLiteral(" "),
                            Qt::AlignRight);
        core::setReportCell(lstVouCher, i, 3,
                            v.out ? v.out->toString(2) + blanks : QStringLiteral(" "),
                            Qt::AlignRight);
        core::setReportCell(lstVouCher, i, 4, QString::number(v.type), Qt::AlignLeft);
        core::setReportCell(lstVouCher, i, 5, QString::number(v.tranId), Qt::AlignLeft);
    }
    fmeVou->setTitle(ListVActivity->item(activityRow, 0)->text());
    // Moves the frame down 300 twips for each row above the chosen one, so that it opens near that
    // row. With the list at 120 twips, row 4 gives 120 + 1200 = 1320. From row 10 on the offset is
    // subtracted: 120 - 3000 is negative, and the frame goes to the top at 0.
    const int offset = core::twipsToPixels(300) * activityRow;
    const int top = ListVActivity->y() + (activityRow < 10 ? offset : -offset);
    fmeVou->move(fmeVou->x(), std::max(0, top));
    fmeVou->show();
    fmeVou->raise();
    // The keyboard starts on the first voucher, ready for Enter or the arrow keys.
    lstVouCher->setCurrentCell(0, 0);
    lstVouCher->setFocus();
}

// Picks the window by voucher type: 10 and 11 sales and sales returns, 12 and 13 the purchase
// window, 31 to 36 and 41 to 46 stock transfers. Another type opens nothing.
void ProductActivityPanel::openVoucher(int voucherRow) {
    if (voucherRow < 0 || voucherRow >= int(vouchers_.size()))
        return;
    const ProductVoucher &v = vouchers_[size_t(voucherRow)];
    auto &forms = core::FormRegistry::instance();
    // Asks the registry first, so a window that is not registered gives null and the voucher is
    // left unopened.
    const auto formFor = [&](const QString &name) -> QWidget * {
        return forms.isRegistered(name) ? forms.form(name) : nullptr;
    };
    const int t = v.type;
    if (t == 10 || t == 11) {
        // Travel invoicing's own bills open in the travel invoice window, never in the sales one.
        if (core::openTravelBill(t, v.number))
            return;
        QWidget *f = formFor(QStringLiteral("FSales"));
        if (!f)
            return;
        // The form gets its type before the details are loaded, and is shown after both.
        core::writeText(f, QStringLiteral("txtVrType"), QString::number(t));
        core::callMember(f,
                         t == 10 ? QStringLiteral("DisplaySalesDetails")
                                 : QStringLiteral("DisplaySalesReturnDetails"),
                         {v.number, t});
        core::showRegisteredForm(QStringLiteral("FSales"));
    } else if (t == 12 || t == 13) {
        QWidget *f = formFor(QStringLiteral("FPurch"));
        if (!f)
            return;
        core::writeText(f, QStringLiteral("txtmVrType"), QString::number(t));
        // The purchase window may keep TranID as a child control or as a property; the id goes to
        // whichever it has.
        if (f->findChild<QWidget *>(QStringLiteral("TranID")))
            core::writeText(f, QStringLiteral("TranID"), QString::number(v.tranId));
        else
            f->setProperty("TranID", v.tranId);
        // Without a transaction id there is no stored voucher to show, so the window stays closed.
        if (v.tranId == 0)
            return;
        core::showRegisteredForm(QStringLiteral("FPurch"));
        core::focusControl(f, QStringLiteral("txtInvNo"));
    } else if ((t >= 31 && t <= 36) || (t >= 41 && t <= 46)) {
        QWidget *f = formFor(QStringLiteral("FStockTransfer"));
        if (!f)
            return;
        // Set before the loading, as the transfer window expects of those who open it.
        f->setProperty("mTransferType", t);
        // The number passes through an integer, which drops leading zeros: "007" is looked up as
        // "7". A text that is no number becomes "0".
        core::callMember(f, QStringLiteral("DisplayTransferDetail"),
                         {t, QString::number(v.number.toLongLong())});
        // mTransFind tells whether the transfer was found; without it an empty window would come
        // up.
        if (f->property("mTransFind").toBool())
            core::showRegisteredForm(QStringLiteral("FStockTransfer"));
    }
}

// True means a frame was open and is now hidden, false that there was nothing to hide, so the
// caller can tell whether its request has been used up. vouchers_ keeps its rows.
bool ProductActivityPanel::hideVoucherFrame() {
    if (!fmeVou->isVisible())
        return false;
    fmeVou->hide();
    return true;
}

} // namespace tarvik::trading::stock::forms
