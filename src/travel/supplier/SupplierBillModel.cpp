#include "travel/supplier/SupplierBillModel.h"

#include "core/posting/NumberSeries.h"
#include "core/session/TextFormat.h"
#include "platform/Dates.h"
#include "platform/Rounding.h"
#include "travel/supplier/BillAmounts.h"

#include <QDate>

namespace tarvik::travel::supplier {

using platform::Db;
using platform::Money;
using platform::Quantity;

namespace {

constexpr int ItemRows = 12;
constexpr int AccountRows = 6;

const QString additionalFormat = QStringLiteral(
    "<Code           |<Account Name                                                  |<Narration"
    "                 |<Debit                      |<Credit                  ");
const QString accountFormat = QStringLiteral(
    "<Code           |<Account Name                                                               "
    "|<Narration                           |<Debit                         |<Credit              "
    "       ||");

bool filled(const QString &text) {
    return !text.trimmed().isEmpty();
}

} // namespace

QString itemGridFormat() {
    return QStringLiteral(
        "<Code        |<Description                                                    |<Unit      "
        " "
        "|>Qty               |>Rate               |>Amount            |>VAT Code|>Total Amount    "
        "|>V.A.T  |>Description              |||>Profit Centre                                     "
        "||");
}

QString extraAccountListSql() {
    return QStringLiteral("SELECT QEL0011.NANAME, QEL0011.NACCUSRCODE, QEL0011.ACGRPCODE, "
                          "QEL0011.NACCODE, QEL0011.NACCODE FROM QEL0011 WHERE "
                          "QEL0011.ACGRPCODE=12 or QEL0011.ACGRPCODE=15");
}

SupplierBillModel::SupplierBillModel(BillSettings s) : settings(std::move(s)) {
    GrdTrans.TheFormatString = itemGridFormat();
    GrdTrans.InitialRows = ItemRows;
    GrdAdditional.TheFormatString = additionalFormat;
    GrdAdditional.InitialRows = AccountRows;
    GrdAdd.TheFormatString = accountFormat;
    GrdAdd.InitialRows = AccountRows;
    // The links follow the item rows as the grid inserts, removes and resizes them.
    core::GridCells &cells = GrdTrans.cells();
    QObject::connect(&cells, &core::GridCells::rowsInserted,
                     [this](const QModelIndex &, int first, int last) {
                         links_.insert(links_.begin() + std::min<int>(first + 1, links_.size()),
                                       size_t(last - first + 1), OrderLink{});
                     });
    QObject::connect(&cells, &core::GridCells::rowsRemoved,
                     [this](const QModelIndex &, int first, int last) {
                         const int from = std::min<int>(first + 1, links_.size());
                         const int to = std::min<int>(last + 2, links_.size());
                         links_.erase(links_.begin() + from, links_.begin() + to);
                     });
    QObject::connect(&cells, &core::GridCells::modelReset, [this] { syncLinks(); });
    ClearPurchaseForm();
}

void SupplierBillModel::syncLinks() {
    links_.resize(size_t(GrdTrans.Rows()));
}

OrderLink SupplierBillModel::link(int row) const {
    return row > 0 && row < int(links_.size()) ? links_[size_t(row)] : OrderLink{};
}

void SupplierBillModel::setLink(int row, const OrderLink &l) {
    syncLinks();
    if (row > 0 && row < int(links_.size()))
        links_[size_t(row)] = l;
}

void SupplierBillModel::ClearPurchaseForm() {
    clearItems();
    GrdAdditional.Clear();
    GrdAdd.Clear();
    header = {};
    totals_ = {};
    billedNet_.clear();
    vatByCode_.clear();
    mCurrentRow = 1;
    mNextExtraRow = 1;
    mFormEmpty = true;
}

void SupplierBillModel::clearItems() {
    GrdTrans.Clear();
    links_.assign(size_t(GrdTrans.Rows()), OrderLink{});
    mNextOrderRow = 1;
}

void SupplierBillModel::loadOrders(const Db &db, const std::vector<OpenOrder> &orders) {
    clearItems();
    for (const OpenOrder &o : orders)
        appendOrder(db, o);
}

void SupplierBillModel::appendOrder(const Db &db, const OpenOrder &order) {
    if (order.lines.empty())
        return;
    mFormEmpty = false;
    header.reference = order.billReference();
    // The posting date of an order load is the computer's date, not the working date.
    header.postingDate = platform::dates::toDisplay(QDate::currentDate());
    header.supplier = order.supplier;
    header.invoiceAmount = order.grossAmount;
    header.freight = order.freight;
    std::vector<qint64> products;
    for (const OrderLine &l : order.lines)
        products.push_back(l.productCode);
    settings.learnProducts(db, products);

    core::STDGRID &g = GrdTrans;
    for (const OrderLine &l : order.lines) {
        const int r = mNextOrderRow;
        // An empty row always stays below the last line.
        while (r + 1 >= g.Rows())
            g.cells().appendRow();
        const Money total = l.amountWithVat();
        g.setGrd(r, ItemCol::Code, l.productUserCode);
        g.setGrd(r, ItemCol::Description, l.productName);
        g.setGrd(r, ItemCol::Unit, l.unit);
        g.setGrd(r, ItemCol::Qty, l.qty.toString(2));
        g.setGrd(r, ItemCol::Rate, twoPlaces(l.rate));
        g.setGrd(r, ItemCol::Amount, twoPlaces(l.amount));
        g.setGrd(r, ItemCol::VatCode, QString::number(l.taxNo));
        g.setGrd(r, ItemCol::Total, twoPlaces(total));
        g.setGrd(r, ItemCol::Vat, twoPlaces(l.taxPercent));
        g.setGrd(r, ItemCol::LineText, l.description);
        g.setGrd(r, ItemCol::VatRate, twoPlaces(l.taxPercent));
        g.setGrd(r, ItemCol::TaxNo, QString::number(l.taxNo));
        g.setGrd(r, ItemCol::ProfitCentre, l.profitCentre);
        g.setGrd(r, ItemCol::PurchaseAccount, QString());
        g.setGrd(r, ItemCol::Product, QString::number(l.productCode));
        setLink(r, {order.tranId, order.yearId, order.folderNo, total, l.amount, l.slno});
        mNextOrderRow = r + 1;
    }
    mCurrentRow = mNextOrderRow;
    CalCulateTotalPurchase();
}

void SupplierBillModel::FillProductRow(const Db &db, int row, const ProductRow &p) {
    core::STDGRID &g = GrdTrans;
    if (row < 1 || row >= g.Rows())
        return;
    settings.learnProducts(db, {p.code});
    g.setGrd(row, ItemCol::Code, p.userCode);
    g.setGrd(row, ItemCol::Description, p.name);
    g.setGrd(row, ItemCol::Rate, twoPlaces(p.purchaseRate));
    g.setGrd(row, ItemCol::Vat, twoPlaces(p.taxRate));
    g.setGrd(row, ItemCol::VatCode, QString::number(p.taxNo));
    g.setGrd(row, ItemCol::VatRate, twoPlaces(p.taxRate));
    g.setGrd(row, ItemCol::TaxNo, QString::number(p.taxNo));
    g.setGrd(row, ItemCol::Product, QString::number(p.code));
    // A product picked by hand bills no order line.
    setLink(row, {});
}

void SupplierBillModel::CalCulateTotalPurchase() {
    core::STDGRID &g = GrdTrans;
    BillTotals t;
    billedNet_.assign(size_t(g.Rows()), Money());
    vatByCode_.clear();
    std::map<qint64, platform::PercentSum> exactVat;
    for (int r = 1; r < g.Rows(); ++r) {
        const Quantity qty = core::readLeadingQuantity(g.Grd(r, ItemCol::Qty)).value_or(Quantity());
        const Money rate = core::leadingAmount(g.Grd(r, ItemCol::Rate));
        // An incomplete line counts nothing and keeps its cells as they are.
        if (!filled(g.Grd(r, ItemCol::Code)) || !filled(g.Grd(r, ItemCol::Description)) ||
            qty.units() <= 0 || rate.isZero())
            continue;
        t.qty = t.qty + qty;
        const Money amount = platform::timesQuantity(rate, qty, platform::Round::Cent);
        g.setGrd(r, ItemCol::Amount, twoPlaces(amount));
        const Money shownVat = platform::percentOf(
            amount, core::leadingAmount(g.Grd(r, ItemCol::Vat)), platform::Round::Cent);
        g.setGrd(r, ItemCol::Total, twoPlaces(amount + shownVat));
        t.amount += amount;
        billedNet_[size_t(r)] = amount;
        const Money vatRate =
            core::leadingAmount(QString(g.Grd(r, ItemCol::VatRate)).remove(QLatin1Char('%')));
        if (vatRate.units() > 0)
            exactVat[core::leadingWhole(g.Grd(r, ItemCol::TaxNo))].add(amount, vatRate);
    }
    // VAT is rounded once per tax code from its lines' exact sum, as the account grid's VAT rows
    // carry it, and the grand total adds those rows, so the voucher balances.
    for (const auto &[code, exact] : exactVat) {
        const Money vat = exact.rounded(platform::Round::Cent);
        vatByCode_[code] = vat;
        t.vat += vat;
    }
    BuildAccountGrid();
    // The extra account rows are part of what the supplier is owed: the grand total is the other
    // side of every row of the account grid.
    Money extras;
    for (int r = 1; r < GrdAdditional.Rows(); ++r) {
        if (core::leadingAmount(GrdAdditional.Grd(r, AccountCol::Code)).isZero())
            continue;
        const Money dr = core::leadingAmount(GrdAdditional.Grd(r, AccountCol::Debit));
        const Money cr = core::leadingAmount(GrdAdditional.Grd(r, AccountCol::Credit));
        extras += kind == BillKind::Invoice ? dr - cr : cr.abs() - dr.abs();
    }
    t.grand = t.amount + t.vat + extras;
    t.lblTotal = t.amount.isZero() ? QString() : twoPlaces(t.amount);
    t.lblGtQty = t.qty.units() > 0 ? t.qty.toString(2) + QLatin1Char(' ') : QString();
    t.lblGtVAT = t.vat.isZero() ? QString() : twoPlaces(t.vat);
    t.lblGtTotal = twoPlaces(t.grand);
    t.txtInvAmt = t.lblGtTotal;
    t.lblGtCrr = t.grand.isZero() ? QString() : QStringLiteral("Grand Total : ") + t.lblGtTotal;
    t.lblNetVat = totals_.lblNetVat;
    totals_ = t;
}

// GrdAdd, built from memory on every totals run: the nominal lines of the voucher besides the
// creditor (or cash) line, laid out so that they and that line balance:
//  - each line from a folder order: a GRNI row clearing the order line's net AMT (the invoice's
//    cost voucher credited GRNI net of VAT), and, when the bill's net differs from it, a row on
//    the product's purchase account for the difference;
//  - each line typed by hand: its net amount on the product's purchase account;
//  - one VAT row per tax code on its input VAT account, with the VAT the totals show;
//  - the extra rows of GrdAdditional as typed.
// The creditor line is the grand total: items + VAT + extras. A row's amount goes to Debit when
// it has the document's sign (positive for an invoice, negative for a return, whose orders are
// negative) and to Credit, negated, otherwise; the posting takes a return's amounts as absolute
// values on the other side, so both kinds balance.
void SupplierBillModel::BuildAccountGrid() {
    GrdAdd.Clear();
    nextAccountRow_ = 1;
    core::STDGRID &g = GrdTrans;
    billedNet_.resize(size_t(g.Rows()));
    for (int r = 1; r < g.Rows(); ++r) {
        const qint64 product = core::leadingWhole(g.Grd(r, ItemCol::Product));
        if (product <= 0)
            continue;
        const OrderLink l = link(r);
        const Money net = billedNet_[size_t(r)];
        const NominalAccount *purchase = settings.purchaseAccount(product);
        Money toPurchase = net;
        if (l.fromOrder() && filled(g.Grd(r, ItemCol::Code)) && filled(l.folderNo)) {
            // The GRNI row clears the order's net as the grid shows it, rounded once from its
            // exact amount; the difference is taken between the two rounded figures, so a line
            // billed at its order's amount shows none.
            const Money cleared = l.orderNet.rounded(2);
            if (settings.grniLedger)
                appendAccountRow(QString::number(settings.grniLedger->code),
                                 settings.grniLedger->name, cleared);
            toPurchase = net - cleared;
        }
        if (toPurchase.isZero() || !purchase)
            continue;
        appendAccountRow(QString::number(purchase->code), purchase->name, toPurchase);
        g.setGrd(r, ItemCol::PurchaseAccount, QString::number(purchase->code));
    }
    Money netVat;
    for (const auto &[code, vat] : vatByCode_) {
        const auto tax = settings.taxCodes.find(code);
        if (vat.isZero() || tax == settings.taxCodes.end() || tax->second.inputVat.code <= 0)
            continue;
        appendAccountRow(QString::number(tax->second.inputVat.code), tax->second.inputVat.name,
                         vat);
        netVat += vat;
    }
    totals_.lblNetVat = twoPlaces(netVat);
    for (int r = 1; r < GrdAdditional.Rows(); ++r) {
        if (core::leadingAmount(GrdAdditional.Grd(r, AccountCol::Code)).isZero())
            continue;
        if (nextAccountRow_ >= GrdAdd.Rows())
            GrdAdd.cells().appendRow();
        for (int c = AccountCol::Code; c <= AccountCol::Credit; ++c)
            GrdAdd.setGrd(nextAccountRow_, c, GrdAdditional.Grd(r, c));
        ++nextAccountRow_;
    }
}

void SupplierBillModel::appendAccountRow(const QString &code, const QString &name, Money value) {
    if (nextAccountRow_ >= GrdAdd.Rows())
        GrdAdd.cells().appendRow();
    const int r = nextAccountRow_++;
    GrdAdd.setGrd(r, AccountCol::Code, code);
    GrdAdd.setGrd(r, AccountCol::Name, name);
    const bool documentSide = value.isZero() || (value.units() > 0) == (docSign() > 0);
    if (documentSide)
        GrdAdd.setGrd(r, AccountCol::Debit, twoPlaces(value));
    else
        GrdAdd.setGrd(r, AccountCol::Credit, twoPlaces(-value));
}

void SupplierBillModel::addExtraAccount(const ExtraAccount &row) {
    if (row.code != 0) {
        const QString code = QString::number(row.code);
        const QStringList cells{code, row.name, row.narration, row.debit, row.credit};
        bool replaced = false;
        for (int r = 1; r < GrdAdditional.Rows(); ++r)
            if (GrdAdditional.Grd(r, AccountCol::Code) == code) {
                for (int c = 0; c < cells.size(); ++c)
                    GrdAdditional.setGrd(r, c, cells[c]);
                replaced = true;
            }
        if (!replaced) {
            if (mNextExtraRow >= GrdAdditional.Rows())
                GrdAdditional.cells().appendRow();
            for (int c = 0; c < cells.size(); ++c)
                GrdAdditional.setGrd(mNextExtraRow, c, cells[c]);
            ++mNextExtraRow;
        }
    }
    CalCulateTotalPurchase();
    showAccountGridDifference();
}

void SupplierBillModel::showAccountGridDifference() {
    Money debits, credits;
    for (int r = 1; r < GrdAdd.Rows(); ++r) {
        debits += core::leadingAmount(GrdAdd.Grd(r, AccountCol::Debit));
        credits += core::leadingAmount(GrdAdd.Grd(r, AccountCol::Credit));
    }
    const Money difference = (credits - debits).abs();
    totals_.lblGtTotal = difference.toPlainText();
    totals_.txtInvAmt = twoPlaces(difference);
}

bool SupplierBillModel::accountRowHasCode(int addRow) const {
    return !core::leadingAmount(GrdAdd.Grd(addRow, AccountCol::Code)).isZero();
}

bool SupplierBillModel::removeExtraAccount(int addRow) {
    const QString code = GrdAdd.Grd(addRow, AccountCol::Code);
    for (int r = 1; r < GrdAdditional.Rows(); ++r)
        if (GrdAdditional.Grd(r, AccountCol::Code) == code) {
            GrdAdditional.cells().removeRowAt(r);
            GrdAdditional.cells().appendRow();
            mNextExtraRow = std::max(1, mNextExtraRow - 1);
            CalCulateTotalPurchase();
            showAccountGridDifference();
            return true;
        }
    return false;
}

VoucherSides SupplierBillModel::voucherSides() const {
    VoucherSides v;
    const bool invoice = kind == BillKind::Invoice;
    for (int r = 1; r < GrdAdd.Rows(); ++r) {
        if (!filled(GrdAdd.Grd(r, AccountCol::Code)) || !filled(GrdAdd.Grd(r, AccountCol::Name)))
            continue;
        const QString debit = GrdAdd.Grd(r, AccountCol::Debit);
        if (filled(debit)) {
            (invoice ? v.debits : v.credits) +=
                invoice ? core::leadingAmount(debit) : core::leadingAmount(debit).abs();
        } else {
            const Money credit = core::leadingAmount(GrdAdd.Grd(r, AccountCol::Credit));
            (invoice ? v.credits : v.debits) += invoice ? credit : credit.abs();
        }
    }
    (invoice ? v.credits : v.debits) += invoice ? totals_.grand : totals_.grand.abs();
    return v;
}

QString nextDocumentNumber(const Db &db, const core::YearContext &year, BillKind kind) {
    const qint64 next =
        core::PeekNextNumber(db, year,
                             kind == BillKind::Invoice ? QStringLiteral("PURCHASEVRNO")
                                                       : QStringLiteral("PURCHASERENO"));
    return next > 0 ? QString::number(next) : QString();
}

std::optional<ProductRow> readProductRow(const Db &db, const core::YearContext &year,
                                         qint64 productCode) {
    const auto r = db.row(
        QStringLiteral("SELECT P.PMUSERCODE, P.PMNAME, P.TAXNO, P.TAXRATE, U.PRATE FROM QEL0004 P "
                       "INNER JOIN QEL0004UNIT U ON U.PMCODE = P.PMCODE AND U.PMUNIT = P.PMUNIT "
                       "INNER JOIN QEL0015 S ON S.PMCODE = P.PMCODE AND S.BDATE = ? "
                       "WHERE P.PMCODE = ?"),
        {platform::dates::toVariant(year.end), productCode});
    if (!r)
        return std::nullopt;
    return ProductRow{productCode,
                      r->text(QStringLiteral("PMUSERCODE")),
                      r->text(QStringLiteral("PMNAME")),
                      r->integer(QStringLiteral("TAXNO")),
                      r->money(QStringLiteral("TAXRATE")),
                      r->money(QStringLiteral("PRATE"))};
}

} // namespace tarvik::travel::supplier
