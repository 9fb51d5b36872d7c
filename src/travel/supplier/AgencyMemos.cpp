/*
 * Saves and deletes a folder's ADM and ACM memos, keeping four records in step: ticket row,
 * invoice line, supplier register line and cost voucher. Save checks the entry, puts it into its
 * grid line, draws numbers, then removes the folder's stored memos and writes the grid's memos
 * afresh, leaving billed register lines alone. Delete takes out the one memo given. Both refuse a
 * memo whose bill is reconciled or held, and both hand their database work to core::saveDocument
 * as a change of the folder. The GRNI number links a ticket row to its voucher.
 */
#include "travel/supplier/AgencyMemos.h"

#include "core/posting/DocumentLifecycle.h"
#include "core/posting/NumberSeries.h"
#include "core/posting/PostingSession.h"
#include "core/session/AmountField.h"
#include "core/session/TextFormat.h"
#include "platform/Dates.h"
#include "platform/Rounding.h"
#include "platform/RowWriter.h"
#include "travel/folder/FolderColumns.h"
#include "travel/folder/FolderStore.h"
#include "travel/folder/FolderTables.h"

#include <QHash>
#include <algorithm>
#include <set>
#include <tuple>
#include <variant>

namespace tarvik::travel::supplier {

using platform::Db;
using platform::Money;
using platform::Row;
using platform::RowValues;

// The helpers sit in the AgencyMemos namespace: the folder is built as one unit with its
// neighbours, whose own helpers share some of these names.
namespace AgencyMemos {
namespace {

const QString InvalidEntry = QStringLiteral("Invalid Entry");
constexpr int CostVoucherType = 63;

// A refusal carries one message and no lines. The leading false tells it from a finished save or
// deletion, which returns true without a message.
MemoOutcome refuse(const QString &text, bool information = true) {
    return {false, {{text, information}}, {}};
}

// Grid cells hold text, so the amounts stored further down are read back from that text and not
// from the entry's Money values.
Money amount(const TicketGridLine &line, int col) {
    return core::leadingAmount(line.cell(col).trimmed());
}

// The whole number a cell begins with, 0 when none.
qint64 whole(const TicketGridLine &line, int col) {
    return platform::toInteger(
        folder::storedValue(folder::ColumnKind::Integer, line.cell(col), QDate()));
}

QString memoType(const TicketGridLine &line) {
    return line.cell(memoCol::Type).trimmed();
}

bool isAdm(const TicketGridLine &line) {
    return memoType(line) == QLatin1String("ADM");
}

// +1 for an ADM, -1 for an ACM: the register and the invoice line carry an ACM as a credit.
Money signedFor(const TicketGridLine &line, Money value) {
    // abs() comes first, so the type alone decides the sign: -50 stays -50 on an ACM and becomes
    // 50 on an ADM.
    return isAdm(line) ? value.abs() : -value.abs();
}

// The prefix works as a key and not just as wording: Save deletes invoice lines by LIKE 'ADM-%'
// and 'ACM-%', and removeMemoVoucher looks for the same start in NARR. An ADM numbered 123 gives
// ADM-123.
QString description(const TicketGridLine &line) {
    return (isAdm(line) ? QStringLiteral("ADM-") : QStringLiteral("ACM-")) +
           line.cell(memoCol::DocNo);
}

QDate issued(const TicketGridLine &line) {
    return platform::dates::parseDisplay(line.cell(memoCol::Issued).trimmed());
}

// An empty box gives an empty cell while a typed zero gives 0.00, so the grid keeps the two apart.
QString boxText(const std::optional<Money> &box) {
    return box ? box->toString(2) : QString();
}

// Read once per Save, so the vouchers of one save all post to the same pair of accounts.
struct MemoSettings {
    qint64 supplier = 0;
    QString supplierName;
    qint64 expense = 0;
    qint64 grni = 0;
};

// The BSP supplier and the accounts the memo posts to, or the first one missing as a refusal.
std::variant<MemoSettings, MemoOutcome> readSettings(const Db &db) {
    // The checks stop at the first gap, so the user hears of one missing setting at a time. A File
    // table without a row counts as a missing supplier. These refusals pass false for the
    // information flag, unlike those for a wrong entry.
    const auto f = db.row(QStringLiteral("SELECT PRTYCODE, PRTYNAME, GrniNACCODE, NACCODE, NANAME, "
                                         "BSPINACCODE, BSPINANAME FROM File"));
    if (!f || f->integer(QStringLiteral("PRTYCODE")) == 0 ||
        f->text(QStringLiteral("PRTYNAME")).isEmpty())
        return refuse(QStringLiteral("BSP Supplier not set"), false);
    if (f->integer(QStringLiteral("NACCODE")) == 0 || f->text(QStringLiteral("NANAME")).isEmpty())
        return refuse(QStringLiteral("Please set BSP Expence A/C"), false);
    if (f->integer(QStringLiteral("BSPINACCODE")) == 0 ||
        f->text(QStringLiteral("BSPINANAME")).isEmpty())
        return refuse(QStringLiteral("Please set BSP Income A/C"), false);
    // The memo's voucher cannot balance without its second account.
    if (f->integer(QStringLiteral("GrniNACCODE")) == 0)
        return refuse(QStringLiteral("GRNI A/c not set"), false);
    return MemoSettings{f->integer(QStringLiteral("PRTYCODE")), f->text(QStringLiteral("PRTYNAME")),
                        f->integer(QStringLiteral("NACCODE")),
                        f->integer(QStringLiteral("GrniNACCODE"))};
}

// The state of the bill that holds the line's register line: "R", "H" or "" for none.
QString billState(const Db &db, const QString &folderNo, const TicketGridLine &line) {
    QString state;
    // The register line is found by its stored values, among them the signed buy total, so the
    // grid line must still hold what was last saved. The left join also returns a register line
    // that is on no bill, whose SELC is then NULL.
    for (const Row &r : db.rows(
             QStringLiteral("SELECT b.SELC FROM QBSP200 r LEFT JOIN QBSP100 b ON r.INVNO = b.INVNO "
                            "WHERE r.FOLDER = ? AND r.TKTDTE = ? AND r.TKTNO = ? AND r.TTYPE = ? "
                            "AND r.MODE = ? AND r.PO = ?"),
             {folderNo, platform::dates::toVariant(issued(line)),
              line.cell(memoCol::DocNo).trimmed(), memoType(line),
              line.cell(memoCol::Mode).trimmed(),
              signedFor(line, amount(line, memoCol::BuyTotal)).toVariant()})) {
        const QString selc = r.text(QStringLiteral("SELC")).trimmed();
        // R ends the search while H is only remembered, because a later row may still be R: rows H
        // then R give R, and rows H then blank give H.
        if (selc == QLatin1String("R"))
            return selc;
        if (selc == QLatin1String("H"))
            state = selc;
    }
    return state;
}

// Step of the frame into the grid: boxes copied as "0.00", sums of the typed values.
void writeEntry(TicketGridLine &line, const MemoEntry &e, const MemoSettings &s) {
    // Empty boxes count as zero in the sums although their own cells stay empty. Fare 100, tax 20
    // and commission 5 give a sell total of 120.00, a buy of 95.00 and a buy total of 115.00.
    const Money fare = e.fare.value_or(Money());
    const Money tax = e.tax.value_or(Money());
    const Money commission = e.commission.value_or(Money());
    const QString supplierName = s.supplierName;
    line.setCell(memoCol::DocNo, e.docNo);
    // The payable comes from its own box and not from the sums below. The invoice line and the
    // voucher use this cell, while the register line and the bill lookup use the buy total.
    line.setCell(memoCol::Payable, boxText(e.payable));
    line.setCell(memoCol::SupplierName, supplierName);
    line.setCell(memoCol::SupplierCode, QString::number(s.supplier));
    line.setCell(memoCol::Fare, boxText(e.fare));
    line.setCell(memoCol::Tax, boxText(e.tax));
    line.setCell(memoCol::SellTotal, (fare + tax).toString(2));
    line.setCell(memoCol::SupplierShown, supplierName);
    line.setCell(memoCol::Buy, (fare - commission).toString(2));
    line.setCell(memoCol::Rate, boxText(e.rate));
    line.setCell(memoCol::Commission, boxText(e.commission));
    line.setCell(memoCol::BuyTax, boxText(e.tax));
    line.setCell(memoCol::BuyTotal, (fare - commission + tax).toString(2));
    line.setCell(memoCol::RateTotal, boxText(e.rate));
    line.setCell(memoCol::CommissionTotal, boxText(e.commission));
    line.setCell(memoCol::Bsp, QStringLiteral("1"));
    line.setCell(memoCol::Issued, platform::dates::toDisplay(e.issued));
    line.setCell(memoCol::CommissionOnly, QStringLiteral("N"));
    line.setCell(memoCol::Remarks, e.remarks);
    line.setCell(memoCol::Type, e.type);
    line.setCell(memoCol::Mode, e.mode);
}

// The folder's ticket row of a memo, by the folder's own map of grid columns.
RowValues ticketRow(const QString &folderNo, const TicketGridLine &line, qint64 grniNo,
                    const QDate &workingDate) {
    RowValues row;
    for (const folder::FolderColumn &c :
         folder::folderTable(folder::FolderTable::AirTicketDetails).columns) {
        const QString name = QString::fromLatin1(c.name);
        // Computed and window-only columns are left out, so the insert names none of them.
        if (c.kind == folder::ColumnKind::Computed || c.kind == folder::ColumnKind::WindowOnly)
            continue;
        row.set(name, folder::storedValue(c.kind, line.cell(c.gridColumn), workingDate));
    }
    // Set after the loop, so the folder, type, mode and number given here stand whatever the grid
    // cells held.
    row.set(QStringLiteral("FOLDERNO"), folderNo);
    row.set(QStringLiteral("ATYPE"), memoType(line));
    row.set(QStringLiteral("AMODE"), line.cell(memoCol::Mode).trimmed());
    row.set(QStringLiteral("GRNINO"), grniNo);
    // A line without a serial number takes its grid row: an empty cell in row 4 is stored as SLNO
    // 4.
    if (whole(line, folder::ticketCol::Slno) == 0)
        row.set(QStringLiteral("SLNO"), line.row);
    return row;
}

// BUYAMT is the one amount that carries the memo: a payable of 115 is stored as 115 for an ADM and
// -115 for an ACM. Delete finds the row by PMCODE 1, ITEMNO 0, BUYAMT and DESCRIPTION, so a change
// to one of these here needs the same change there.
RowValues invoiceLine(const MemoFolder &folder, const core::YearContext &year,
                      const TicketGridLine &line, qint64 invoiceNo) {
    const Money zero;
    return {{QStringLiteral("INVOICENO"), invoiceNo},
            {QStringLiteral("FOLDERNO"), folder.folderNo},
            {QStringLiteral("INVDATE"), platform::dates::toVariant(issued(line))},
            {QStringLiteral("PRTYCODE"), folder.partyCode},
            {QStringLiteral("ITEMNO"), 0},
            {QStringLiteral("PMCODE"), 1},
            {QStringLiteral("DESCRIPTION"), description(line)},
            {QStringLiteral("BUYAMT"), signedFor(line, amount(line, memoCol::Payable)).toVariant()},
            {QStringLiteral("COMMAMT"), zero.toVariant()},
            {QStringLiteral("SELLAMT"), zero.toVariant()},
            {QStringLiteral("VATAMT"), zero.toVariant()},
            {QStringLiteral("PAYABLE"), zero.toVariant()},
            {QStringLiteral("PAIDAMT"), zero.toVariant()},
            {QStringLiteral("TYPEOFINV"), 0},
            {QStringLiteral("MODE"), 0},
            {QStringLiteral("PAYM"), QString()},
            {QStringLiteral("PACKDES"), QString()},
            {QStringLiteral("CREDITPER"), zero.toVariant()},
            {QStringLiteral("CREDITAMT"), zero.toVariant()},
            {QStringLiteral("PONO"), QStringLiteral("0")},
            {QStringLiteral("COMONLY"), QStringLiteral("N")},
            {QStringLiteral("YEARID"), year.yearId},
            {QStringLiteral("BOOKEDBY"), folder.bookedBy},
            {QStringLiteral("BRID"), folder.branch.trimmed()},
            {QStringLiteral("CCNO"), folder.profitCentre.trimmed()}};
}

// FARE holds the fare after commission, and TAX is what remains of the total: 115 less 95 gives
// 20. On an ACM the amounts are negative. billState matches on FOLDER, TKTDTE, TKTNO, TTYPE, MODE
// and PO, so those must be stored the way it compares them.
RowValues registerLine(const MemoFolder &folder, const TicketGridLine &line) {
    const Money buy = amount(line, memoCol::Buy);
    const Money total = amount(line, memoCol::BuyTotal);
    return {{QStringLiteral("FOLDER"), folder.folderNo},
            {QStringLiteral("PASSNAME"), QString()},
            {QStringLiteral("TKTDTE"), platform::dates::toVariant(issued(line))},
            {QStringLiteral("TKTNO"), line.cell(memoCol::DocNo)},
            {QStringLiteral("FARE"), signedFor(line, buy).toVariant()},
            {QStringLiteral("TAX"), signedFor(line, total - buy).toVariant()},
            {QStringLiteral("COMM"),
             signedFor(line, amount(line, memoCol::CommissionTotal)).toVariant()},
            {QStringLiteral("PO"), signedFor(line, total).toVariant()},
            {QStringLiteral("PAYB"), signedFor(line, total).toVariant()},
            {QStringLiteral("TYPE"), line.cell(memoCol::TicketType)},
            {QStringLiteral("IATANO"), line.cell(memoCol::Iata)},
            {QStringLiteral("PRTYCODE"), whole(line, memoCol::SupplierCode)},
            {QStringLiteral("VairlineAIRWAYSCODE"), whole(line, memoCol::Airline)},
            {QStringLiteral("BRID"), folder.branch.trimmed()},
            {QStringLiteral("PCID"), folder.profitCentre.trimmed()},
            {QStringLiteral("Remarks"), line.cell(memoCol::Remarks)},
            {QStringLiteral("TTYPE"), memoType(line)},
            {QStringLiteral("MODE"), line.cell(memoCol::Mode).trimmed()},
            {QStringLiteral("Status"), QStringLiteral("GR")}};
}

// The memo's register line is on a bill (it outlived the rewrite's delete of open lines).
bool onBill(const Db &db, const QString &folderNo, const TicketGridLine &line) {
    // An INVNO of NULL fails the test just as 0 does, so an open line does not count as billed.
    // This agrees with the COALESCE in the delete that Save runs first.
    return db
        .row(QStringLiteral("SELECT INVNO FROM QBSP200 WHERE FOLDER = ? AND TKTNO = ? AND TTYPE = "
                            "? AND MODE = ? AND TKTDTE = ? AND INVNO <> 0"),
             {folderNo, line.cell(memoCol::DocNo), memoType(line),
              line.cell(memoCol::Mode).trimmed(), platform::dates::toVariant(issued(line))})
        .has_value();
}

// ADM: Dr BSP expense, Cr GRNI; ACM the other way round; both lines carry the memo's grid row.
void postCostVoucher(const Db &db, const core::YearContext &year, const MemoFolder &folder,
                     const MemoSettings &s, const TicketGridLine &line, qint64 grniNo,
                     qint64 tranId) {
    // The type, the GRNI number and the folder in vrref are what removeMemoVoucher searches by
    // later. The voucher is dated with the memo's issue date, not with the day of saving.
    core::PostingSession voucher(db, year,
                                 {.vrdate = issued(line),
                                  .vrno = grniNo,
                                  .vrtype = CostVoucherType,
                                  .vrref = folder.folderNo,
                                  .tranid = tranId,
                                  .brid = folder.branch.trimmed(),
                                  .pcid = folder.profitCentre.trimmed()});
    const Money payable = amount(line, memoCol::Payable);
    // The accounts change places and the amount keeps its sign, so a payable of 50 is 50 in the
    // debit column of one line and 50 in the credit column of the other for either type.
    const qint64 debit = isAdm(line) ? s.expense : s.grni;
    const qint64 credit = isAdm(line) ? s.grni : s.expense;
    for (const auto &[account, dr, cr] :
         {std::tuple{debit, payable, Money()}, std::tuple{credit, Money(), payable}})
        voucher.addLine({.naccode = account,
                         .debit = dr,
                         .credit = cr,
                         .narr = description(line),
                         .crncycode = 1,
                         .crncyamt = Money(),
                         .slno = line.row});
    voucher.post();
}

// Deletes the cost voucher numbered vrno when it is a memo voucher of the folder (of the memo
// `text` when one is given), and takes its lines off the running rows.
void removeMemoVoucher(const Db &db, const core::YearContext &year, const QString &folderNo,
                       qint64 vrno, const QString &text) {
    // A ticket row with GRNINO 0 names no voucher, so there is nothing to look for.
    if (vrno == 0)
        return;
    // The voucher must fit by folder and narration as well as by type and number, so a voucher
    // that is not a memo of this folder is left alone. The condition stands last in the statement,
    // which is why its text is appended last to the parameters.
    const QString narr = text.isEmpty() ? QStringLiteral("(NARR LIKE 'ADM-%' OR NARR LIKE 'ACM-%')")
                                        : QStringLiteral("NARR = ?");
    QVariantList params{CostVoucherType, vrno, folderNo};
    if (!text.isEmpty())
        params << text;
    // Unposting runs only when such a voucher is found, so a number that was just drawn passes
    // through without effect.
    if (db.row(
            QStringLiteral("SELECT VRNO FROM %1 WHERE VRTYPE = ? AND VRNO = ? AND VRREF = ? AND %2")
                .arg(year.table(QStringLiteral("QEL0013_")), narr),
            params))
        core::UnpostDocument(db, year, {.vrtype = CostVoucherType, .vrno = vrno});
}

// The memos are the folder's own rows: a save or deletion of one is a change of the folder, under
// its lock, refused when the folder was deleted meanwhile.
core::DocumentSave folderChange(const QString &folderNo) {
    core::DocumentSave s;
    s.document = {QStringLiteral("FolderMaster"), {{"FOLDERNO", folderNo}}, {}};
    s.change = true;
    s.writes.addFolder(folderNo);
    return s;
}

qint64 folderInvoice(const Db &db, const QString &folderNo) {
    // When a folder has several invoices, its memos go onto the one with the lowest number.
    return platform::toInteger(db.scalar(
        QStringLiteral("SELECT MIN(INVOICENO) FROM Invoice WHERE FOLDERNO = ?"), {folderNo}));
}

} // namespace
} // namespace AgencyMemos

// Picks the memo rows out of a grid that also holds tickets. The type is trimmed but compared
// case-sensitively, so "adm" is not a memo.
bool isMemoLine(const TicketGridLine &line) {
    const QString type = AgencyMemos::memoType(line);
    return type == QLatin1String("ADM") || type == QLatin1String("ACM");
}

// The rate is a percentage: a fare of 200 at rate 7 gives a commission of 14.00.
Money memoCommission(Money fare, Money rate) {
    return platform::percentOf(fare, rate, platform::Round::Cent);
}

// Fare 200, tax 30 and commission 14 give a payable of 216.00.
Money memoPayable(Money fare, Money tax, Money commission) {
    return (fare + tax - commission).rounded(2);
}

namespace AgencyMemos {

// The memos' texts held to their columns before a number is drawn, so a refusal uses none up:
// each grid row's ticket, invoice and register rows and its voucher's narration.
void checkMemoTexts(const Db &db, const core::YearContext &year, const MemoFolder &folder,
                    const std::vector<TicketGridLine> &lines) {
    // The column names of the three tables are turned into the captions a user knows. TKTNO and
    // DESCRIPTION share one caption because both are filled from the document number.
    static const QHash<QString, QString> captions = {
        {QStringLiteral("TICKETNO"), QStringLiteral("Document Number")},
        {QStringLiteral("TKTNO"), QStringLiteral("Document Number")},
        {QStringLiteral("DESCRIPTION"), QStringLiteral("Document Number")},
        {QStringLiteral("REMARK"), QStringLiteral("Remarks")},
        {QStringLiteral("REMARKS"), QStringLiteral("Remarks")}};
    const QDate working = QDate::currentDate();
    // The rows come from the same builders Save inserts with, so the texts measured are those that
    // would be stored. The GRNI and invoice numbers are passed as 0 because neither is known yet.
    for (const TicketGridLine &line : lines) {
        const platform::FieldNames field =
            platform::captionedFields(captions, QStringLiteral("Row %1, ").arg(line.row));
        platform::checkTextLengths(db, QStringLiteral("AirTicketDetails"),
                                   ticketRow(folder.folderNo, line, 0, working), field);
        platform::checkTextLengths(db, QStringLiteral("InvoiceDetails"),
                                   invoiceLine(folder, year, line, 0), field);
        platform::checkTextLengths(db, QStringLiteral("QBSP200"), registerLine(folder, line),
                                   field);
    }
    // Folder, branch and profit centre are the same for each voucher of the save, so one check
    // after the loop is enough.
    core::checkVoucherTexts(db, year,
                            {.vrref = folder.folderNo,
                             .brid = folder.branch.trimmed(),
                             .pcid = folder.profitCentre.trimmed()},
                            {});
}

// The memo's amounts, before a number is drawn: none below zero (the type gives the sign), none
// finer than the penny (the rate to four places), none beyond what the books keep exactly.
void checkMemoAmounts(const MemoEntry &e) {
    // An empty box is checked as zero and so passes as a plain amount; Save itself refuses a
    // payable that is empty or zero.
    const std::pair<const char *, const std::optional<Money> *> boxes[] = {
        {"Fare", &e.fare}, {"Tax", &e.tax}, {"Commission", &e.commission}, {"Payable", &e.payable}};
    for (const auto &[name, box] : boxes)
        core::checkAmount(QLatin1String(name), box->value_or(Money()));
    core::checkAmount(QStringLiteral("Commission rate"), e.rate.value_or(Money()), {.decimals = 4});
}

// lines is a copy, so a refusal leaves the caller's grid as it was. The refusals come before a
// number is drawn and before anything is written.
MemoOutcome Save(const Db &db, const core::YearContext &year, const MemoFolder &folder,
                 const MemoEntry &entry, std::vector<TicketGridLine> lines, int currentRow) {
    checkMemoAmounts(entry);
    if (!folder.editable)
        return refuse(QStringLiteral("Permission Denied!"));
    if (entry.docNo.trimmed().isEmpty() || entry.payable.value_or(Money()).isZero() ||
        !entry.issued.isValid())
        return refuse(InvalidEntry);
    const auto read = readSettings(db);
    if (const auto *refusal = std::get_if<MemoOutcome>(&read))
        return *refusal;
    const MemoSettings &settings = std::get<MemoSettings>(read);

    // The line is looked up by its row number and not by its place in the vector, since the two
    // need not agree.
    auto current = std::find_if(lines.begin(), lines.end(),
                                [&](const TicketGridLine &l) { return l.row == currentRow; });
    if (current == lines.end()) {
        lines.push_back({currentRow, {}});
        // push_back may move the vector's storage, so the iterator has to be taken again.
        current = lines.end() - 1;
    }
    // The bill is checked against the line's old content, because billState matches stored values
    // that writeEntry is about to replace. A row that holds no memo yet skips the check.
    if (isMemoLine(*current)) {
        const QString state = billState(db, folder.folderNo, *current);
        if (state == QLatin1String("R"))
            return refuse(QStringLiteral("Can not Edit this Entry. BSP already reconciled"));
        if (state == QLatin1String("H"))
            return refuse(
                QStringLiteral("Can not Edit this Entry. BSP already held for reconciliation"));
    }
    // The entry is written through the iterator before the erase and the sort, which move lines
    // about and would leave it pointing at the wrong one or at none.
    writeEntry(*current, entry, settings);
    // Ticket lines are dropped because the rewrite below handles memo rows only. The lines
    // returned to the caller are therefore memos only.
    std::erase_if(lines, [](const TicketGridLine &l) { return !isMemoLine(l); });
    // The order must be settled before the numbers are drawn: tranIds is filled in this order and
    // later read by the same index.
    std::sort(lines.begin(), lines.end(),
              [](const TicketGridLine &a, const TicketGridLine &b) { return a.row < b.row; });

    checkMemoTexts(db, year, folder, lines);
    // Numbers first, in their own short steps: a memo keeps the GRNI number it has.
    std::vector<qint64> tranIds;
    core::DrawnNumbers drawn;
    // The voucher is posted anew on each save, so each memo takes a fresh TRANID. A line with GRNI
    // 41 keeps 41, and only a line whose cell reads as 0 draws a new one.
    for (TicketGridLine &line : lines) {
        tranIds.push_back(drawn.draw(db, year, QStringLiteral("TRANID")));
        if (whole(line, memoCol::Grni) == 0)
            line.setCell(memoCol::Grni,
                         QString::number(drawn.draw(db, year, QStringLiteral("GRNI"))));
    }

    const QString &folderNo = folder.folderNo;
    core::DocumentSave save = folderChange(folderNo);
    save.drawn = drawn;
    // The function holds references to Save's locals, among them lines and tranIds, so it has to
    // run before Save returns.
    save.write = [&](core::DocumentWork &) {
        // The folder's memo vouchers, by their numbers on the stored rows and in the grid.
        std::set<qint64> memoVouchers;
        // Both sources are needed: the stored rows also name vouchers of memos that are no longer
        // in the grid, and they must be read before the delete below removes them. The set keeps a
        // number found in both places only once.
        for (const TicketGridLine &line : lines)
            memoVouchers.insert(whole(line, memoCol::Grni));
        for (const Row &r :
             db.rows(QStringLiteral("SELECT GRNINO FROM AirTicketDetails WHERE FOLDERNO "
                                    "= ? AND ATYPE IN ('ADM', 'ACM')"),
                     {folderNo}))
            memoVouchers.insert(r.integer(QStringLiteral("GRNINO")));
        db.exec(
            QStringLiteral("DELETE FROM AirTicketDetails WHERE FOLDERNO = ? AND ATYPE IN ('ADM', "
                           "'ACM')"),
            {folderNo});
        db.exec(
            QStringLiteral("DELETE FROM InvoiceDetails WHERE FOLDERNO = ? AND (DESCRIPTION LIKE "
                           "'ADM-%' OR DESCRIPTION LIKE 'ACM-%')"),
            {folderNo});
        // A line a bill holds stays with its bill link, mark and billed amount.
        db.exec(
            QStringLiteral("DELETE FROM QBSP200 WHERE FOLDER = ? AND TTYPE IN ('ADM', 'ACM') AND "
                           "COALESCE(INVNO, 0) = 0"),
            {folderNo});
        // The old vouchers go before the new ones are posted under the same numbers. No memo text
        // is passed, so a voucher is still found when the document number or type has been edited
        // since.
        for (qint64 vrno : memoVouchers)
            removeMemoVoucher(db, year, folderNo, vrno, {});
        const qint64 invoiceNo = folderInvoice(db, folderNo);
        const QDate working = QDate::currentDate();
        for (size_t i = 0; i < lines.size(); ++i) {
            const TicketGridLine &line = lines[i];
            // Only the entry's own date was checked at the start. The dates of the other grid
            // lines are checked here, before they reach the rows and the voucher.
            if (!issued(line).isValid())
                throw platform::UserError(
                    QStringLiteral("The memo %1 has no issue date.").arg(description(line)));
            const qint64 grniNo = whole(line, memoCol::Grni);
            platform::insertRow(db, QStringLiteral("AirTicketDetails"),
                                ticketRow(folderNo, line, grniNo, working));
            platform::insertRow(db, QStringLiteral("InvoiceDetails"),
                                invoiceLine(folder, year, line, invoiceNo));
            // The delete above spared the lines held by a bill, so inserting such a memo again
            // would put it into the register twice.
            if (!onBill(db, folderNo, line))
                platform::insertRow(db, QStringLiteral("QBSP200"), registerLine(folder, line));
            postCostVoucher(db, year, folder, settings, line, grniNo, tranIds[i]);
        }
    };
    core::saveDocument(db, year, save);
    // The caller gets the memo lines back in row order, with the GRNI numbers filled in.
    return {true, {}, std::move(lines)};
}

// The line has to carry the memo's values as they were saved, because the deletes find their rows
// by those values and not by a row id.
MemoOutcome Delete(const Db &db, const core::YearContext &year, const MemoFolder &folder,
                   const TicketGridLine &line) {
    if (!folder.editable)
        return refuse(QStringLiteral("Permission Denied!"));
    if (!isMemoLine(line))
        return refuse(InvalidEntry);
    const QString state = billState(db, folder.folderNo, line);
    if (state == QLatin1String("R"))
        return refuse(QStringLiteral("Can not Delete this Entry. BSP already reconciled"));
    if (state == QLatin1String("H"))
        return refuse(
            QStringLiteral("Can not Delete this Entry. BSP already held for reconciliation"));

    const QString &folderNo = folder.folderNo;
    const QString docNo = line.cell(memoCol::DocNo).trimmed();
    const QString mode = line.cell(memoCol::Mode).trimmed();
    const QVariant date = platform::dates::toVariant(issued(line));
    const Money payable = amount(line, memoCol::Payable);
    // An ADM numbered 123 gives ADM-123, the form used in DESCRIPTION and NARR. The invoice line
    // and the voucher are both looked up by it.
    const QString text = memoType(line) + QLatin1Char('-') + docNo;

    core::DocumentSave save = folderChange(folderNo);
    save.write = [&](core::DocumentWork &) {
        // Type, mode, date and payable are matched along with the number, so a ticket or another
        // memo that shares only the document number stays.
        db.exec(
            QStringLiteral("DELETE FROM AirTicketDetails WHERE FOLDERNO = ? AND TICKETNO = ? AND "
                           "PAYABLE = ? AND ATYPE = ? AND AMODE = ? AND TICKDATE = ?"),
            {folderNo, docNo, payable.toVariant(), memoType(line), mode, date});
        // The payable is signed here as invoiceLine stored it, so an ACM of 115 is looked up as
        // -115; the ticket row above is matched by the plain amount.
        db.exec(QStringLiteral("DELETE FROM InvoiceDetails WHERE FOLDERNO = ? AND PMCODE = 1 AND "
                               "ITEMNO = 0 AND BUYAMT = ? AND DESCRIPTION = ?"),
                {folderNo, signedFor(line, payable).toVariant(), text});
        // PO holds the signed buy total, so that cell is compared here and not the payable.
        db.exec(
            QStringLiteral("DELETE FROM QBSP200 WHERE FOLDER = ? AND TKTDTE = ? AND TKTNO = ? AND "
                           "TTYPE = ? AND MODE = ? AND PO = ?"),
            {folderNo, date, docNo, memoType(line), mode,
             signedFor(line, amount(line, memoCol::BuyTotal)).toVariant()});
        // The memo's own text is passed this time, so the voucher is removed only when its
        // narration names this very memo.
        removeMemoVoucher(db, year, folderNo, whole(line, memoCol::Grni), text);
    };
    core::saveDocument(db, year, save);
    return {true, {}, {}};
}

} // namespace AgencyMemos

} // namespace tarvik::travel::supplier
