/*
 * Reads, checks and stores a bank account that is spread over a nominal account row, its balance
 * rows and a row of bank details, tied together by NACCODE. accountEntry makes the nominal half of
 * a BankEntry and detailColumns the details half, and both serve the add as well as the change.
 * checkBankAccount returns the first refusal and writes nothing; the two writers do not call it,
 * so a caller checks first and then saves. An add takes its numbers before its transaction opens,
 * while a change tests the stored account and writes within one transaction.
 */
#include "accounts/masters/BankAccounts.h"

#include "accounts/masters/RecordChecks.h"
#include "core/posting/Balances.h"
#include "core/posting/NumberSeries.h"
#include "core/session/AmountField.h"
#include "core/session/TextFormat.h"
#include "platform/RowWriter.h"

namespace tarvik::accounts::masters {

using platform::Db;
using platform::Money;
using platform::Row;
using platform::UserError;

namespace {

// Sets the marks of a bank account here instead of taking them from the window, so an add and a
// change write the same ones. Type "B" is also what updateBankAccount demands of the stored row
// before it changes anything. BankEntry has no blocked, currency or balance sheet value, so those
// fields are left at their defaults.
NominalEntry accountEntry(const BankEntry &e) {
    NominalEntry n;
    n.recordCode = e.recordCode;
    n.editing = e.editing;
    n.name = e.name.trimmed();
    n.code = e.code;
    n.groupCode = e.groupCode;
    n.debit = e.debit;
    n.credit = e.credit;
    n.hardCode = true;
    n.control = false;
    n.type = QStringLiteral("B");
    n.autoCounter = QStringLiteral("AUTOBANK");
    n.kindColumns = false;
    return n;
}

// Builds the complete QEL0020 row. The cheque accounts are stored by number; their names are left
// out and looked up again by accountName when the bank is read. emailPersonal and emailOther have
// no column here, although checkBankAccount tests them.
platform::RowValues detailColumns(qint64 code, const BankEntry &e) {
    const auto t = [](const QString &s) { return s.trimmed(); };
    return {{"NACCODE", code},
            {"BNKADD1", t(e.address1)},
            {"BNKADD2", t(e.address2)},
            {"BNKADD3", t(e.address3)},
            {"BNKADD4", t(e.address4)},
            {"BNKAREA", t(e.area)},
            {"BNKPHONE", t(e.phone)},
            {"BNKEMAIL", t(e.email)},
            {"BNKFAX", t(e.fax)},
            {"BNKSORTCODE", t(e.sortCode)},
            {"BNKACCNO", t(e.accountNo)},
            {"BNKMINBALANCE", core::checkedAmount(QStringLiteral("Minimum balance"), e.minBalance,
                                                  core::anyColumnAmount)
                                  .toVariant()},
            {"BNKRECONSILACCODE", wholeNumberOf(e.receivedAccount)},
            {"BNKREPAIDCCODE", wholeNumberOf(e.paidAccount)},
            {"BNKPOSTALB", t(e.postal)},
            {"BNKCOUNTRYB", t(e.country)},
            {"BANKNAME", t(e.bankName)},
            {"BankAccountName", t(e.accountName)},
            {"BankIban", t(e.iban)},
            {"BankSwiftbic", t(e.swift)}};
}

// Gives an empty name for a code of 0 or less, without a query, and also for a code that finds no
// account. A bank whose cheque account is unset therefore loads with a blank name, and
// checkBankAccount refuses it until an account is picked.
QString accountName(const Db &db, qint64 code) {
    if (code <= 0)
        return {};
    const QVariant v =
        db.scalar(QStringLiteral("SELECT NANAME FROM QEL0011 WHERE NACCODE = ?"), {code});
    return v.isValid() ? platform::toText(v) : QString();
}

bool openingIsAmount(const BankEntry &e) {
    return typedOpening(e.debit, e.credit).has_value();
}

} // namespace

// Of the balance rows, the one dated at the year's start belongs to the copy; rows of the same
// account with another date are left out, so a change in those does not count as a change of the
// record.
platform::StoredCopy bankAccountCopy(const Db &db, const core::YearContext &year, qint64 code) {
    return platform::StoredCopy::read(
        db, {{QStringLiteral("QEL0011"), {{"NACCODE", code}}},
             {QStringLiteral("QEL0020"), {{"NACCODE", code}}},
             {QStringLiteral("QEL0014"), {{"NACCODE", code}, {"BDATE", year.start}}}});
}

// The inner join means that an account whose group row is missing is not found, while the left
// join keeps an account without bank details. The account type is not tested here;
// updateBankAccount does that before it writes.
std::optional<BankAccount> readBankAccount(const Db &db, const core::YearContext &year,
                                           qint64 code) {
    const auto r = db.row(
        QStringLiteral("SELECT a.NANAME, a.NACCUSRCODE, g.ACGRPNAME, a.ACGRPCODE, a.LUPDATE, "
                       "a.UID, d.* FROM (QEL0011 a INNER JOIN QEL0010 g ON a.ACGRPCODE = "
                       "g.ACGRPCODE) LEFT JOIN QEL0020 d ON a.NACCODE = d.NACCODE WHERE "
                       "a.NACCODE = ?"),
        {code});
    if (!r)
        return std::nullopt;
    const auto t = [&r](const char *c) { return r->text(QString::fromLatin1(c)); };
    BankAccount b;
    b.code = code;
    b.groupName = t("ACGRPNAME");
    // The select list names no NACCODE of the account itself, so this column comes from d.* and is
    // null when the left join found no details row. Adding a.NACCODE to the list would upset this
    // test.
    b.hasDetails = !r->isNull(QStringLiteral("NACCODE"));
    b.lastUpdate = r->date(QStringLiteral("LUPDATE"));
    b.uid = r->integer(QStringLiteral("UID"));
    BankEntry &e = b.entry;
    e.recordCode = code;
    e.editing = true;
    e.code = t("NACCUSRCODE");
    e.name = t("NANAME");
    e.groupCode = QString::number(r->integer(QStringLiteral("ACGRPCODE")));
    e.address1 = t("BNKADD1");
    e.address2 = t("BNKADD2");
    e.address3 = t("BNKADD3");
    e.address4 = t("BNKADD4");
    e.area = t("BNKAREA");
    e.email = t("BNKEMAIL");
    e.fax = t("BNKFAX");
    e.phone = t("BNKPHONE");
    e.postal = t("BNKPOSTALB");
    e.country = t("BNKCOUNTRYB");
    e.sortCode = t("BNKSORTCODE");
    e.accountNo = t("BNKACCNO");
    e.minBalance = shownAmount(r->money(QStringLiteral("BNKMINBALANCE")));
    const qint64 received = r->integer(QStringLiteral("BNKRECONSILACCODE"));
    const qint64 paid = r->integer(QStringLiteral("BNKREPAIDCCODE"));
    // Without a details row the boxes stay empty instead of showing a number. With a row that
    // holds 0, the box shows "0" and the name beside it is empty.
    e.receivedAccount = b.hasDetails ? QString::number(received) : QString();
    e.paidAccount = b.hasDetails ? QString::number(paid) : QString();
    e.receivedName = accountName(db, received);
    e.paidName = accountName(db, paid);
    e.bankName = t("BANKNAME");
    e.accountName = t("BankAccountName");
    e.iban = t("BankIban");
    e.swift = t("BankSwiftbic");
    // When the year has no opening row, debit and credit stay empty, which counts as 0.
    if (const auto o = db.row(QStringLiteral("SELECT DRAMT, CRAMT FROM QEL0014 WHERE NACCODE = ? "
                                             "AND BDATE = ?"),
                              {code, year.start})) {
        e.debit = shownAmount(o->money(QStringLiteral("DRAMT")));
        e.credit = shownAmount(o->money(QStringLiteral("CRAMT")));
    }
    return b;
}

std::optional<RecordRefusal> checkBankAccount(const Db &db, const BankEntry &e) {
    if (auto r = basicRecordRefusal(e.name, e.code, e.groupCode))
        return r;
    if (e.receivedName.trimmed().isEmpty())
        return RecordRefusal{QStringLiteral("Please specify the Cheque Received A/c"),
                             {},
                             QStringLiteral("txtReconcilAccName"),
                             {}};
    if (e.paidName.trimmed().isEmpty())
        return RecordRefusal{QStringLiteral("Please specify the Cheque Paid A/c"),
                             {},
                             QStringLiteral("txtBNKREPAIDCCODE"),
                             {}};
    if (auto r = emailRefusal(e.email, e.emailPersonal, e.emailOther))
        return r;
    if (e.accountNo.isEmpty())
        return RecordRefusal{QStringLiteral("Bank A/c No should not be empty"),
                             QStringLiteral("Morvane"),
                             QStringLiteral("txtBankAcNo"),
                             {}};
    // The typed code is turned into a number and back before the search, so "0100" looks for
    // "100".
    QString sql = QStringLiteral("SELECT NACCODE, NANAME FROM QEL0011 WHERE NACCUSRCODE = ?");
    QVariantList params{QString::number(wholeNumberOf(e.code))};
    // Leaves out the account being edited; otherwise saving it with its code unchanged would be
    // refused as a duplicate of itself.
    if (e.editing) {
        sql += QStringLiteral(" AND NACCODE <> ?");
        params << e.recordCode;
    }
    if (const auto other = db.row(sql, params))
        return sameCodeRefusal(other->text(QStringLiteral("NANAME")));
    if (!openingIsAmount(e))
        return RecordRefusal{QStringLiteral("Please specify the Opening Balance as an amount"),
                             {},
                             QStringLiteral("txtDebit"),
                             {}};
    return std::nullopt;
}

// The order matters: the amounts and text lengths are tested first, then the numbers are drawn,
// then the rows are written. The counters move outside the transaction, so an insert that fails
// leaves a gap in the numbering and not a half-written bank.
qint64 addBankAccount(const Db &db, const core::YearContext &year, const BankEntry &e, qint64 uid,
                      const QDate &today) {
    const NominalEntry account = accountEntry(e);
    // Stops before a number is used up, even when the caller has skipped checkBankAccount.
    if (!openingIsAmount(e))
        throw UserError(QStringLiteral("Please specify the Opening Balance as an amount"));
    // The bank's own row as it will be written, before a number is drawn.
    static const QHash<QString, QString> fields = {
        {QStringLiteral("BNKADD1"), QStringLiteral("Address 1")},
        {QStringLiteral("BNKADD2"), QStringLiteral("Address 2")},
        {QStringLiteral("BNKADD3"), QStringLiteral("Address 3")},
        {QStringLiteral("BNKADD4"), QStringLiteral("Address 4")},
        {QStringLiteral("BNKAREA"), QStringLiteral("Area")},
        {QStringLiteral("BNKPHONE"), QStringLiteral("Phone")},
        {QStringLiteral("BNKEMAIL"), QStringLiteral("E-mail")},
        {QStringLiteral("BNKFAX"), QStringLiteral("Fax")},
        {QStringLiteral("BNKSORTCODE"), QStringLiteral("Sort code")},
        {QStringLiteral("BNKACCNO"), QStringLiteral("Account No")},
        {QStringLiteral("BNKPOSTALB"), QStringLiteral("Postcode")},
        {QStringLiteral("BNKCOUNTRYB"), QStringLiteral("Country")},
        {QStringLiteral("BANKNAME"), QStringLiteral("Bank name")},
        {QStringLiteral("BANKACCOUNTNAME"), QStringLiteral("Account name")},
        {QStringLiteral("BANKIBAN"), QStringLiteral("IBAN")},
        {QStringLiteral("BANKSWIFTBIC"), QStringLiteral("SWIFT/BIC")}};
    // Code 0 holds the place of the NACCODE that is not drawn yet; the text columns being measured
    // do not depend on it.
    platform::checkTextLengths(db, QStringLiteral("QEL0020"), detailColumns(0, e),
                               platform::captionedFields(fields));
    // NACCODENO gives the key shared by the account, its balance rows and its details. AUTOBANK
    // counts the codes people see; its result is dropped because the account is stored under the
    // code in the entry.
    const qint64 code = core::drawNumber(db, year, QStringLiteral("NACCODENO"));
    // The automatic code moves on whether or not the code was typed by hand.
    core::GetNextNumber(db, year, account.autoCounter);
    platform::Transaction tx(db);
    insertNominalAccount(db, year, code, account, uid, today);
    platform::insertRow(db, QStringLiteral("QEL0020"), detailColumns(code, e));
    tx.commit();
    return code;
}

void updateBankAccount(const Db &db, const core::YearContext &year, const BankEntry &e, qint64 uid,
                       const QDate &today) {
    const NominalEntry account = accountEntry(e);
    platform::Transaction tx(db);
    // Read inside the transaction and ahead of the first write, so the stored type decides and not
    // what the window loaded earlier. No value at all is taken to mean that the account is gone.
    const QVariant type =
        db.scalar(QStringLiteral("SELECT NATYPE FROM QEL0011 WHERE NACCODE = ?"), {e.recordCode});
    if (!type.isValid())
        throw UserError(QStringLiteral("The account is no longer there; nothing was saved."));
    if (platform::toText(type).trimmed() != QLatin1String("B"))
        throw UserError(QStringLiteral("The account is not a bank account; nothing was saved."));
    // No key is passed here: the account to rewrite is known from account.recordCode, which
    // accountEntry copied from the entry.
    rewriteNominalAccountRow(db, account, uid, today);
    writeNominalOpening(db, year, e.recordCode, account);
    core::RewriteRunningRow(db, year, core::NominalLedger, e.recordCode);
    // An upsert, because a bank read with hasDetails false has no row to update. NACCODE decides
    // between changing and adding, and detailColumns supplies the whole row in both cases.
    platform::upsertRow(db, QStringLiteral("QEL0020"), {QStringLiteral("NACCODE")},
                        detailColumns(e.recordCode, e));
    tx.commit();
}

// Looks at the counter without drawing from it: at 41 it proposes 42, and a proposal that is
// dropped uses up nothing. Two windows can be offered the same code, which the duplicate check
// then catches for the later one.
qint64 proposedBankCode(const Db &db, const core::YearContext &year) {
    return core::PeekNextNumber(db, year, QStringLiteral("AUTOBANK")) + 1;
}

} // namespace tarvik::accounts::masters
