/*
 * Loads, checks and stores sales representatives, one QEL0002_REP row each. A save takes one of
 * two paths: a shown record is deleted and inserted again under its own id, while a new one has
 * its row tried out first, then draws an id and is inserted. Both paths build their columns
 * through representativeRow, so what is stored cannot differ between them. Checking for blanks and
 * looking for a duplicate code are separate calls, and the save itself repeats neither.
 */
#include "accounts/masters/Representatives.h"

#include "accounts/masters/RecordChecks.h"
#include "core/posting/NumberSeries.h"
#include "core/session/AmountField.h"
#include "core/session/TextFormat.h"
#include "platform/RowWriter.h"

namespace tarvik::accounts::masters {

using platform::Db;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kInvalidEntry = u"Invalid Entry, Please Verify"_s;

// The row of a representative; UserError naming a target that is no amount.
platform::RowValues representativeRow(qint64 id, const Representative &r) {
    // Typed targets are converted while the row is being built, so merely calling
    // representativeRow also validates both of them. The field name passed in is what the user
    // sees in the error.
    const auto amount = [](const QString &field, const QString &text) {
        return core::checkedAmount(field, text, core::anyColumnAmount).toVariant();
    };
    return {{u"REPID"_s, id},
            {u"REPUCODE"_s, r.code},
            {u"REPNAME"_s, r.name},
            {u"REPALIAS"_s, r.alias},
            {u"REPAD1"_s, r.address1},
            {u"REPAD2"_s, r.address2},
            {u"REPAREA"_s, r.area},
            {u"REPPHONE"_s, r.phone},
            {u"REPEMAIL"_s, r.email},
            {u"REPFAX"_s, r.fax},
            {u"REPQTY"_s, amount(u"Target quantity"_s, r.targetQty)},
            {u"REPAMT"_s, amount(u"Target amount"_s, r.targetAmt)}};
}

void writeRepresentativeRow(const Db &db, qint64 id, const Representative &r) {
    platform::insertRow(db, u"QEL0002_REP"_s, representativeRow(id, r));
}

} // namespace

// The copy is keyed by REPID alone, so it covers the single row that readRepresentative loads.
platform::StoredCopy representativeCopy(const Db &db, qint64 repId) {
    return platform::StoredCopy::read(db, {{u"QEL0002_REP"_s, {{"REPID", repId}}}});
}

std::optional<Representative> readRepresentative(const Db &db, qint64 repId) {
    const auto row = db.row(u"SELECT * FROM QEL0002_REP WHERE REPID = ?"_s, {repId});
    if (!row)
        return std::nullopt;
    Representative r;
    r.repId = row->integer(u"REPID"_s);
    r.code = row->text(u"REPUCODE"_s);
    r.name = row->text(u"REPNAME"_s);
    r.alias = row->text(u"REPALIAS"_s);
    r.address1 = row->text(u"REPAD1"_s);
    r.address2 = row->text(u"REPAD2"_s);
    r.area = row->text(u"REPAREA"_s);
    r.phone = row->text(u"REPPHONE"_s);
    r.email = row->text(u"REPEMAIL"_s);
    r.fax = row->text(u"REPFAX"_s);
    // Targets come back as display text, not as Money: a stored 250 fills the box with "250.00",
    // and a stored zero leaves it empty.
    r.targetQty = shownTarget(row->money(u"REPQTY"_s));
    r.targetAmt = shownTarget(row->money(u"REPAMT"_s));
    return r;
}

std::optional<qint64> representativePreview(const Db &db, const core::YearContext &year) {
    const auto row = db.row(u"SELECT REPRESENTCODE FROM QEL0001 WHERE YEARID = ?"_s, {year.yearId});
    if (!row)
        return std::nullopt;
    return row->integer(u"REPRESENTCODE"_s);
}

std::optional<QString> sameCodeHolder(const Db &db, const QString &code, qint64 repId) {
    // The record's own id is left out so that saving it with an unchanged code does not count as a
    // clash. When several others share the code, the one with the lowest REPID is named.
    const auto row = db.row(
        u"SELECT REPNAME FROM QEL0002_REP WHERE REPUCODE = ? AND REPID <> ? ORDER BY REPID"_s,
        {code, repId});
    if (!row)
        return std::nullopt;
    return row->text(u"REPNAME"_s);
}

std::optional<RecordRefusal> checkRepresentative(const Representative &r, const QString &idBox) {
    const auto refusal = [](const QString &message, const QString &box) {
        return RecordRefusal{message, QString(), box, QString()};
    };
    if (r.name.trimmed().isEmpty())
        return refusal(u"Please specify the Representative Name"_s, u"txtName"_s);
    if (r.code.trimmed().isEmpty())
        return refusal(u"Please specify the Representative code"_s, u"TxtCode"_s);
    if (r.alias.trimmed().isEmpty())
        return refusal(u"Please specify the Representative alias name"_s, u"txtAlias"_s);
    // The id box is tested for blankness and nothing more. The id that gets stored comes from
    // r.repId or from the counter, not from this text.
    if (idBox.trimmed().isEmpty())
        return refusal(kInvalidEntry, u"txtName"_s);
    return std::nullopt;
}

qint64 saveRepresentative(const Db &db, const core::YearContext &year, const Representative &r,
                          bool shown) {
    // Both conditions are needed to replace a row: a shown entry whose repId is still 0 has no row
    // to replace and is added as new.
    if (shown && r.repId > 0) {
        platform::Transaction tx(db);
        // The delete must share a transaction with the insert. The new row is built after the
        // delete, so a target that is no amount throws at that point, and the uncommitted delete
        // must not survive it.
        db.exec(u"DELETE FROM QEL0002_REP WHERE REPID = ?"_s, {r.repId});
        writeRepresentativeRow(db, r.repId, r);
        tx.commit();
        return r.repId;
    }
    // The number is drawn in its own step, before the row's transaction, once the row is sound.
    static const QHash<QString, QString> fields = {
        {u"REPUCODE"_s, u"Code"_s},    {u"REPNAME"_s, u"Name"_s},     {u"REPALIAS"_s, u"Alias"_s},
        {u"REPAD1"_s, u"Address 1"_s}, {u"REPAD2"_s, u"Address 2"_s}, {u"REPAREA"_s, u"Area"_s},
        {u"REPPHONE"_s, u"Phone"_s},   {u"REPEMAIL"_s, u"E-mail"_s},  {u"REPFAX"_s, u"Fax"_s}};
    // Id 0 is a placeholder, as the real one is not known yet. Building this trial row also
    // converts the targets, so a bad amount or an overlong text is refused while the counter is
    // still untouched.
    platform::checkTextLengths(db, u"QEL0002_REP"_s, representativeRow(0, r),
                               platform::captionedFields(fields));
    // The draw gives the counter's value from before the step, hence the + 1: a counter at 7
    // yields id 8. If the insert below then fails, the number stays used and the ids have a gap.
    const qint64 id = core::drawNumber(db, year, u"REPRESENTCODE"_s, kInvalidEntry) + 1;
    platform::Transaction tx(db);
    writeRepresentativeRow(db, id, r);
    tx.commit();
    return id;
}

QString shownTarget(const platform::Money &m) {
    return shownAmount(m);
}

} // namespace tarvik::accounts::masters
