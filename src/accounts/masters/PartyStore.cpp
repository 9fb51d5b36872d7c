/*
 * Keeps customers and suppliers in the database: reads one party into an entry, checks and saves
 * entries, and keeps the party's opening balance in step with its control account. An entry
 * becomes column lists through the helpers of the unnamed namespace, and stored rows come back
 * through their fill counterparts. Adding a party validates first, then draws numbers, then writes
 * inside a transaction; updating one works from the difference between the stored opening and the
 * typed one. Kind decides which terms table holds a party's row, and commissions belong to
 * suppliers alone.
 */
#include "accounts/masters/PartyStore.h"

#include "accounts/masters/ControlAccount.h"
#include "accounts/masters/RecordChecks.h"
#include "core/posting/Balances.h"
#include "core/posting/NumberSeries.h"
#include "core/posting/PostingSession.h"
#include "core/posting/UnpostDocument.h"
#include "core/session/AmountField.h"
#include "core/session/TextFormat.h"
#include "platform/RowWriter.h"

#include <map>

namespace tarvik::accounts::masters {

using platform::Db;
using platform::Money;
using platform::Row;
using platform::RowValues;
using platform::UserError;

namespace {

// The voucher type by which openingVoucherOf finds a party's opening and under which updateParty
// unposts it. Both uses must agree, or the number found would be unposted as a voucher of another
// type.
constexpr int OpeningVoucherType = 20;

// The two sides are kept apart and never netted here. A default one stands for no opening, which
// is what storedOpening returns when the year has no row.
struct PartyOpening {
    Money debit;
    Money credit;
};

std::optional<PartyOpening> openingOf(const PartyEntry &e) {
    const auto o = typedOpening(e.debit, e.credit);
    // Text that gives no amount and an amount below zero are refused alike. A debit of -50 is
    // therefore not turned into a credit of 50; it has to be typed on the other side.
    if (!o || o->debit < Money() || o->credit < Money())
        return std::nullopt;
    return PartyOpening{o->debit, o->credit};
}

// The throwing form for the save paths, so addParty and updateParty refuse a bad opening even when
// checkParty was not run first. The message matches the one checkParty returns and should change
// together with it.
PartyOpening checkedOpening(const PartyEntry &e) {
    const auto o = openingOf(e);
    if (!o)
        throw UserError(QStringLiteral("Please specify the Opening Balance as an amount"));
    return *o;
}

// A stored number as the boxes show it: "500", "12.5"; "" for a null.
QString numberText(const Row &r, const QString &column) {
    // A null and a zero must stay distinct: null gives an empty box, while a stored 0 goes through
    // as "0.0000" and comes out as "0".
    if (r.isNull(column))
        return {};
    QString t = r.money(column).toString(4);
    // The test for a point protects whole numbers. "12.5000" loses three zeros and becomes "12.5",
    // "500.0000" loses four zeros and then the bare point to become "500", but a text of "500"
    // without a point would be cut down to "5" if the loop ran on it.
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    return t;
}

// Serves both insert and update, so it leaves out PRTYCODE and PRTYMEMORNOT, which addParty sets
// itself and an update must not touch. The columns given a fixed 0 are written as 0 on every
// update too. The limit typed for a customer goes to QEL0002CUST through customerColumns.
RowValues partyColumns(const PartyEntry &e, qint64 control, qint64 uid, const QDate &today) {
    const auto t = [](const QString &s) { return s.trimmed(); };
    return {{"PRTYUSRCODE", t(e.code)},
            {"PRTYNAME", t(e.name)},
            {"PRTYALIAS", t(e.alias)},
            {"PRTYADD1", t(e.business.line1)},
            {"PRTYADD2", t(e.business.line2)},
            {"PRTYADD3", e.business.line3},
            {"PRTYADD4", t(e.business.city)},
            {"PRTYAREA", t(e.business.area)},
            {"PRTYAREACODE", wholeNumberOf(e.areaCode)},
            {"PRTYPHONE", t(e.phone)},
            {"PRTYEMAIL", t(e.email)},
            {"PRTYFAX", t(e.fax)},
            {"PRTYITNO", t(e.itNo)},
            {"PRTYVATNO", t(e.vatNo)},
            {"PRTYCREDITLIMIT", 0},
            {"PRTYEXTRA1", 0},
            {"PRTYEXTRA2", 0},
            {"PRTYEXTRA3", 0},
            {"NACCODE", control},
            {"PRTYCUSTORSUPP", int(e.kind)},
            {"LUPDATE", today},
            {"UID", uid},
            {"CUSTDLNO1", t(e.licence1)},
            {"CUSTDLNO2", t(e.licence2)},
            {"PRTYPHONEH", t(e.phoneHome)},
            {"PRTYPHONEM", t(e.phoneMobile)},
            {"PRTYPHONEP", t(e.phonePersonal)},
            {"MEMO", t(e.memo)},
            {"PRTYEMAILP", t(e.emailPersonal)},
            {"PRTYEMAILO", t(e.emailOther)},
            {"PRTYADD1P", t(e.postal.line1)},
            {"PRTYADD2P", t(e.postal.line2)},
            {"PRTYADD3P", e.postal.line3},
            {"PRTYADD4P", t(e.postal.city)},
            {"PRTYAREAP", t(e.postal.area)},
            {"PRTYPOSTALB", t(e.business.postal)},
            {"PRTYCOUNTRYB", t(e.business.country)},
            {"PRTYPOSTALP", t(e.postal.postal)},
            {"PRTYCOUNTRYP", t(e.postal.country)},
            {"ActiveAddrType", t(e.activeAddress)}};
}

// A typed amount of the terms, or UserError naming its field.
QVariant termAmount(const QString &field, const QString &text) {
    return core::checkedAmount(field, text, core::anyColumnAmount).toVariant();
}

// Building this list is itself a check, because termAmount throws on text that is no amount. A
// braced list is evaluated from left to right, so with both a bad credit limit and a bad discount
// the user is told about the credit limit.
RowValues customerColumns(qint64 code, const CustomerTerms &c) {
    const auto yn = [](const QString &s) { return s.trimmed(); };
    return {{"PRTYCODE", code},
            {"MODE", c.mode},
            {"CCONLY", yn(c.ccOnly)},
            {"DAYS", wholeNumberOf(c.days)},
            {"CREDITLIMIT", termAmount(QStringLiteral("Credit limit"), c.creditLimit)},
            {"CURRENTDEBT", termAmount(QStringLiteral("Current debt"), c.currentDebt)},
            {"PAYDIRECTDEBIT", yn(c.directDebit)},
            {"STOPIFEXCED", yn(c.stopIfExceeded)},
            {"WALIKINCUST", yn(c.walkIn)},
            {"IBANKHAND", yn(c.ibankHandoff)},
            {"ATOL", c.atol.trimmed()},
            {"DISCCOMM", termAmount(QStringLiteral("Discount"), c.discount)},
            {"STATMENTS", yn(c.statements)},
            {"PURCHASEORDER", yn(c.purchaseOrder)},
            {"COSTCENTRE", yn(c.costCentre)},
            {"STARTYEAR", c.startYear.trimmed()},
            {"CHARGE1", termAmount(QStringLiteral("Charge 1"), c.charge1)},
            {"CHARGE2", termAmount(QStringLiteral("Charge 2"), c.charge2)},
            {"CHARGE3", termAmount(QStringLiteral("Charge 3"), c.charge3)},
            {"REBATEINV", yn(c.rebate)},
            {"CONSOLIDATEDINV", yn(c.consolidated)}};
}

// The supplier's texts are stored as typed.
RowValues supplierColumns(qint64 code, const SupplierTerms &s) {
    // The whole-number and amount fields are converted here and come back through numberText, so
    // they may reappear in another form than typed: a deposit of "50.00" is shown as "50" on the
    // next read.
    return {{"PRTYCODE", code},
            {"ATOLNO", s.atolNo},
            {"AGENTATOL", s.agentAtol},
            {"AGENCYNO", wholeNumberOf(s.agencyNo)},
            {"IATACODE", s.iataCode},
            {"COMMUBTAX", s.commUbTax},
            {"COMMYQTAX", s.commYqTax},
            {"DINERSCODE", s.dinersCode},
            {"PREFERRED", s.preferred},
            {"ACDOCUMENT", s.acDocument},
            {"SELFBILLING", s.selfBilling},
            {"PAYMENTTERM", s.paymentTerm},
            {"FULLFARE", s.fullFare},
            {"PAYGROSS", s.payGross},
            {"DEFDEPPER", termAmount(QStringLiteral("Default deposit %"), s.depositPercent)},
            {"DEFDEP", termAmount(QStringLiteral("Default deposit"), s.deposit)},
            {"BALDUETO", termAmount(QStringLiteral("Balance due to"), s.balanceDueTo)},
            {"BALDUEFROM", termAmount(QStringLiteral("Balance due from"), s.balanceDueFrom)},
            {"DEFAULTNOM", wholeNumberOf(s.defaultNominal)},
            {"DAYSCR", wholeNumberOf(s.daysCredit)}};
}

// A commission row as stored: product, type name, percent, taken on.
struct StoredCommission {
    qint64 product = 0;
    // Together with the product this is the key by which keepCommissions matches stored rows with
    // typed ones. The table's other two values are what an update may change.
    QString type;
    // Held as Money so that typed and stored values compare as amounts: "7.5" in the grid equals a
    // stored 7.50 and causes no write.
    Money commission;
    // Kept and compared as plain text, so the same day written in another way counts as a change.
    QString on;
};

// Rows with a blank type are skipped, which is how a grid row is dropped: it never reaches the
// wanted set, and keepCommissions deletes its stored match. Percents are parsed here, so one bad
// amount throws before keepCommissions has written anything.
std::vector<StoredCommission> storedForm(const std::vector<CommissionRow> &rows) {
    std::vector<StoredCommission> out;
    for (const CommissionRow &r : rows)
        if (!r.type.trimmed().isEmpty())
            out.push_back({wholeNumberOf(r.productCode), r.type,
                           core::checkedAmount(QStringLiteral("Commission"), r.commission,
                                               core::anyColumnAmount),
                           r.on});
    return out;
}

void insertCommission(const Db &db, qint64 party, const StoredCommission &c) {
    platform::insertRow(db, QStringLiteral("QEL0002TYPE"),
                        {{"PRTYCODE", party},
                         {"PMCODE", c.product},
                         {"TYPE", c.type},
                         {"DEFFCOMM", c.commission.toVariant()},
                         {"COMMON", c.on}});
}

// Brings the supplier's commission rows to the grid's rows in place: a product and type stored
// once and typed once is updated, rows no longer typed go, new ones are added; unchanged rows are
// left as they are.
void keepCommissions(const Db &db, qint64 party, const std::vector<CommissionRow> &rows) {
    using Key = std::pair<qint64, QString>;
    // Each key holds a list rather than one row, because the same product and type may occur more
    // than once on either side. The sizes of the two lists later decide between an update and a
    // full replacement.
    std::map<Key, std::vector<StoredCommission>> wanted, stored;
    for (const StoredCommission &c : storedForm(rows))
        wanted[{c.product, c.type}].push_back(c);
    // Read in full before the first delete or insert, so the comparison below works on the state
    // before this save.
    for (const Row &r : db.rows(QStringLiteral("SELECT PMCODE, TYPE, DEFFCOMM, COMMON FROM "
                                               "QEL0002TYPE WHERE PRTYCODE = ?"),
                                {party}))
        stored[{r.integer(QStringLiteral("PMCODE")), r.text(QStringLiteral("TYPE"))}].push_back(
            {r.integer(QStringLiteral("PMCODE")), r.text(QStringLiteral("TYPE")),
             r.money(QStringLiteral("DEFFCOMM")), r.text(QStringLiteral("COMMON"))});
    // Deletes every row under the key, not a single one, so whoever calls it for a key still
    // wanted must insert all of that key's rows again.
    const auto removeKey = [&](const Key &k) {
        db.exec(QStringLiteral("DELETE FROM QEL0002TYPE WHERE PRTYCODE = ? AND PMCODE = ? AND "
                               "TYPE = ?"),
                {party, k.first, k.second});
    };
    // Keys that vanished from the grid go first. Changing a row's type from A to B is seen as A
    // gone and B new, so it ends as a delete and an insert, not an update.
    for (const auto &[key, old] : stored)
        if (!wanted.contains(key))
            removeKey(key);
    for (const auto &[key, rowsOfKey] : wanted) {
        // For one product and type, none stored and two typed gives two inserts, one stored and
        // one typed gives at most one update, and two stored with one typed falls to the last
        // branch, where both go and one is added.
        const auto found = stored.find(key);
        if (found == stored.end()) {
            for (const StoredCommission &c : rowsOfKey)
                insertCommission(db, party, c);
        } else if (found->second.size() == 1 && rowsOfKey.size() == 1) {
            const StoredCommission &c = rowsOfKey.front();
            const StoredCommission &o = found->second.front();
            // The update's condition is the key alone, which is enough only because this branch
            // has established that a single stored row carries it.
            if (c.commission != o.commission || c.on != o.on)
                platform::updateRow(
                    db, QStringLiteral("QEL0002TYPE"),
                    {{"DEFFCOMM", c.commission.toVariant()}, {"COMMON", c.on}},
                    {{"PRTYCODE", party}, {"PMCODE", key.first}, {"TYPE", key.second}});
        } else {
            // The same product typed more than once: its rows cannot be told apart.
            removeKey(key);
            for (const StoredCommission &c : rowsOfKey)
                insertCommission(db, party, c);
        }
    }
}

// Leaves a party with terms of one kind only. When a customer is turned into a supplier, its
// QEL0002CUST row is removed after the supplier row is written, and the other way round the
// commissions go as well, since keepCommissions runs for suppliers alone. Needs an open
// transaction around it, so that the several writes stand or fall together.
void writeTerms(const Db &db, qint64 party, const PartyEntry &e) {
    const QStringList key{QStringLiteral("PRTYCODE")};
    if (e.kind == PartyKind::Supplier) {
        platform::upsertRow(db, QStringLiteral("QEL0002SUPP"), key,
                            supplierColumns(party, e.supplier));
        db.exec(QStringLiteral("DELETE FROM QEL0002CUST WHERE PRTYCODE = ?"), {party});
        keepCommissions(db, party, e.commissions);
    } else {
        platform::upsertRow(db, QStringLiteral("QEL0002CUST"), key,
                            customerColumns(party, e.customer));
        db.exec(QStringLiteral("DELETE FROM QEL0002SUPP WHERE PRTYCODE = ?"), {party});
        db.exec(QStringLiteral("DELETE FROM QEL0002TYPE WHERE PRTYCODE = ?"), {party});
    }
}

// Party code and date form the key, so a second call for the same date replaces the amounts
// instead of adding to them. Callers must pass the full opening here, not a change.
void writePartyRow(const Db &db, qint64 party, const QDate &date, const PartyOpening &o) {
    platform::upsertRow(db, QStringLiteral("QEL0022"),
                        {QStringLiteral("PRTYCODE"), QStringLiteral("BDATE")},
                        {{"BDATE", date},
                         {"PRTYCODE", party},
                         {"FLAG1", 1},
                         {"FLAG2", 0},
                         {"DRAMT", o.debit.toVariant()},
                         {"CRAMT", o.credit.toVariant()}});
}

// Reads the year-start row only, since the other rows of the party also carry movements. A missing
// row counts as zero on both sides, so updateParty then treats the whole typed opening as the
// change.
PartyOpening storedOpening(const Db &db, const core::YearContext &year, qint64 party) {
    const auto r = db.row(QStringLiteral("SELECT DRAMT, CRAMT FROM QEL0022 WHERE PRTYCODE = ? AND "
                                         "BDATE = ?"),
                          {party, year.start});
    if (!r)
        return {};
    return {r->money(QStringLiteral("DRAMT")), r->money(QStringLiteral("CRAMT"))};
}

void fillCustomerTerms(const Row &r, CustomerTerms &c) {
    // Null becomes -1 to keep "nothing chosen" apart from a stored mode of 0.
    c.mode = r.isNull(QStringLiteral("MODE")) ? -1 : int(r.integer(QStringLiteral("MODE")));
    c.ccOnly = r.text(QStringLiteral("CCONLY"));
    c.days = numberText(r, QStringLiteral("DAYS"));
    c.creditLimit = numberText(r, QStringLiteral("CREDITLIMIT"));
    c.currentDebt = numberText(r, QStringLiteral("CURRENTDEBT"));
    c.directDebit = r.text(QStringLiteral("PAYDIRECTDEBIT"));
    c.stopIfExceeded = r.text(QStringLiteral("STOPIFEXCED"));
    c.walkIn = r.text(QStringLiteral("WALIKINCUST"));
    c.ibankHandoff = r.text(QStringLiteral("IBANKHAND"));
    c.atol = r.text(QStringLiteral("ATOL"));
    c.discount = numberText(r, QStringLiteral("DISCCOMM"));
    c.statements = r.text(QStringLiteral("STATMENTS"));
    c.purchaseOrder = r.text(QStringLiteral("PURCHASEORDER"));
    c.costCentre = r.text(QStringLiteral("COSTCENTRE"));
    c.startYear = r.text(QStringLiteral("STARTYEAR"));
    c.charge1 = numberText(r, QStringLiteral("CHARGE1"));
    c.charge2 = numberText(r, QStringLiteral("CHARGE2"));
    c.charge3 = numberText(r, QStringLiteral("CHARGE3"));
    c.rebate = r.text(QStringLiteral("REBATEINV"));
    c.consolidated = r.text(QStringLiteral("CONSOLIDATEDINV"));
}

void fillSupplierTerms(const Row &r, SupplierTerms &s) {
    s.atolNo = r.text(QStringLiteral("ATOLNO"));
    s.agentAtol = r.text(QStringLiteral("AGENTATOL"));
    s.agencyNo = numberText(r, QStringLiteral("AGENCYNO"));
    s.iataCode = r.text(QStringLiteral("IATACODE"));
    s.commUbTax = r.text(QStringLiteral("COMMUBTAX"));
    s.commYqTax = r.text(QStringLiteral("COMMYQTAX"));
    s.dinersCode = r.text(QStringLiteral("DINERSCODE"));
    s.preferred = r.text(QStringLiteral("PREFERRED"));
    s.acDocument = r.text(QStringLiteral("ACDOCUMENT"));
    // The trimmed copy only decides whether anything is there. A blank or null value is shown as
    // "No", while any other text is passed on with its spacing untouched, as supplier texts are
    // stored.
    const QString bsp = r.text(QStringLiteral("SELFBILLING")).trimmed();
    s.selfBilling = bsp.isEmpty() ? QStringLiteral("No") : r.text(QStringLiteral("SELFBILLING"));
    // As with the customer's mode, -1 marks a null so that it is not mistaken for a stored term of
    // 0.
    s.paymentTerm = r.isNull(QStringLiteral("PAYMENTTERM"))
                        ? -1
                        : int(r.integer(QStringLiteral("PAYMENTTERM")));
    s.fullFare = r.text(QStringLiteral("FULLFARE"));
    s.payGross = r.text(QStringLiteral("PAYGROSS"));
    s.depositPercent = numberText(r, QStringLiteral("DEFDEPPER"));
    s.deposit = numberText(r, QStringLiteral("DEFDEP"));
    s.balanceDueTo = numberText(r, QStringLiteral("BALDUETO"));
    s.balanceDueFrom = numberText(r, QStringLiteral("BALDUEFROM"));
    s.defaultNominal = numberText(r, QStringLiteral("DEFAULTNOM"));
    s.daysCredit = numberText(r, QStringLiteral("DAYSCR"));
}

void fillEntry(const Row &r, PartyEntry &e) {
    const auto t = [&r](const char *c) { return r.text(QString::fromLatin1(c)); };
    // Any value other than 1 reads as a customer. partyColumns writes the enum's number, so a
    // supplier survives the round trip only while PartyKind::Supplier is 1.
    e.kind = r.integer(QStringLiteral("PRTYCUSTORSUPP")) == 1 ? PartyKind::Supplier
                                                              : PartyKind::Customer;
    e.code = t("PRTYUSRCODE");
    e.name = t("PRTYNAME");
    // Only a null alias falls back to the name, which therefore has to be read first. An alias
    // stored as an empty text stays empty.
    e.alias = r.isNull(QStringLiteral("PRTYALIAS")) ? e.name : t("PRTYALIAS");
    e.business = {t("PRTYADD1"), t("PRTYADD2"),    t("PRTYADD3"),    t("PRTYADD4"),
                  t("PRTYAREA"), t("PRTYPOSTALB"), t("PRTYCOUNTRYB")};
    e.postal = {t("PRTYADD1P"), t("PRTYADD2P"),   t("PRTYADD3P"),   t("PRTYADD4P"),
                t("PRTYAREAP"), t("PRTYPOSTALP"), t("PRTYCOUNTRYP")};
    e.areaCode = r.isNull(QStringLiteral("PRTYAREACODE")) ? QString() : t("PRTYAREACODE");
    // The fallback must be spelled exactly as in folderAddress, which compares with this text and
    // takes any other value to mean the postal address.
    e.activeAddress = r.isNull(QStringLiteral("ActiveAddrType"))
                          ? QStringLiteral("Business Address")
                          : t("ActiveAddrType");
    e.phone = t("PRTYPHONE");
    e.phoneHome = t("PRTYPHONEH");
    e.phoneMobile = t("PRTYPHONEM");
    e.phonePersonal = t("PRTYPHONEP");
    e.email = t("PRTYEMAIL");
    e.emailPersonal = t("PRTYEMAILP");
    e.emailOther = t("PRTYEMAILO");
    e.fax = t("PRTYFAX");
    e.licence1 = t("CUSTDLNO1");
    e.licence2 = t("CUSTDLNO2");
    e.itNo = t("PRTYITNO");
    e.vatNo = t("PRTYVATNO");
    e.memo = t("MEMO");
}

} // namespace

// Names the rows by key without knowing the party's kind, so both terms tables are listed although
// a party normally has a row in one. From QEL0022 only the year-start row is taken, the one that
// holds the opening.
platform::StoredCopy partyCopy(const Db &db, const core::YearContext &year, qint64 code) {
    const RowValues party{{"PRTYCODE", code}};
    return platform::StoredCopy::read(
        db, {{QStringLiteral("QEL0002"), party},
             {QStringLiteral("QEL0002CUST"), party},
             {QStringLiteral("QEL0002SUPP"), party},
             {QStringLiteral("QEL0002TYPE"), party},
             {QStringLiteral("QEL0022"), {{"PRTYCODE", code}, {"BDATE", year.start}}}});
}

// Returns nothing when the code has no master row. Missing terms, group or balance rows are no
// failure: those fields keep their defaults, and the opening is zero.
std::optional<Party> readParty(const Db &db, const core::YearContext &year, qint64 code) {
    const auto r = db.row(QStringLiteral("SELECT * FROM QEL0002 WHERE PRTYCODE = ?"), {code});
    if (!r)
        return std::nullopt;
    Party p;
    p.code = code;
    fillEntry(*r, p.entry);
    p.control = r->integer(QStringLiteral("NACCODE"));
    p.memberState = int(r->integer(QStringLiteral("PRTYMEMORNOT")));
    p.lastUpdate = r->date(QStringLiteral("LUPDATE"));
    p.uid = r->integer(QStringLiteral("UID"));
    // fillEntry must have run by now, because the kind it read picks the terms table.
    if (p.entry.kind == PartyKind::Customer) {
        if (const auto t =
                db.row(QStringLiteral("SELECT * FROM QEL0002CUST WHERE PRTYCODE = ?"), {code}))
            fillCustomerTerms(*t, p.entry.customer);
    } else {
        if (const auto t =
                db.row(QStringLiteral("SELECT * FROM QEL0002SUPP WHERE PRTYCODE = ?"), {code}))
            fillSupplierTerms(*t, p.entry.supplier);
        for (const Row &c :
             db.rows(QStringLiteral("SELECT * FROM QEL0002TYPE WHERE PRTYCODE = ?"), {code}))
            p.entry.commissions.push_back(
                {c.text(QStringLiteral("TYPE")), numberText(c, QStringLiteral("DEFFCOMM")),
                 c.text(QStringLiteral("COMMON")), numberText(c, QStringLiteral("PMCODE"))});
    }
    // The master row stores a control account, not a group. The group shown is found back through
    // that account, the reverse of the step from group to account that a save takes with
    // controlAccountOfGroup.
    if (const auto g = db.row(QStringLiteral("SELECT g.ACGRPCODE, g.ACGRPNAME FROM QEL0011 a "
                                             "INNER JOIN QEL0010 g ON a.ACGRPCODE = g.ACGRPCODE "
                                             "WHERE a.NACCODE = ?"),
                              {p.control})) {
        p.entry.groupCode = QString::number(g->integer(QStringLiteral("ACGRPCODE")));
        p.groupName = g->text(QStringLiteral("ACGRPNAME"));
    }
    const PartyOpening o = storedOpening(db, year, code);
    p.entry.debit = shownAmount(o.debit);
    p.entry.credit = shownAmount(o.credit);
    // A party without an opening skips the voucher lookup, the same condition updateParty uses
    // before it unposts one.
    if (o.debit > Money() || o.credit > Money())
        p.openingVoucher = openingVoucherOf(db, year, code);
    return p;
}

qint64 openingVoucherOf(const Db &db, const core::YearContext &year, qint64 party) {
    // A table name cannot be a bound parameter, so the year's table is put into the text with arg,
    // while the values are bound.
    const QVariant v = db.scalar(
        QStringLiteral("SELECT VRNO FROM %1 WHERE VRTYPE = ? AND VRDATE = ? AND PRTYCODE = ?")
            .arg(year.table(QStringLiteral("QEL0023_"))),
        {OpeningVoucherType, year.start, party});
    // 0 stands for no voucher, and updateParty relies on it by using the result as a condition.
    return v.isValid() ? platform::toInteger(v) : 0;
}

// Returns the first refusal met, or nothing when the entry may be saved. The cheap checks on the
// entry come before the query. When editing, self has to be given, or the party would be refused
// for its own code.
std::optional<RecordRefusal> checkParty(const Db &db, const PartyEntry &e,
                                        std::optional<qint64> self, bool companionCustomers) {
    if (auto r = basicRecordRefusal(e.name, e.code, e.groupCode))
        return r;
    if (auto r = emailRefusal(e.email, e.emailPersonal, e.emailOther))
        return r;
    // Only customers are looked up in CQEL0002, and only when the caller asks for it; suppliers
    // are compared within QEL0002 in either case.
    const QString table = companionCustomers && e.kind == PartyKind::Customer
                              ? QStringLiteral("CQEL0002")
                              : QStringLiteral("QEL0002");
    QString sql =
        QStringLiteral("SELECT PRTYCODE, PRTYNAME FROM %1 WHERE PRTYUSRCODE = ?").arg(table);
    // Trimmed because partyColumns stores the code trimmed; "AB1 " must meet a stored "AB1".
    QVariantList params{e.code.trimmed()};
    if (self) {
        sql += QStringLiteral(" AND PRTYCODE <> ?");
        params << *self;
    }
    if (const auto other = db.row(sql, params))
        return sameCodeRefusal(other->text(QStringLiteral("PRTYNAME")));
    if (!openingOf(e))
        return RecordRefusal{QStringLiteral("Please specify the Opening Balance as an amount"),
                             {},
                             QStringLiteral("txtDebit"),
                             {}};
    return std::nullopt;
}

// The rows a save will write, built before any number is drawn: an amount that is no amount or a
// text longer than its column is refused naming its field, and uses no number up.
void checkPartyFields(const Db &db, const PartyEntry &e, qint64 control, qint64 uid,
                      const QDate &today, bool withTerms) {
    // One map serves all three tables checked below, so a column name shared by two of them gets
    // the same caption. A new text column should be added here too, so that a refusal can name it
    // in the user's words.
    static const QHash<QString, QString> fields = {
        {QStringLiteral("PRTYUSRCODE"), QStringLiteral("Code")},
        {QStringLiteral("PRTYNAME"), QStringLiteral("Name")},
        {QStringLiteral("PRTYALIAS"), QStringLiteral("Alias")},
        {QStringLiteral("PRTYADD1"), QStringLiteral("Address 1")},
        {QStringLiteral("PRTYADD2"), QStringLiteral("Address 2")},
        {QStringLiteral("PRTYADD3"), QStringLiteral("Address 3")},
        {QStringLiteral("PRTYADD4"), QStringLiteral("City")},
        {QStringLiteral("PRTYAREA"), QStringLiteral("Area")},
        {QStringLiteral("PRTYPHONE"), QStringLiteral("Phone")},
        {QStringLiteral("PRTYEMAIL"), QStringLiteral("E-mail")},
        {QStringLiteral("PRTYFAX"), QStringLiteral("Fax")},
        {QStringLiteral("PRTYITNO"), QStringLiteral("IT No")},
        {QStringLiteral("PRTYVATNO"), QStringLiteral("VAT No")},
        {QStringLiteral("CUSTDLNO1"), QStringLiteral("Licence 1")},
        {QStringLiteral("CUSTDLNO2"), QStringLiteral("Licence 2")},
        {QStringLiteral("PRTYPHONEH"), QStringLiteral("Home phone")},
        {QStringLiteral("PRTYPHONEM"), QStringLiteral("Mobile")},
        {QStringLiteral("PRTYPHONEP"), QStringLiteral("Personal phone")},
        {QStringLiteral("MEMO"), QStringLiteral("Memo")},
        {QStringLiteral("PRTYEMAILP"), QStringLiteral("Personal e-mail")},
        {QStringLiteral("PRTYEMAILO"), QStringLiteral("Other e-mail")},
        {QStringLiteral("PRTYADD1P"), QStringLiteral("Postal address 1")},
        {QStringLiteral("PRTYADD2P"), QStringLiteral("Postal address 2")},
        {QStringLiteral("PRTYADD3P"), QStringLiteral("Postal address 3")},
        {QStringLiteral("PRTYADD4P"), QStringLiteral("Postal city")},
        {QStringLiteral("PRTYAREAP"), QStringLiteral("Postal area")},
        {QStringLiteral("PRTYPOSTALB"), QStringLiteral("Postcode")},
        {QStringLiteral("PRTYCOUNTRYB"), QStringLiteral("Country")},
        {QStringLiteral("PRTYPOSTALP"), QStringLiteral("Postal postcode")},
        {QStringLiteral("PRTYCOUNTRYP"), QStringLiteral("Postal country")},
        {QStringLiteral("ACTIVEADDRTYPE"), QStringLiteral("Address in use")},
        {QStringLiteral("ATOL"), QStringLiteral("ATOL")},
        {QStringLiteral("STARTYEAR"), QStringLiteral("Start year")},
        {QStringLiteral("ATOLNO"), QStringLiteral("ATOL No")},
        {QStringLiteral("AGENTATOL"), QStringLiteral("Agent ATOL")},
        {QStringLiteral("IATACODE"), QStringLiteral("IATA code")},
        {QStringLiteral("COMMUBTAX"), QStringLiteral("Commission on UB tax")},
        {QStringLiteral("COMMYQTAX"), QStringLiteral("Commission on YQ tax")},
        {QStringLiteral("DINERSCODE"), QStringLiteral("Diners code")},
        {QStringLiteral("PREFERRED"), QStringLiteral("Preferred")},
        {QStringLiteral("ACDOCUMENT"), QStringLiteral("A/C document")},
        {QStringLiteral("SELFBILLING"), QStringLiteral("Self billing")},
        {QStringLiteral("PAYMENTTERM"), QStringLiteral("Payment term")},
        {QStringLiteral("FULLFARE"), QStringLiteral("Full fare")},
        {QStringLiteral("PAYGROSS"), QStringLiteral("Pay gross")}};
    const platform::FieldNames named = platform::captionedFields(fields);
    platform::checkTextLengths(db, QStringLiteral("QEL0002"), partyColumns(e, control, uid, today),
                               named);
    if (!withTerms)
        return;
    if (e.kind == PartyKind::Supplier) {
        // The party has no number yet, so 0 fills the key column; the row is built only to be
        // checked and is never written.
        platform::checkTextLengths(db, QStringLiteral("QEL0002SUPP"),
                                   supplierColumns(0, e.supplier), named);
        // The result is dropped on purpose. The call is made for its exception, which reports a
        // bad commission percent before a number is drawn.
        storedForm(e.commissions);
    } else {
        platform::checkTextLengths(db, QStringLiteral("QEL0002CUST"),
                                   customerColumns(0, e.customer), named);
    }
}

qint64 addParty(const Db &db, const core::YearContext &year, const PartyEntry &e, qint64 uid,
                const QDate &today, bool withTerms) {
    const PartyOpening opening = checkedOpening(e);
    const qint64 control = controlAccountOfGroup(db, wholeNumberOf(e.groupCode));
    checkPartyFields(db, e, control, uid, today, withTerms);
    // Drawn only after every check above has passed, and outside the transaction opened below.
    const qint64 code = core::drawNumber(db, year, QStringLiteral("PRTYCODENO"));
    // The automatic code moves on whether or not the code was proposed.
    core::GetNextNumber(db, year,
                        e.kind == PartyKind::Supplier ? QStringLiteral("AUTOSUPP")
                                                      : QStringLiteral("AUTOCUST"));
    platform::Transaction tx(db);
    RowValues row = partyColumns(e, control, uid, today);
    // These two columns are set on insert alone, which is why they are added to the shared column
    // list here.
    row.set(QStringLiteral("PRTYCODE"), code).set(QStringLiteral("PRTYMEMORNOT"), 1);
    platform::insertRow(db, QStringLiteral("QEL0002"), row);
    if (withTerms)
        writeTerms(db, code, e);
    writePartyRow(db, code, year.start, opening);
    // A new party has no movements, so its year-end row begins equal to the opening. From then on
    // updateParty sets the year-start row outright but only shifts the running one.
    writePartyRow(db, code, year.end, opening);
    // For a new party the whole opening is the change to the control account; updateParty passes
    // the difference to the same function.
    keepControlAccountRows(db, year, control, opening.debit, opening.credit);
    tx.commit();
    return code;
}

// A short form for callers that already hold a party number. It draws no number, checks no
// amounts, writes no terms and opens no transaction, so the caller must do the checking and wrap
// the call if its writes are to succeed or fail as one. The name doubles as alias, and columns not
// listed are left to the table.
void insertQuickParty(const Db &db, const core::YearContext &year, qint64 prtyCode,
                      const QuickParty &p, qint64 uid, const QDate &updated) {
    platform::insertRow(db, QStringLiteral("QEL0002"),
                        {{"PRTYCODE", prtyCode},
                         {"PRTYUSRCODE", p.code},
                         {"PRTYNAME", p.name.trimmed()},
                         {"NACCODE", p.control},
                         {"PRTYCUSTORSUPP", int(p.kind)},
                         {"LUPDATE", updated},
                         {"UID", uid},
                         {"PRTYALIAS", p.name.trimmed()}});
    const PartyOpening opening{p.debit, p.credit};
    writePartyRow(db, prtyCode, year.start, opening);
    writePartyRow(db, prtyCode, year.end, opening);
    keepControlAccountRows(db, year, p.control, p.debit, p.credit);
}

void updateParty(const Db &db, const core::YearContext &year, qint64 code, const PartyEntry &e,
                 qint64 uid, const QDate &today) {
    // The typed opening and the group are settled before the transaction opens, so a refusal here
    // happens with nothing written.
    const PartyOpening opening = checkedOpening(e);
    const qint64 control = controlAccountOfGroup(db, wholeNumberOf(e.groupCode));
    platform::Transaction tx(db);
    const auto stored =
        db.row(QStringLiteral("SELECT NACCODE FROM QEL0002 WHERE PRTYCODE = ?"), {code});
    if (!stored)
        throw UserError(QStringLiteral("The party is no longer there; nothing was saved."));
    const qint64 oldControl = stored->integer(QStringLiteral("NACCODE"));
    // Must be read before writePartyRow below overwrites the year-start row; afterwards the
    // difference would come out as zero and the running and control rows would not move.
    const PartyOpening old = storedOpening(db, year, code);
    platform::updateRow(db, QStringLiteral("QEL0002"), partyColumns(e, control, uid, today),
                        {{"PRTYCODE", code}});
    writeTerms(db, code, e);
    // The opening then lives in the balance rows alone.
    if (old.debit > Money() || old.credit > Money())
        if (const qint64 voucher = openingVoucherOf(db, year, code))
            core::UnpostDocument(db, year, {.vrtype = OpeningVoucherType, .vrno = voucher});
    writePartyRow(db, code, year.start, opening);
    // The running row moves by the change of its year-start row (a missing one is set whole).
    core::AddToRunningRow(db, year, core::PartyLedger, code, opening.debit - old.debit,
                          opening.credit - old.credit);
    // Under the same account only the change of opening matters. Under a new one the difference is
    // not enough, because the party's whole balance changes account.
    if (oldControl == control) {
        keepControlAccountRows(db, year, control, opening.debit - old.debit,
                               opening.credit - old.credit);
    } else {
        // The party's lines move with it, so both accounts are summed afresh.
        rebuildControlAccountRows(db, year, control);
        // A party stored without a control account has no old one to rebuild.
        if (oldControl > 0)
            rebuildControlAccountRows(db, year, oldControl);
    }
    tx.commit();
}

// Gives a code to suggest without using it up: a peeked 41 is offered as 42. The series is moved
// on by addParty, which picks it by the same rule, so the two choices must stay alike. Until a
// party is added, repeated calls can offer the same code.
qint64 proposedPartyCode(const Db &db, const core::YearContext &year, PartyKind kind) {
    return core::PeekNextNumber(db, year,
                                kind == PartyKind::Supplier ? QStringLiteral("AUTOSUPP")
                                                            : QStringLiteral("AUTOCUST")) +
           1;
}

QString folderAddress(const PartyEntry &e) {
    // Only the exact text "Business Address" selects the business set; an empty or unknown value
    // gives the postal one.
    const AddressSet &a =
        e.activeAddress == QLatin1String("Business Address") ? e.business : e.postal;
    QString text = a.line1;
    for (const QString *s :
         {&a.line2, &a.line3, &a.city, &a.postal, &e.phone, &e.phoneHome, &e.phoneMobile,
          &e.phonePersonal, &e.email, &e.emailPersonal, &e.emailOther, &e.fax})
        if (!s->trimmed().isEmpty())
            text += QStringLiteral("\r\n") + *s;
    return text;
}

qint64 partyGroup(PartyKind kind) {
    // Every kind but Supplier takes the second value, the same two-way split the number series and
    // terms tables follow.
    return kind == PartyKind::Supplier ? 16 : 21;
}

} // namespace tarvik::accounts::masters
