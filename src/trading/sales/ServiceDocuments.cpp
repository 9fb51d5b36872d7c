/*
 * Saves, loads and deletes service invoices, orders and proformas, whose tables and number counter
 * come from one table of kinds. A save checks the amounts, the required choices and the text
 * lengths before it draws a number, so an entry refused by these checks uses none up. Grid rows
 * are packed into stored lines by joining their texts, and loaded lines can be unpacked into rows
 * again. One description of the document serves both save and delete in the shared lifecycle code;
 * an invoice adds locks, a voucher and a VAT register entry, while the other kinds write just
 * header and lines.
 */
#include "trading/sales/ServiceDocuments.h"

#include "core/posting/DocumentLifecycle.h"
#include "core/posting/NumberSeries.h"
#include "core/session/AmountField.h"
#include "core/session/TextFormat.h"
#include "platform/Rounding.h"
#include "platform/RowWriter.h"
#include "trading/common/DocumentMoney.h"
#include "trading/common/DocumentRows.h"
#include "trading/sales/SalesLedger.h"

namespace tarvik::trading::sales {

using platform::Db;
using platform::Money;

namespace {

// The order of the entries matters: serviceKindAt takes a position in this array, so index 1 gives
// Order, and serviceKindInfo falls back to the first entry.
constexpr ServiceKindInfo kinds[] = {
    {ServiceKind::Invoice, "Invoice", "SERVICENO", "QEL0008SINV_", "QEL0009SINV_",
     "Service Details", "  Inv.No", true},
    {ServiceKind::Order, "Quota", "SERVICEORDERNO", "QEL0008SQT_", "QEL0009SQT_",
     "Service Order Details", "  Order No", false},
    {ServiceKind::Proforma, "Proforma", "SERVICEPERNO", "QEL0008SPER_", "QEL0009SPER_",
     "Service Proforma Details", "  Inv.No", false},
};

QString serviceHeaderTable(const core::YearContext &year, ServiceKind kind) {
    return year.table(QString::fromLatin1(serviceKindInfo(kind).header));
}

QString serviceLineTable(const core::YearContext &year, ServiceKind kind) {
    return year.table(QString::fromLatin1(serviceKindInfo(kind).lines));
}

// What a stored invoice posted: its voucher, its open item and its VAT line, all by type 16 and
// its number; the header and lines are removed by the caller.
core::PostedDocument postedInvoice(qint64 vrno) {
    core::PostedDocument doc;
    doc.vrtype = int(ServiceKind::Invoice);
    doc.vrno = vrno;
    return doc;
}

// The lifecycle of a service document, known by its number and type; an invoice's stored version
// locks its customer and own item and takes back its voucher.
core::DocumentSave serviceSave(const core::YearContext &year, ServiceKind kind,
                               const QString &number) {
    core::DocumentSave s;
    // Number and type together find the header row; the line table is named here so that the
    // lifecycle handles the lines along with it.
    s.document = {serviceHeaderTable(year, kind),
                  {{"VRNO", number}, {"VRTYPE", int(kind)}},
                  {serviceLineTable(year, kind)}};
    // Orders and proformas post nothing, so they end here with no stored locks and no voucher to
    // take back.
    if (kind != ServiceKind::Invoice)
        return s;
    // The locks come from the stored header because a change may replace the customer. If the
    // stored invoice has customer 12 and the screen 15, this adds 12 and saveServiceDocument adds
    // 15. The year is captured by value, so the function does not depend on the caller's object.
    s.storedLocks = [year](const platform::Row &h) {
        core::SaveLocks l;
        // Code 0 stands for no customer, which a cash invoice may have, so there is no party to
        // lock.
        if (const qint64 party = h.integer(QStringLiteral("PRTYCODE")); party != 0)
            l.parties.insert(party);
        // Number, type and year are the same three values under which postInvoice writes the open
        // item; the two places must agree.
        l.receivables.insert({common::numberValue(h.text(QStringLiteral("VRNO"))),
                              int(ServiceKind::Invoice), year.yearId});
        return l;
    };
    s.posted = [](const platform::Row &h) -> std::optional<core::PostedDocument> {
        return postedInvoice(common::numberValue(h.text(QStringLiteral("VRNO"))));
    };
    return s;
}

// Voucher lines carry the account's group beside the account. The service and VAT accounts need
// this lookup, while cash and debtors have constant groups.
qint64 accountGroup(const Db &db, qint64 naccode) {
    return platform::toInteger(
        db.scalar(QStringLiteral("SELECT ACGRPCODE FROM QEL0011 WHERE NACCODE = ?"), {naccode}));
}

// The header row of a document numbered `number`.
platform::RowValues serviceHeader(const ServiceRecord &r, const QString &number,
                                  const ServiceTotals &totals, const ServiceSaver &saver) {
    // The kind must be set: saveServiceDocument has run checkServiceDocument, which refuses a
    // record without one, before it builds this row.
    const ServiceKind kind = *r.kind;
    // The order box is shown for invoices only: a new order or proforma stores it empty.
    const QString orderNo = kind == ServiceKind::Invoice || r.editing ? r.orderNo : QString();
    // A save builds this row twice: first with an empty number to measure the texts, then through
    // writeDocument with the final one. A column added here is therefore covered by both steps.
    return {{"TRANID", common::numberValue(number)},
            {"VRTYPE", int(kind)},
            {"VRREF", common::textValue(r.reference.trimmed())},
            {"VRNO", number},
            {"VRDATE", r.date},
            {"ORDNO", common::textValue(orderNo)},
            {"PRTYCODE", r.customer},
            {"PRTYNAME", common::textValue(r.customerName.trimmed())},
            {"PRTYADD1", common::textValue(r.address1.trimmed())},
            {"PRTYADD2", common::textValue(r.address2.trimmed())},
            {"PRTYADD3", common::textValue(r.address3.trimmed())},
            {"NACCODE", r.serviceAccount},
            {"MODE", r.mode},
            {"NETAMT", totals.net.toVariant()},
            {"NETVAT", totals.vat.toVariant()},
            {"LUPDATE", r.date},
            {"UID", saver.uid}};
}

// Runs as the write step of the save, for new and changed documents alike. It inserts lines and
// removes none, so clearing the earlier version's lines is left to the lifecycle.
void writeDocument(const core::DocumentWork &w, const ServiceRecord &r, const QString &number,
                   const ServiceTotals &totals, const std::optional<ServiceTaxCode> &code,
                   const ServiceSaver &saver) {
    const Db &db = w.db;
    const ServiceKind kind = *r.kind;
    core::writeHeader(w, serviceHeader(r, number, totals, saver));
    const QString lines = serviceLineTable(w.year, kind);
    // Orders and proformas store their narration trimmed, an invoice keeps it as typed. The lines
    // of a document share one tax code; without a code they store number 0 and a zero rate.
    for (const ServiceLine &l : packServiceLines(r.rows, kind != ServiceKind::Invoice))
        platform::insertRow(db, lines,
                            {{"TRANID", common::numberValue(number)},
                             {"VRNO", number},
                             {"VRTYPE", int(kind)},
                             {"NARRATION", common::textValue(l.narration)},
                             {"TAXAMT", l.tax.toVariant()},
                             {"AMT", l.amount.toVariant()},
                             {"SLNO", 0},
                             {"TAXNO", code ? code->taxNo : 0},
                             {"TAXPER", (code ? code->rate : Money()).toVariant()}});
}

// The invoice's voucher: the grand total on cash or on the debtors with the customer's line and
// open item, the net on the service account, the VAT on the tax code's VAT account; one VAT
// register line.
void postInvoice(const Db &db, const core::YearContext &year, const ServiceRecord &r, qint64 vrno,
                 const QString &number, const ServiceTotals &totals,
                 const std::optional<ServiceTaxCode> &code, core::PostingSession &session) {
    // Mode 1 is credit and any other value posts to cash. With net 200.00 and VAT 10.00, the debit
    // is 210.00 on debtors or cash, against credits of 200.00 on the service account and 10.00 on
    // the VAT account.
    const bool credit = r.mode == 1;
    const Money grand = totals.grand();
    const auto line = [](qint64 account, qint64 group) {
        return core::VoucherLine{
            .naccode = account, .acgrpcode = group, .crncycode = 1, .crncyamt = Money(), .slno = 0};
    };
    core::VoucherLine total = line(credit ? ledger::Debtors : ledger::Cash,
                                   credit ? ledger::DebtorsGroup : ledger::CashGroup);
    // A cash line carries no party even when a customer was chosen; the VAT register entry below
    // names the customer in both modes.
    total.prtycode = credit ? r.customer : 0;
    total.debit = grand;
    session.addLine(total);
    core::VoucherLine service = line(r.serviceAccount, accountGroup(db, r.serviceAccount));
    service.credit = totals.net;
    session.addLine(service);
    // Without VAT the voucher has two lines and no VAT account is needed, so a missing tax code
    // does not stop such an invoice.
    if (!totals.vat.isZero()) {
        const qint64 vatAccount = code ? code->vatAccount : 0;
        // Leaving out the VAT line instead would unbalance the voucher: a debit of 210.00 would
        // face a credit of only 200.00.
        if (vatAccount == 0)
            throw platform::UserError(QStringLiteral("The service tax code has no VAT account: the "
                                                     "VAT of %1 cannot be posted. Nothing was "
                                                     "saved.")
                                          .arg(totals.vat.toString(2)));
        core::VoucherLine vat = line(vatAccount, accountGroup(db, vatAccount));
        vat.credit = totals.vat;
        session.addLine(vat);
    }
    // Party balances come from open items alone: without one the customer would not owe it.
    if (credit)
        session.addReceivableItem({.vrdate = r.date,
                                   .slno = 0,
                                   .vrno = vrno,
                                   .vrtype = int(ServiceKind::Invoice),
                                   .prtycode = r.customer,
                                   .amount = grand,
                                   .against = vrno,
                                   .balance = grand,
                                   .crncycode = QStringLiteral("0"),
                                   .ordno = r.orderNo.trimmed(),
                                   .vrref = r.reference.trimmed(),
                                   .yearid = year.yearId,
                                   .avrtype = int(ServiceKind::Invoice),
                                   .ayearid = year.yearId});
    // Written for cash and credit alike, and also when the VAT is zero. The amount is the net,
    // with the VAT held apart in its own field.
    session.addTaxEntry({.tdate = r.date,
                         .vrtype = int(ServiceKind::Invoice),
                         .vrno = number,
                         .slno = 0,
                         .naccode1 = credit ? ledger::Debtors : ledger::Cash,
                         .naccode2 = r.serviceAccount,
                         .partycode = r.customer,
                         .amount = totals.net,
                         .tax = totals.vat,
                         .taxtype = code ? code->taxNo : 0});
}

} // namespace

const ServiceKindInfo &serviceKindInfo(ServiceKind kind) {
    for (const ServiceKindInfo &k : kinds)
        if (k.kind == kind)
            return k;
    // Reached only for a value that is not in the table; the function returns a reference, so it
    // needs some entry to refer to.
    return kinds[0];
}

// Unlike serviceKindInfo, an unknown type gives an empty result here, so the caller can tell it
// from an invoice.
std::optional<ServiceKind> serviceKind(int vrType) {
    for (const ServiceKindInfo &k : kinds)
        if (int(k.kind) == vrType)
            return k.kind;
    return std::nullopt;
}

std::optional<ServiceKind> serviceKindAt(int index) {
    // The index counts from 0, so with three kinds both -1 and 3 give no kind.
    if (index < 0 || index >= int(std::size(kinds)))
        return std::nullopt;
    return kinds[index].kind;
}

// Turns grid rows into stored lines: texts are gathered until a row with a price closes the line.
// The rows "Survey" without a price and "Report" with price 100 and VAT 5 become one line, holding
// both texts joined by the separator, amount 100 and tax 5.
std::vector<ServiceLine> packServiceLines(const std::vector<ServiceGridRow> &rows, bool trimmed) {
    std::vector<ServiceLine> lines;
    QString pending;
    for (const ServiceGridRow &row : rows) {
        if (row.details.isEmpty())
            continue;
        // The separator goes only between pieces, never in front of the first; unpackServiceLines
        // splits on the same one.
        if (!pending.isEmpty())
            pending += NarrationSeparator;
        pending += row.details;
        const Money price = core::leadingAmount(row.price);
        if (price.isZero())
            continue;
        // The order is narration, tax, amount, while a grid row has price before VAT. Tax and
        // amount are both Money, so the compiler would not notice a swap. Trimming touches only
        // the ends of the joined text.
        lines.push_back(
            {trimmed ? pending.trimmed() : pending, core::leadingAmount(row.vat), price});
        pending.clear();
    }
    return lines;
}

// The reverse of packServiceLines: each piece of a narration becomes a row, and only the last one
// gets the price and VAT, since the priced row closed the line.
std::vector<ServiceGridRow> unpackServiceLines(const std::vector<ServiceLine> &lines) {
    std::vector<ServiceGridRow> rows;
    for (const ServiceLine &l : lines) {
        const QStringList pieces = l.narration.split(NarrationSeparator);
        for (qsizetype i = 0; i + 1 < pieces.size(); ++i)
            rows.push_back({pieces[i], {}, {}});
        // The split gives at least one piece even for an empty narration, so there is a last one
        // to take.
        rows.push_back({pieces.back(), l.amount.toString(2), l.tax.toString(2)});
    }
    return rows;
}

// The VAT is the sum of the rows' own amounts, not the rate applied to the net. Three rows of
// 10.07 at 5 percent have 0.50 each and total 1.50, whereas 5 percent of 30.21 would round to
// 1.51. Header, voucher and checks share this sum.
ServiceTotals serviceTotals(const std::vector<ServiceGridRow> &rows) {
    ServiceTotals t;
    for (const ServiceGridRow &row : rows) {
        t.net += core::leadingAmount(row.price);
        t.vat += core::leadingAmount(row.vat);
    }
    return t;
}

// If several codes have this type, the one with the lowest TAXNO is used. With none, lines are
// written with code 0, and an invoice that has VAT is refused when posted.
std::optional<ServiceTaxCode> serviceTaxCode(const Db &db) {
    // TAXTYPE is a one-letter column: the service lines' kind is the text "1".
    const auto r = db.row(QStringLiteral("SELECT TAXNO, TAXRATE, TAXACCCODE FROM QEL0012 WHERE "
                                         "TAXTYPE = ? ORDER BY TAXNO"),
                          {QStringLiteral("1")});
    if (!r)
        return std::nullopt;
    return ServiceTaxCode{r->integer(QStringLiteral("TAXNO")), r->money(QStringLiteral("TAXRATE")),
                          r->integer(QStringLiteral("TAXACCCODE"))};
}

// Rounds for each line: a price of 10.07 at rate 5 gives 0.5035, kept as 0.50.
Money serviceLineVat(Money price, Money rate) {
    return platform::percentOf(price, rate, platform::Round::Cent);
}

// Returns the first failing check only, with the control it concerns where there is one. The
// screen can ask it beforehand, and saveServiceDocument asks it again.
std::optional<ServiceRefusal> checkServiceDocument(const ServiceRecord &r) {
    if (r.mode == 1 && r.customer == 0)
        return ServiceRefusal{QStringLiteral("Please Select the Customer Name"),
                              QStringLiteral("BtnHCust"), 0};
    // Must stay ahead of the next check, which reads the kind.
    if (!r.kind)
        return ServiceRefusal{QStringLiteral("Please Select the Service Type"),
                              QStringLiteral("cmbType")};
    if (*r.kind == ServiceKind::Invoice && r.serviceAccount == 0)
        return ServiceRefusal{QStringLiteral("Please specify the Service Account Name"),
                              QStringLiteral("BtnHAcc"), 1};
    // Net and VAT are tested together, so a grid without amounts is refused for every kind.
    if (serviceTotals(r.rows).grand().isZero())
        return ServiceRefusal{QStringLiteral("Invaid Entry")};
    return std::nullopt;
}

bool serviceDocumentExists(const Db &db, const core::YearContext &year, ServiceKind kind,
                           const QString &number) {
    return db
        .row(QStringLiteral("SELECT VRNO FROM %1 WHERE VRNO = ? AND VRTYPE = ?")
                 .arg(serviceHeaderTable(year, kind)),
             {number.trimmed(), int(kind)})
        .has_value();
}

std::optional<ServiceDocument> loadServiceDocument(const Db &db, const core::YearContext &year,
                                                   ServiceKind kind, const QString &number) {
    // The left join keeps a document readable when its account is not in QEL0011; the account name
    // is then empty. The customer's name and address come from the header, as they were saved.
    const auto h = db.row(QStringLiteral("SELECT h.*, n.NANAME AS ACCOUNTNAME FROM %1 h LEFT JOIN "
                                         "QEL0011 n ON n.NACCODE = h.NACCODE "
                                         "WHERE h.VRNO = ? AND h.VRTYPE = ?")
                              .arg(serviceHeaderTable(year, kind)),
                          {number.trimmed(), int(kind)});
    if (!h)
        return std::nullopt;
    ServiceDocument doc;
    ServiceHeader &d = doc.header;
    d.number = h->text(QStringLiteral("VRNO")).trimmed();
    d.date = h->date(QStringLiteral("VRDATE"));
    d.reference = h->text(QStringLiteral("VRREF"));
    d.orderNo = h->text(QStringLiteral("ORDNO"));
    d.customer = h->integer(QStringLiteral("PRTYCODE"));
    d.customerName = h->text(QStringLiteral("PRTYNAME"));
    d.address1 = h->text(QStringLiteral("PRTYADD1"));
    d.address2 = h->text(QStringLiteral("PRTYADD2"));
    d.address3 = h->text(QStringLiteral("PRTYADD3"));
    d.serviceAccount = h->integer(QStringLiteral("NACCODE"));
    d.serviceAccountName = h->text(QStringLiteral("ACCOUNTNAME"));
    // Any stored value other than 0 is read as credit, so the loaded mode is either 0 or 1.
    d.mode = h->integer(QStringLiteral("MODE")) == 0 ? 0 : 1;
    // Net and VAT are the totals stored in the header; they are not added up again from the lines.
    d.net = h->money(QStringLiteral("NETAMT"));
    d.vat = h->money(QStringLiteral("NETVAT"));
    // Every line carries SLNO 0: they come back in the order they were written.
    for (const auto &l :
         db.rows(QStringLiteral("SELECT NARRATION, TAXAMT, AMT FROM %1 WHERE VRNO = ? AND "
                                "VRTYPE = ?")
                     .arg(serviceLineTable(year, kind)),
                 {d.number, int(kind)}))
        doc.lines.push_back({l.text(QStringLiteral("NARRATION")), l.money(QStringLiteral("TAXAMT")),
                             l.money(QStringLiteral("AMT"))});
    return doc;
}

namespace {

// Each row's price and VAT as typed, and the document's total, before a number is drawn.
void checkServiceAmounts(const ServiceRecord &r) {
    // The results are not used: the calls are made for their refusal, and the caption tells the
    // user which row is meant, counting from 1.
    for (std::size_t i = 0; i < r.rows.size(); ++i) {
        const QString row = QStringLiteral("Row %1, ").arg(i + 1);
        core::checkedAmount(row + QStringLiteral("Price"), r.rows[i].price);
        core::checkedAmount(row + QStringLiteral("VAT"), r.rows[i].vat);
    }
    // The sum needs its own check, since rows that each pass can still add up to too large a
    // total.
    core::checkAmount(QStringLiteral("Total"), serviceTotals(r.rows).grand());
}

} // namespace

QString saveServiceDocument(const Db &db, const core::YearContext &year, const ServiceRecord &r,
                            const ServiceSaver &saver) {
    checkServiceAmounts(r);
    if (auto refusal = checkServiceDocument(r))
        throw platform::UserError(refusal->message);
    const ServiceKind kind = *r.kind;
    const ServiceTotals totals = serviceTotals(r.rows);
    const auto code = serviceTaxCode(db);
    QHash<QString, QString> fields = common::documentFields();
    fields.insert(QStringLiteral("PRTYNAME"), QStringLiteral("Customer"));
    // The row has an empty number because none is drawn yet; the check is about the typed texts.
    platform::checkTextLengths(db, serviceHeaderTable(year, kind),
                               serviceHeader(r, QString(), totals, saver),
                               platform::captionedFields(fields));
    // Only an invoice has a voucher to carry the reference.
    if (kind == ServiceKind::Invoice)
        core::checkVoucherTexts(db, year, {.vrref = r.reference.trimmed()}, {});
    // A changed document keeps the number it was loaded with; for a new one this value is replaced
    // by the drawn number.
    QString number = r.loadedNo.trimmed();
    core::DrawnNumbers drawn;
    if (!r.editing)
        number = QString::number(
            drawn.draw(db, year, QString::fromLatin1(serviceKindInfo(kind).counter)));
    const qint64 vrno = common::numberValue(number);
    core::DocumentSave s = serviceSave(year, kind, number);
    s.change = r.editing;
    s.drawn = drawn;
    if (kind == ServiceKind::Invoice) {
        // The customer on screen is locked in cash mode too, in addition to the stored one that
        // serviceSave supplies.
        if (r.customer != 0)
            s.locks.parties.insert(r.customer);
        s.voucher = core::VoucherHeader{.vrdate = r.date,
                                        .vrno = vrno,
                                        .vrtype = int(kind),
                                        .vrref = r.reference.trimmed(),
                                        .tranid = vrno};
    }
    // Captures the locals by reference, which holds because saveDocument is called before this
    // function returns.
    s.write = [&](core::DocumentWork &w) {
        writeDocument(w, r, number, totals, code, saver);
        // Orders and proformas set no voucher above, so the posting is tied to the session that an
        // invoice's voucher brings.
        if (w.session)
            postInvoice(db, year, r, vrno, number, totals, code, *w.session);
    };
    core::saveDocument(db, year, s);
    return number;
}

// Uses the same description as a save, so deleting an invoice also locks its stored customer and
// open item and takes back its voucher.
bool deleteServiceDocument(const Db &db, const core::YearContext &year, ServiceKind kind,
                           const QString &number) {
    return core::deleteDocument(db, year, serviceSave(year, kind, number.trimmed()));
}

} // namespace tarvik::trading::sales
