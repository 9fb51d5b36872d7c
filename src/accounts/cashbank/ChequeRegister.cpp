/*
 * Reads, writes and advances the rows of QEL0019, with one column list shared by the selects and
 * one function turning a row into a ChequeEntry. A new voucher draws a bank document number and
 * hands it to insert; an edited one goes through replace, which checks, looks up, removes and
 * inserts in that order. The status rules sit in ChequeStatus and removalRefusal, and move applies
 * them in an update that also matches the status just read. No state is kept between calls, so
 * steps that belong together rely on the caller's transaction.
 */
#include "accounts/cashbank/ChequeRegister.h"

#include "accounts/cashbank/AgeingVoucher.h"

#include "core/posting/NumberSeries.h"
#include "core/posting/PostingSql.h"
#include "platform/Dates.h"
#include "platform/Errors.h"

namespace tarvik::accounts::cashbank {

using platform::Money;
using platform::Row;
using namespace Qt::Literals::StringLiterals;

namespace {

// Reads by column name, so the row must come from a select over Columns; a field added here needs
// its column there too.
ChequeEntry fromRow(const Row &r) {
    ChequeEntry e;
    e.chqridate = r.date(u"CHQRIDATE"_s);
    e.nbnkvrno = r.integer(u"NBNKVRNO"_s);
    e.vrtype = int(r.integer(u"VRTYPE"_s));
    e.chqno = r.text(u"CHQNO"_s);
    e.chqdate = r.date(u"CHQDATE"_s);
    e.bankname = r.text(u"BANKNAME"_s);
    e.prtycode = r.integer(u"PRTYCODE"_s);
    e.naccode = r.integer(u"NACCODE"_s);
    e.chqamt = r.money(u"CHQAMT"_s);
    e.partyTablType = r.text(u"PARTYTablType"_s);
    e.crncycode = r.integer(u"CRNCYCODE"_s);
    e.bnkcode = r.integer(u"BNKCODE"_s);
    e.bnkctrlcode = r.integer(u"BNKCTRLCODE"_s);
    e.lupdate = r.date(u"LUPDATE"_s);
    e.uid = r.integer(u"UID"_s);
    e.ref = r.text(u"REF"_s);
    e.paymth = int(r.integer(u"PAYMTH"_s));
    e.bdocno = r.integer(u"BDOCNO"_s);
    e.yearid = r.text(u"YEARID"_s);
    // The status tests compare whole strings, so a value padded as "R " would match no status and
    // block each step.
    e.status = r.text(u"STATUS"_s).trimmed();
    e.payinslip = r.integer(u"PAYINSLIP"_s);
    e.crncyamt = r.money(u"CRNCYAMT"_s);
    e.pisCash = r.money(u"PISCash"_s);
    e.pisDocNo = r.integer(u"PISDocNo"_s);
    e.bank = r.integer(u"BANK"_s);
    e.datebank = r.date(u"DATEBANK"_s);
    e.chqcleardate = r.date(u"CHQCLEARDATE"_s);
    e.chqrecdpymt = r.text(u"CHQRECDPYMT"_s);
    return e;
}

const QString Columns =
    u"CHQRIDATE, NBNKVRNO, VRTYPE, CHQNO, CHQDATE, BANKNAME, PRTYCODE, NACCODE, CHQAMT, "
    "PARTYTablType, CRNCYCODE, CRNCYAMT, BNKCODE, BNKCTRLCODE, LUPDATE, UID, REF, PAYMTH, BDOCNO, "
    "YEARID, STATUS, PAYINSLIP, PISCash, PISDocNo, BANK, DATEBANK, CHQCLEARDATE, CHQRECDPYMT"_s;

} // namespace

// Staying in the same status is no move, and Cleared and Deleted lead nowhere. A banked row can't
// be deleted directly: RB to D is refused, while RB to R and then R to D is allowed.
bool ChequeStatus::canMove(const QString &from, const QString &to) {
    if (from == Received)
        return to == Banked || to == Deleted;
    if (from == Banked)
        return to == Received;
    if (from == Paid)
        return to == Cleared || to == Deleted;
    return false;
}

// Any type other than a bank payment gets 'R'; insert turns away types other than 3 and 4 before
// it asks.
QString ChequeStatus::initial(int vrtype) {
    return vrtype == BankPayment ? QString(Paid) : QString(Received);
}

QStringList PaymentMethodCode::names() {
    return {u"Cheque"_s, u"Bacs"_s, u"Bank Transfer"_s, u"Others"_s};
}

qint64 ChequeRegister::nextDocNo(const platform::Db &db, const core::YearContext &year) {
    return core::drawNumber(db, year, u"BDOCNO"_s);
}

qint64 ChequeRegister::nextDocNo(const platform::Db &db, const core::YearContext &year,
                                 core::DrawnNumbers &drawn) {
    return drawn.draw(db, year, u"BDOCNO"_s);
}

// Checks the number and the type before anything is written. The pay-in slip and bank
// reconciliation columns, and CRNCYAMT, are left out of the insert, so values the entry holds for
// them are not stored.
void ChequeRegister::insert(const platform::Db &db, const ChequeEntry &e) {
    if (e.bdocno <= 0)
        throw platform::UserError(u"The cheque register row has no bank document number."_s);
    if (e.vrtype != BankReceipt && e.vrtype != BankPayment)
        throw platform::UserError(
            u"Only bank receipts and payments go into the cheque register."_s);
    using platform::dates::toVariant;
    platform::insertRow(
        db, u"QEL0019"_s,
        {{u"CHQRIDATE"_s, toVariant(e.chqridate)},
         {u"NBNKVRNO"_s, e.nbnkvrno},
         {u"VRTYPE"_s, e.vrtype},
         {u"CHQNO"_s, core::text(e.chqno)},
         {u"CHQDATE"_s, toVariant(e.chqdate)},
         {u"BANKNAME"_s, core::text(e.bankname)},
         {u"PRTYCODE"_s, e.prtycode},
         {u"NACCODE"_s, e.naccode},
         {u"CHQAMT"_s, e.chqamt.toVariant()},
         {u"PARTYTablType"_s, core::text(e.partyTablType)},
         {u"CRNCYCODE"_s, e.crncycode},
         {u"BNKCODE"_s, e.bnkcode},
         {u"BNKCTRLCODE"_s, e.bnkctrlcode},
         {u"LUPDATE"_s, toVariant(e.lupdate.isValid() ? e.lupdate : QDate::currentDate())},
         {u"UID"_s, e.uid},
         {u"REF"_s, core::text(e.ref)},
         {u"PAYMTH"_s, e.paymth},
         {u"BDOCNO"_s, e.bdocno},
         {u"YEARID"_s, e.yearid},
         {u"STATUS"_s, e.status.isEmpty() ? ChequeStatus::initial(e.vrtype) : e.status}});
}

// Should a voucher have several rows, the one with the lowest BDOCNO is returned, and replace then
// keeps that number.
std::optional<ChequeEntry> ChequeRegister::find(const platform::Db &db, int vrtype, qint64 nbnkvrno,
                                                const QString &yearId) {
    const auto r = db.row(u"SELECT %1 FROM QEL0019 WHERE NBNKVRNO = ? AND VRTYPE = ? AND "
                          "YEARID = ? ORDER BY BDOCNO"_s.arg(Columns),
                          {nbnkvrno, vrtype, yearId});
    if (!r)
        return std::nullopt;
    return fromRow(*r);
}

std::optional<ChequeEntry> ChequeRegister::findByDocNo(const platform::Db &db, qint64 bdocno) {
    const auto r = db.row(u"SELECT %1 FROM QEL0019 WHERE BDOCNO = ?"_s.arg(Columns), {bdocno});
    if (!r)
        return std::nullopt;
    return fromRow(*r);
}

// Compares with the starting status of the row's type, so a deleted row and an entry with an empty
// status are refused as well. An entry of another type gets no refusal here.
std::optional<QString> ChequeRegister::removalRefusal(const ChequeEntry &e) {
    if (e.vrtype == BankReceipt && e.status != ChequeStatus::Received)
        return u"Can not delete receipt.Cheque already reconciled"_s;
    if (e.vrtype == BankPayment && e.status != ChequeStatus::Paid)
        return u"Can not delete payment.Cheque already reconciled"_s;
    return std::nullopt;
}

std::optional<QString> ChequeRegister::removalRefusal(const platform::Db &db, int vrtype,
                                                      qint64 nbnkvrno, const QString &yearId) {
    // Every row of the voucher counts, not only the first.
    for (const Row &r :
         db.rows(u"SELECT %1 FROM QEL0019 WHERE NBNKVRNO = ? AND VRTYPE = ? AND YEARID = ?"_s.arg(
                     Columns),
                 {nbnkvrno, vrtype, yearId}))
        if (auto refusal = removalRefusal(fromRow(r)))
            return refusal;
    return std::nullopt;
}

// Tests no status itself, so a caller that must respect it asks removalRefusal first, as replace
// does.
int ChequeRegister::remove(const platform::Db &db, int vrtype, qint64 nbnkvrno,
                           const QString &yearId) {
    return db.exec(u"DELETE FROM QEL0019 WHERE NBNKVRNO = ? AND VRTYPE = ? AND YEARID = ?"_s,
                   {nbnkvrno, vrtype, yearId});
}

// Takes the entry by value because its number and status are overwritten here; the caller learns
// the number from the return value.
qint64 ChequeRegister::replace(const platform::Db &db, const core::YearContext &year,
                               ChequeEntry entry) {
    // Has to come before remove, which would also delete a banked or cleared row.
    if (auto refusal = removalRefusal(db, entry.vrtype, entry.nbnkvrno, entry.yearid))
        throw platform::UserError(*refusal);
    // Read before the delete, since the old BDOCNO can't be found afterwards. With an old number
    // 57 the new row is 57 again; with no row, or a number of 0, the counter gives one.
    const auto old = find(db, entry.vrtype, entry.nbnkvrno, entry.yearid);
    remove(db, entry.vrtype, entry.nbnkvrno, entry.yearid);
    entry.bdocno = old && old->bdocno > 0 ? old->bdocno : nextDocNo(db, year);
    // An empty status makes insert choose the starting one, so a status the caller left in the
    // entry doesn't reach the table.
    entry.status.clear();
    insert(db, entry);
    return entry.bdocno;
}

// Reads the row, tests the step against the status found, then updates only while that status
// still stands. If two users both read 'R', the first update sets 'RB' and the second matches no
// row, which raises the error.
void ChequeRegister::move(const platform::Db &db, qint64 bdocno, QLatin1StringView to,
                          const platform::RowValues &also) {
    const auto row = findByDocNo(db, bdocno);
    if (!row)
        throw platform::UserError(u"Bank document %1 is not in the cheque register."_s.arg(bdocno));
    if (!ChequeStatus::canMove(row->status, QString(to)))
        throw platform::UserError(u"Bank document %1 can not go from status '%2' to '%3'."_s.arg(
            QString::number(bdocno), row->status, QString(to)));
    platform::RowValues values = also;
    values.set(u"STATUS"_s, QString(to));
    // The old status in the key: a row another user moved first is not moved twice.
    if (platform::updateRow(db, u"QEL0019"_s, values,
                            {{u"BDOCNO"_s, bdocno}, {u"STATUS"_s, row->status}}) == 0)
        throw platform::UserError(
            u"Bank document %1 was changed by another user; please try again."_s.arg(bdocno));
}

} // namespace tarvik::accounts::cashbank
