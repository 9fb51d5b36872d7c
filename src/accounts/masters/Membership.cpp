/*
 * Reads, checks and saves a customer's membership with its creditor lines, and posts the setup fee
 * as a voucher when there is one. The record travels as box texts: reading formats stored values
 * for display, and saving parses them back after running the check itself. A save replaces the
 * membership row, its lines and any earlier fee voucher in one transaction, and also sets the
 * member flag on the customer. The voucher number kept in the membership row links it to the
 * posting, so the next save can find and replace it.
 */
#include "accounts/masters/Membership.h"

#include "accounts/masters/RecordChecks.h"
#include "core/posting/NumberSeries.h"
#include "core/posting/PostingSession.h"
#include "core/posting/UnpostDocument.h"
#include "core/session/AmountField.h"
#include "core/session/TextFormat.h"
#include "platform/Dates.h"
#include "platform/RowWriter.h"

namespace tarvik::accounts::masters {

using platform::Db;
using platform::Money;
namespace dates = platform::dates;
using namespace Qt::Literals::StringLiterals;

namespace {

// Used to post the fee, to unpost it and in VOUCHERTYPE, so the three must agree. With another
// value, a save would no longer address vouchers posted under this one.
constexpr int kFeeVoucherType = 9;
constexpr qint64 kMembershipAccount = 6;
constexpr qint64 kMembershipGroup = 15;

// A date box's value: NULL when blank, nothing for a text that is no date.
std::optional<QVariant> dateValue(const QString &text) {
    // Callers must test the optional and not the value inside it, since a blank date is accepted
    // and carried as a null QVariant.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QVariant();
    const QDate d = dates::parseDisplay(t);
    if (!d.isValid())
        return std::nullopt;
    return dates::toVariant(d);
}

// A NULL or unreadable date becomes a blank box, which dateValue turns back into NULL on saving.
QString shownDate(const QVariant &v) {
    const QDate d = dates::fromVariant(v);
    return d.isValid() ? dates::toDisplay(d) : QString();
}

// An empty box, or an amount the books keep exactly.
bool isAmount(const QString &text) {
    return core::typedBoxAmount(text, 4).has_value();
}

RecordRefusal memberRefusal(const QString &message, const QString &box) {
    return {message, u"Morvane"_s, box, QString()};
}

} // namespace

std::optional<MemberCustomer> readMemberCustomer(const Db &db, qint64 prtycode,
                                                 bool companionCustomers) {
    // Only the party table changes with the flag; the account is looked up in QEL0011 either way.
    // The inner join means a party whose account is not there gives no result.
    const QString parties = companionCustomers ? u"CQEL0002"_s : u"QEL0002"_s;
    const auto r = db.row(u"SELECT p.PRTYNAME, p.PRTYUSRCODE, p.NACCODE, p.PRTYCODE, p.PRTYADD1, "
                          u"a.ACGRPCODE FROM %1 p INNER JOIN QEL0011 a ON p.NACCODE = a.NACCODE "
                          u"WHERE p.PRTYCODE = ?"_s.arg(parties),
                          {prtycode});
    if (!r)
        return std::nullopt;
    return MemberCustomer{r->integer(u"PRTYCODE"_s), r->text(u"PRTYUSRCODE"_s),
                          r->text(u"PRTYNAME"_s),    r->integer(u"NACCODE"_s),
                          r->text(u"PRTYADD1"_s),    r->integer(u"ACGRPCODE"_s)};
}

platform::StoredCopy membershipCopy(const Db &db, qint64 prtycode) {
    const platform::RowValues key{{u"PRTYCODE"_s, prtycode}};
    // Both tables are part of the copy, so a change to the creditor lines alone counts as a change
    // to the membership.
    return platform::StoredCopy::read(db, {{u"QEL0222"_s, key}, {u"QEL0223"_s, key}});
}

std::optional<Membership> readMembership(const Db &db, qint64 prtycode) {
    const auto r = db.row(u"SELECT * FROM QEL0222 WHERE PRTYCODE = ?"_s, {prtycode});
    if (!r)
        return std::nullopt;
    Membership m;
    m.prtycode = prtycode;
    m.joiningDate = shownDate(r->value(u"JOININGDATE"_s));
    m.setupDate = shownDate(r->value(u"SETUPDATE"_s));
    m.setupFee = r->money(u"SETUPFEE"_s).toString(2);
    const QString s = r->text(u"STATUS"_s).trimmed();
    // Anything but "I" or "C", a blank included, is shown as ACTIVE.
    m.status = s == u"I"_s ? u"INACTIVE"_s : s == u"C"_s ? u"CANCEL"_s : u"ACTIVE"_s;
    m.cancelDate = shownDate(r->value(u"CANCELDATE"_s));
    // The stored flag runs against its name: 1 means NO, and any other number reads as YES.
    // saveMembership writes it the same way round.
    m.refund = r->integer(u"REFUNDYN"_s) == 1 ? u"NO"_s : u"YES"_s;
    m.refundDate = shownDate(r->value(u"REFUNDDATE"_s));
    m.refundAmount = r->money(u"REFUNDAMOUNT"_s).toString(2);
    m.due = r->money(u"DUEAMOUNT"_s).toString(2);
    m.voucherNo = r->integer(u"VOUCHERNO"_s);
    // Lines are joined to their accounts for the name and user code, so a line whose account is
    // gone is not listed.
    for (const auto &l :
         db.rows(u"SELECT c.SlNo, c.NACCODE, c.Type, c.Date, c.amount, a.NANAME, a.NACCUSRCODE "
                 u"FROM QEL0223 c INNER JOIN QEL0011 a ON a.NACCODE = c.NACCODE "
                 u"WHERE c.PRTYCODE = ? ORDER BY c.SlNo"_s,
                 {prtycode}))
        m.lines.push_back({QString::number(l.integer(u"SlNo"_s)), l.text(u"NANAME"_s),
                           l.text(u"NACCUSRCODE"_s), l.text(u"Type"_s),
                           shownDate(l.value(u"Date"_s)), l.money(u"amount"_s).toString(2),
                           l.integer(u"NACCODE"_s)});
    return m;
}

std::optional<RecordRefusal> checkMembership(const Membership &m, const core::YearContext &year) {
    if (m.prtycode == 0)
        return memberRefusal(u"Please select the Cutsomer Name"_s, u"cmdCustomerName"_s);
    // A line without an account code counts as an unused grid row. It is ignored here, in the
    // checks below and when saving, so one line with an account is enough.
    const bool anyBank = std::any_of(m.lines.begin(), m.lines.end(),
                                     [](const CreditorLine &l) { return l.naccode != 0; });
    if (!anyBank)
        return memberRefusal(u"Please Enter the Creditor Details"_s, u"grdCreditor"_s);
    const std::pair<QString, const char *> boxes[] = {{m.joiningDate, "txtJoiningDate"},
                                                      {m.setupDate, "txtSetupDate"},
                                                      {m.cancelDate, "txtCancelDate"},
                                                      {m.refundDate, "txtRefundDate"}};
    // A blank date passes, as the value is then NULL; only text that does not read as a date is
    // refused. Boxes are tried in the order listed, and the first bad one is named.
    for (const auto &[text, box] : boxes)
        if (!dateValue(text))
            return memberRefusal(u"Invalid Date "_s, QString::fromLatin1(box));
    const std::pair<QString, const char *> amounts[] = {
        {m.setupFee, "txtSetupFee"}, {m.refundAmount, "txtRefundAmount"}, {m.due, "txtDue"}};
    for (const auto &[text, box] : amounts)
        if (!isAmount(text))
            return memberRefusal(u"Invalid Entry, Please Verify"_s, QString::fromLatin1(box));
    for (const CreditorLine &l : m.lines) {
        if (l.naccode == 0)
            continue;
        if (!dateValue(l.date))
            return memberRefusal(u"Invalid Date "_s, u"grdCreditor"_s);
        if (!isAmount(l.amount))
            return memberRefusal(u"Invalid Entry, Please Verify"_s, u"grdCreditor"_s);
    }
    // The setup date becomes the voucher date, so with a fee it may not be blank and must fall in
    // the year, both end days included. A fee of zero posts nothing, and then a blank or an
    // outside date is accepted.
    if (!core::readTypedAmount(m.setupFee, 4).amount.isZero()) {
        const QDate setup = dates::parseDisplay(m.setupDate.trimmed());
        if (!setup.isValid())
            return memberRefusal(u"Invalid Date "_s, u"txtSetupDate"_s);
        if (setup < year.start || setup > year.end)
            return memberRefusal(u"Date should be within the Financial Year."_s, u"txtSetupDate"_s);
    }
    return std::nullopt;
}

// The match is exact and in upper case; any other text, CANCEL among it, gives 2.
int memberFlag(const QString &status) {
    if (status == u"ACTIVE"_s)
        return 1;
    if (status == u"INACTIVE"_s)
        return 0;
    return 2;
}

qint64 saveMembership(const Db &db, const core::YearContext &year, const Membership &m) {
    // The check runs again here because the parsing below relies on it: the dates are dereferenced
    // without another test. Only the message is carried by the error, not the box.
    if (const auto r = checkMembership(m, year))
        throw platform::UserError(r->message);
    const Money fee = core::readTypedAmount(m.setupFee, 4).amount;
    const auto old = db.row(u"SELECT VOUCHERNO FROM QEL0222 WHERE PRTYCODE = ?"_s, {m.prtycode});
    const qint64 oldVoucher = old ? old->integer(u"VOUCHERNO"_s) : 0;
    qint64 voucher = 0;
    core::DrawnNumbers drawn;
    // With a fee, the old number is reused or a new one drawn: old 41 stays 41, old 0 draws.
    // Without a fee the voucher stays 0, so an old 41 is unposted below and its link cleared.
    if (!fee.isZero()) {
        voucher = oldVoucher;
        if (voucher == 0) {
            voucher = drawn.draw(db, year, u"SALESVRNO"_s);
        }
    }

    // The number is drawn before the transaction opens, so a rollback would not cover it; `drawn`
    // is handed over along with the work for that reason.
    core::giveBackIfRefused(db, year, drawn, [&] {
        platform::Transaction tx(db);
        const QDate setup = dates::parseDisplay(m.setupDate.trimmed());
        // A fee saved again keeps its number: the stored voucher gives way at post().
        std::optional<core::PostingSession> s;
        // The session exists only when there is a fee, and the later steps test `s` instead of the
        // amount.
        if (!fee.isZero())
            s.emplace(
                db, year,
                core::VoucherHeader{
                    .vrdate = setup, .vrno = voucher, .vrtype = kFeeVoucherType, .vrref = u"0"_s});
        if (old) {
            db.exec(u"DELETE FROM QEL0222 WHERE PRTYCODE = ?"_s, {m.prtycode});
            db.exec(u"DELETE FROM QEL0223 WHERE PRTYCODE = ?"_s, {m.prtycode});
            const core::PostedDocument stored{.vrtype = kFeeVoucherType, .vrno = oldVoucher};
            // With a new fee the old voucher is unposted through the session that posts its
            // successor under the same number; without one it is simply removed.
            if (oldVoucher > 0 && s)
                core::UnpostDocument(db, year, stored, *s);
            else if (oldVoucher > 0)
                core::UnpostDocument(db, year, stored);
        }
        db.exec(u"UPDATE QEL0002 SET PRTYMEMORNOT = ? WHERE PRTYCODE = ?"_s,
                {memberFlag(m.status), m.prtycode});
        if (s) {
            // The customer is debited and the membership account credited with the same fee, so
            // the voucher balances: 50 against 50.
            s->addLine({.prtycode = m.prtycode,
                        .debit = fee,
                        .narr = u"setUpFee"_s,
                        .crncycode = 0,
                        .crncyamt = Money()});
            s->addLine({.naccode = kMembershipAccount,
                        .credit = fee,
                        .narr = u"MemberShipA/c"_s,
                        .acgrpcode = kMembershipGroup,
                        .crncycode = 0,
                        .crncyamt = Money()});
            // The fee also enters the receivables as an open item, with its full amount still
            // outstanding. It carries the voucher's number, type and date, which tie it to the
            // posting.
            s->addReceivableItem({.vrdate = setup,
                                  .slno = 1,
                                  .vrno = voucher,
                                  .vrtype = kFeeVoucherType,
                                  .prtycode = m.prtycode,
                                  .amount = fee,
                                  .balance = fee,
                                  .vrref = u"0"_s,
                                  .yearid = year.yearId});
            // Posting comes after both lines and the item have been added, and before commit, so
            // the voucher and the membership row stand or fall together.
            s->post();
        }
        // One letter is stored, "I" for INACTIVE or "C" for CANCEL, and readMembership expands it
        // again.
        const QString letter = m.status.left(1).toUpper();
        platform::insertRow(
            db, u"QEL0222"_s,
            {{u"PRTYCODE"_s, m.prtycode},
             {u"JOININGDATE"_s, *dateValue(m.joiningDate)},
             {u"SETUPDATE"_s, *dateValue(m.setupDate)},
             {u"SETUPFEE"_s, fee.toVariant()},
             {u"STATUS"_s, letter},
             {u"CANCELDATE"_s, *dateValue(m.cancelDate)},
             {u"REFUNDYN"_s, m.refund == u"YES"_s ? 0 : 1},
             {u"REFUNDDATE"_s, *dateValue(m.refundDate)},
             {u"REFUNDAMOUNT"_s, core::readTypedAmount(m.refundAmount, 4).amount.toVariant()},
             {u"DUEAMOUNT"_s, core::readTypedAmount(m.due, 4).amount.toVariant()},
             {u"VOUCHERNO"_s, voucher},
             {u"VOUCHERTYPE"_s, kFeeVoucherType}});
        for (const CreditorLine &l : m.lines) {
            if (l.naccode == 0)
                continue;
            // The old lines were deleted above, so the grid is written whole and a line removed
            // from it disappears from the table.
            platform::insertRow(
                db, u"QEL0223"_s,
                {{u"PRTYCODE"_s, m.prtycode},
                 {u"SlNo"_s, wholeNumberOf(l.slno)},
                 {u"NACCODE"_s, l.naccode},
                 {u"Type"_s, l.type.trimmed()},
                 {u"Date"_s, *dateValue(l.date)},
                 {u"amount"_s, core::readTypedAmount(l.amount, 4).amount.toVariant()}});
        }
        tx.commit();
    });
    // Zero tells the caller that no fee voucher stands for this membership.
    return voucher;
}

} // namespace tarvik::accounts::masters
