/*
 * Checks, saves, changes, deletes and loads stock transfers, each a header row with line rows in
 * the year's tables. The type number steers the work: it picks the number series, the party
 * columns and whether stock moves in or out. A save checks texts first, draws numbers for a new
 * transfer, and then hands callbacks to core::saveDocument, which write the rows and gather the
 * stock moves. Each line stores its base-unit quantity, and a later change or deletion takes back
 * that figure. Lines that fail isCompleteLine are left out of a save.
 */
#include "trading/stock/TransferStore.h"

#include "core/posting/DocumentLifecycle.h"
#include "core/posting/NumberSeries.h"
#include "core/posting/StockQuantities.h"
#include "platform/Dialect.h"
#include "platform/RowWriter.h"

#include <QHash>
#include <array>

namespace tarvik::trading::stock {

using platform::Db;
using platform::Money;
using platform::Quantity;
using platform::Row;

// Shared by the check under the lock and the unique-number failure, so the clerk reads the same
// text in both cases.
const QString TransferNumberTaken =
    QStringLiteral("Transfer No Already Exists, Please Specify Another No ");

// Gives each type its own run of numbers: type 31 draws from "STKTRAN_31". Transfers of different
// types may therefore bear the same number, which is why lookups by number also name the type.
QString TransferType::series() const {
    return QStringLiteral("STKTRAN_") + QString::number(type);
}

std::optional<TransferType> transferType(int type) {
    static const QString customer = QStringLiteral(" Customer ");
    static const QString vehicle = QStringLiteral(" Vehicle No ");
    static const QString representative = QStringLiteral(" Representative ");
    static const QString supplier = QStringLiteral(" Supplier ");
    // The types a new transfer can have, with the kind of party and its caption. 32, 35 and 42 are
    // absent and give none; transferTypesOf leaves out the same three, so a change here has to be
    // made in its queries too.
    static const std::array<TransferType, 9> types = {{
        {31, TransferParty::Customer, customer},
        {33, TransferParty::Vehicle, vehicle},
        {34, TransferParty::Customer, customer},
        {36, TransferParty::Representative, representative},
        {41, TransferParty::Supplier, supplier},
        {43, TransferParty::Vehicle, vehicle},
        {44, TransferParty::Supplier, supplier},
        {45, TransferParty::Supplier, supplier},
        {46, TransferParty::Representative, representative},
    }};
    for (const TransferType &t : types)
        if (t.type == type)
            return t;
    return std::nullopt;
}

std::optional<TransferFamily> transferFamily(int type) {
    // The first digit alone decides, so this takes in more than isInwards and isOutwards do: 310
    // is in the Inwards family yet moves no stock.
    const QString digits = QString::number(type);
    if (type > 0 && digits.startsWith(QLatin1Char('3')))
        return TransferFamily::Inwards;
    if (type > 0 && digits.startsWith(QLatin1Char('4')))
        return TransferFamily::Outwards;
    return std::nullopt;
}

bool isInwards(int type) {
    // The whole range counts, including 32 and 35, which transferType does not know.
    return type >= 31 && type <= 36;
}

bool isOutwards(int type) {
    return type >= 41 && type <= 46;
}

std::vector<TransferTypeEntry> transferTypesOf(const Db &db, TransferFamily family) {
    const QString sql =
        family == TransferFamily::Inwards
            ? QStringLiteral("SELECT VRTYPE, VRNAME FROM QEL1000 WHERE VRTYPE BETWEEN 31 AND 36 "
                             "AND VRTYPE NOT IN (32, 35) ORDER BY VRTYPE")
            : QStringLiteral("SELECT VRTYPE, VRNAME FROM QEL1000 WHERE VRTYPE BETWEEN 41 AND 46 "
                             "AND VRTYPE <> 42 ORDER BY VRTYPE");
    std::vector<TransferTypeEntry> out;
    for (const Row &r : db.rows(sql))
        out.push_back({int(r.integer(QStringLiteral("VRTYPE"))), r.text(QStringLiteral("VRNAME"))});
    return out;
}

QString transferRight(int type, TransferAction action) {
    const auto family = transferFamily(type);
    if (!family)
        return {};
    // An Inwards type with an action numbered 2 gives "07.04.02". The 0 is fixed text, so the last
    // part has two digits only while action numbers stay below 10.
    return QStringLiteral("%1.0%2")
        .arg(*family == TransferFamily::Inwards ? QStringLiteral("07.04") : QStringLiteral("07.05"))
        .arg(int(action));
}

bool isCompleteLine(const TransferLine &line) {
    // The one test for a line that counts, used for checking, totals and writing alike. Rate and
    // amount are not looked at, so a line at rate 0 is complete, while a quantity of 0 or less is
    // not.
    return !line.userCode.trimmed().isEmpty() && !line.productName.trimmed().isEmpty() &&
           !line.unit.trimmed().isEmpty() && line.qty > Quantity() && line.product > 0;
}

std::optional<StockRefusal> checkTransfer(const TransferRecord &t) {
    // A cell that holds no number is named before the line it spoils is counted incomplete.
    if (!t.cells.refusal().isEmpty())
        return StockRefusal{t.cells.refusal(), QStringLiteral("GrdTrans")};
    if (t.type <= 0)
        return StockRefusal{QStringLiteral("Please  Select  Transfer Type "),
                            QStringLiteral("cmInvType")};
    if (t.number.trimmed().isEmpty())
        return StockRefusal{QStringLiteral("Transfer No Is Not Specified "),
                            QStringLiteral("txtInvNo")};
    // One complete line is enough; incomplete ones beside it raise no refusal and are skipped when
    // the rows are written. The save functions do not repeat this test, so a caller has to run it
    // first or a header without lines could be stored.
    for (const TransferLine &line : t.lines)
        if (isCompleteLine(line))
            return std::nullopt;
    return StockRefusal{QStringLiteral("Invalid Entry, Please Specify Items "),
                        QStringLiteral("GrdTrans")};
}

namespace {

// The party as stored: the kind of the type decides which code is kept.
struct StoredParty {
    // 0 unless the type is for a customer or supplier, or is unknown.
    qint64 partyCode = 0;
    // 0 unless the type is for a representative.
    qint64 repId = 0;
};

StoredParty storedParty(const TransferRecord &t) {
    const auto type = transferType(t.type);
    // An unknown type is treated as Customer. loadTransfer makes the same choice, so a code is
    // read back from the column it was written to.
    const TransferParty kind = type ? type->party : TransferParty::Customer;
    switch (kind) {
    case TransferParty::Customer:
    case TransferParty::Supplier:
        return {t.partyCode, 0};
    case TransferParty::Representative:
        return {0, t.repId};
    case TransferParty::Vehicle:
        // A vehicle has no code; it is kept as text in PRTYNAME and VECHILCODE.
        return {};
    }
    return {};
}

// Adds the lines' base-unit quantities to `moves`, negated when `sign` is -1.
void addMoves(core::StockMoves &moves, int type, qint64 product, const Quantity &qty, int sign) {
    // Taking back an inward move of 24 is entered as an inward move of -24, not as an outward move
    // of 24, so the in and out figures each stay true.
    const Quantity signedQty = sign < 0 ? -qty : qty;
    if (isInwards(type))
        moves.in(product, signedQty);
    else if (isOutwards(type))
        moves.out(product, signedQty);
}

// Takes back what the stored lines of a transfer moved, from their stored QTY_CONVERT.
void takeBackStoredLines(core::DocumentWork &w) {
    // The stored figure is used rather than a fresh conversion because the unit's factor may have
    // changed since. Two boxes saved at 12 took in 24, and 24 is given back even if a box now
    // holds 10. The type also comes from the stored line, as the record being saved may carry
    // another.
    for (const Row &r :
         w.db.rows(QStringLiteral("SELECT VRTYPE, PMCODE, QTY_CONVERT FROM %1 WHERE TRANID = ?")
                       .arg(w.year.table(QStringLiteral("QEL0009TR_INOUT_"))),
                   w.document.key.values()))
        addMoves(w.stock, int(r.integer(QStringLiteral("VRTYPE"))),
                 r.integer(QStringLiteral("PMCODE")), r.quantity(QStringLiteral("QTY_CONVERT")),
                 -1);
}

platform::RowValues headerRow(const TransferRecord &t, qint64 tranId, const QString &number,
                              const TransferSaver &saver) {
    const StoredParty party = storedParty(t);
    return {{"TRANID", tranId},
            {"VRTYPE", t.type},
            {"VRREF", t.reference},
            {"BNO", number},
            {"BDATE", t.date},
            {"PRTYCODE", party.partyCode},
            {"PRTYNAME", t.partyText.trimmed()},
            {"REPID", party.repId},
            {"DIS1", t.description1},
            {"DIS2", t.description2},
            {"DIS3", t.description3},
            {"LUPDATE", saver.date},
            {"UID", saver.uid}};
}

platform::RowValues lineRow(const TransferRecord &t, const TransferLine &line, qint64 tranId,
                            const QString &number, const Quantity &converted) {
    const StoredParty party = storedParty(t);
    // Type, number, date and party codes repeat the header's values. loadTransfer finds and fills
    // a transfer from these line columns, so they must be written from the same record as the
    // header.
    return {{"TRANID", tranId},
            {"VRTYPE", t.type},
            {"PMCODE", line.product},
            {"PMUNIT", line.unit.trimmed()},
            {"QTY", line.qty.toVariant()},
            {"RATE", line.rate.toVariant()},
            {"AMT", line.amount.toVariant()},
            {"SLNO", line.row},
            {"PGRCODE", line.groupCode},
            {"BNO", number},
            {"BDATE", t.date},
            {"PRTYCODE", party.partyCode},
            {"REPID", party.repId},
            {"QTY_CONVERT", converted.toVariant()},
            {"VECHILCODE", t.partyText.trimmed()},
            {"DISC", line.text}};
}

// The transfer's texts held to their columns before a number is drawn, so a refusal uses none up.
void checkTransferTexts(const Db &db, const core::YearContext &year, const TransferRecord &t,
                        const QString &number, const TransferSaver &saver) {
    // Maps columns of both tables to the names a clerk knows, so a refusal speaks of "Transfer No"
    // rather than BNO.
    static const QHash<QString, QString> captions = {
        {QStringLiteral("VRREF"), QStringLiteral("Reference")},
        {QStringLiteral("BNO"), QStringLiteral("Transfer No")},
        {QStringLiteral("PRTYNAME"), QStringLiteral("Party")},
        {QStringLiteral("VECHILCODE"), QStringLiteral("Party")},
        {QStringLiteral("DIS1"), QStringLiteral("Description 1")},
        {QStringLiteral("DIS2"), QStringLiteral("Description 2")},
        {QStringLiteral("DIS3"), QStringLiteral("Description 3")},
        {QStringLiteral("PMUNIT"), QStringLiteral("Unit")},
        {QStringLiteral("DISC"), QStringLiteral("Text")}};
    // The rows are built just as they will be written, with 0 for the id because none has been
    // drawn yet and only text lengths matter here.
    platform::checkTextLengths(db, year.table(QStringLiteral("QEL0008TR_INOUT_")),
                               headerRow(t, 0, number, saver), platform::captionedFields(captions));
    const QString lines = year.table(QStringLiteral("QEL0009TR_INOUT_"));
    // Incomplete lines are not written, so an overlong text in one does not stop the save. The
    // prefix tells the rows apart, as in "Row 3, Unit".
    for (const TransferLine &line : t.lines)
        if (isCompleteLine(line))
            platform::checkTextLengths(
                db, lines, lineRow(t, line, 0, number, {}),
                platform::captionedFields(captions, QStringLiteral("Row %1, ").arg(line.row)));
}

void writeRows(core::DocumentWork &w, const TransferRecord &t, qint64 tranId, const QString &number,
               const TransferSaver &saver) {
    const Db &db = w.db;
    core::writeHeader(w, headerRow(t, tranId, number, saver));
    const QString lines = w.year.table(QStringLiteral("QEL0009TR_INOUT_"));
    for (const TransferLine &line : t.lines) {
        if (!isCompleteLine(line))
            continue;
        // Worked out once and used for both QTY_CONVERT and the stock move. If the two differed,
        // takeBackStoredLines would later give back another quantity than was moved.
        const Quantity converted =
            core::ToBaseUnitQty(db, line.product, line.unit.trimmed(), line.qty);
        platform::insertRow(db, lines, lineRow(t, line, tranId, number, converted));
        addMoves(w.stock, t.type, line.product, converted, 1);
    }
}

// A transfer's rows; the stored lines' stock is given back before the new lines move it.
core::DocumentSave transferSave(const core::YearContext &year, qint64 tranId) {
    // Saving and deletion share this description, so both name the same tables and take stock back
    // in the same way.
    core::DocumentSave s;
    s.document = {year.table(QStringLiteral("QEL0008TR_INOUT_")),
                  {{"TRANID", tranId}},
                  {year.table(QStringLiteral("QEL0009TR_INOUT_"))}};
    s.takeBack = takeBackStoredLines;
    return s;
}

// The transfer's number is held by a stored transfer: a number a new one drew stays drawn, so the
// next save takes the next.
class TransferNumberHeld : public StockRefused, public core::DrawnNumberHeld {
public:
    using StockRefused::StockRefused;
};

// Writes the transfer `tranId` under `number`, new or changed (a change of a transfer no longer
// stored is refused). The number is checked again under the lock; one another clerk's transfer
// took at the same moment breaks the unique number instead.
SavedTransfer saveTransfer(const Db &db, const core::YearContext &year, const TransferRecord &t,
                           qint64 tranId, const QString &number, const TransferSaver &saver,
                           bool change, const core::DrawnNumbers &drawn = {}) {
    core::DocumentSave s = transferSave(year, tranId);
    s.change = change;
    s.drawn = drawn;
    // Leaving out the transfer's own TRANID lets a change keep its number. The callbacks hold
    // references to this function's arguments, which is sound because saveDocument is called
    // before it returns.
    s.refuse = [&](core::DocumentWork &w) {
        if (w.db.scalar(QStringLiteral("SELECT TRANID FROM %1 WHERE VRTYPE = ? AND BNO = ? AND "
                                       "TRANID <> ?")
                            .arg(w.document.header),
                        {t.type, number, tranId})
                .isValid())
            throw TransferNumberHeld({TransferNumberTaken, QStringLiteral("txtInvNo")});
    };
    s.write = [&](core::DocumentWork &w) { writeRows(w, t, tranId, number, saver); };
    try {
        core::saveDocument(db, year, s);
    } catch (const platform::DbError &error) {
        // Other database errors pass on unchanged; a broken unique rule is turned into a refusal
        // that puts the focus on the number box.
        if (!platform::dialect::isUniqueViolation(error))
            throw;
        throw StockRefused({TransferNumberTaken, QStringLiteral("txtInvNo")});
    }
    return {tranId, number};
}

} // namespace

SavedTransfer saveNewTransfer(const Db &db, const core::YearContext &year, const TransferRecord &t,
                              const TransferSaver &saver) {
    // Whatever can be refused without a number is refused before the first draw. The number in the
    // record is ignored: the stored one comes from the type's series and is returned, so the
    // caller should show that one.
    t.cells.refuseUnread();
    const auto type = transferType(t.type);
    if (!type)
        throw platform::UserError(QStringLiteral("Please  Select  Transfer Type "));
    // A drawn number (at most 19 digits) always fits its column.
    checkTransferTexts(db, year, t, QString(), saver);
    // Both draws are noted in one object that goes along to the save. The transfer number runs per
    // type, while TRANID is one series for all types.
    core::DrawnNumbers drawn;
    const QString number = QString::number(drawn.draw(db, year, type->series()));
    const qint64 tranId = drawn.draw(db, year, QStringLiteral("TRANID"));
    return saveTransfer(db, year, t, tranId, number, saver, false, drawn);
}

SavedTransfer saveChangedTransfer(const Db &db, const core::YearContext &year,
                                  const TransferRecord &t, const TransferSaver &saver) {
    t.cells.refuseUnread();
    // A change needs the id of a loaded transfer, since that id selects the stored rows to
    // replace. Nothing is drawn: the id stays and the number is the one in the record, trimmed.
    if (!t.tranId || *t.tranId <= 0)
        throw platform::UserError(QStringLiteral("No stored transfer is shown."));
    checkTransferTexts(db, year, t, t.number.trimmed(), saver);
    return saveTransfer(db, year, t, *t.tranId, t.number.trimmed(), saver, true);
}

void deleteTransfer(const Db &db, const core::YearContext &year, qint64 tranId) {
    // No refuse or write step is set, so what this passes on is the tables, the key and the way to
    // take the stock back.
    core::deleteDocument(db, year, transferSave(year, tranId));
}

std::optional<LoadedTransfer> loadTransfer(const Db &db, const core::YearContext &year, int type,
                                           const QString &number) {
    if (type <= 0 || number.trimmed().isEmpty())
        return std::nullopt;
    // The inner joins mean that a header without lines is not found, and that a line whose product
    // is no longer in QEL0004 is missing from the result. The header's PRTYNAME is renamed so that
    // it can be read apart from the line columns.
    const auto rows = db.rows(
        QStringLiteral(
            "SELECT H.VRREF, H.PRTYNAME AS HPRTYNAME, H.DIS1, H.DIS2, H.DIS3, H.LUPDATE, H.UID, "
            "L.TRANID, L.VRTYPE, L.PMCODE, L.PMUNIT, L.QTY, L.RATE, L.AMT, L.SLNO, L.PGRCODE, "
            "L.BNO, L.BDATE, L.PRTYCODE, L.REPID, L.BRNCHCODE, L.VECHILCODE, L.QTY_CONVERT, "
            "L.DISC, P.PMUSERCODE, P.PMNAME "
            "FROM %1 H INNER JOIN %2 L ON H.TRANID = L.TRANID "
            "INNER JOIN QEL0004 P ON P.PMCODE = L.PMCODE "
            "WHERE L.VRTYPE = ? AND L.BNO = ? ORDER BY L.SLNO")
            .arg(year.table(QStringLiteral("QEL0008TR_INOUT_")),
                 year.table(QStringLiteral("QEL0009TR_INOUT_"))),
        {type, number.trimmed()});
    if (rows.empty())
        return std::nullopt;

    // Header values and party codes repeat on each row, so the first one supplies them.
    const Row &first = rows.front();
    LoadedTransfer out;
    TransferRecord &t = out.record;
    t.tranId = first.integer(QStringLiteral("TRANID"));
    t.type = int(first.integer(QStringLiteral("VRTYPE")));
    t.number = first.text(QStringLiteral("BNO"));
    t.date = first.date(QStringLiteral("BDATE"));
    t.reference = first.text(QStringLiteral("VRREF"));
    t.description1 = first.text(QStringLiteral("DIS1"));
    t.description2 = first.text(QStringLiteral("DIS2"));
    t.description3 = first.text(QStringLiteral("DIS3"));
    out.lastUpdate = first.date(QStringLiteral("LUPDATE"));
    out.uid = first.integer(QStringLiteral("UID"));

    const QString headerName = first.text(QStringLiteral("HPRTYNAME"));
    const auto kind = transferType(t.type);
    const TransferParty party = kind ? kind->party : TransferParty::Customer;
    if (party == TransferParty::Vehicle) {
        t.partyText = first.text(QStringLiteral("VECHILCODE"));
    } else if (party == TransferParty::Representative) {
        t.repId = first.integer(QStringLiteral("REPID"));
        // With a code, the name comes from the master table, so a renamed representative shows the
        // present name; without one, the text typed at the time is all there is. Customers and
        // suppliers follow the same rule below.
        t.partyText =
            t.repId > 0
                ? platform::toText(db.scalar(QStringLiteral("SELECT REPNAME FROM QEL0002_REP "
                                                            "WHERE REPID = ?"),
                                             {t.repId}))
                : headerName;
    } else {
        t.partyCode = first.integer(QStringLiteral("PRTYCODE"));
        t.partyText =
            t.partyCode > 0
                ? platform::toText(db.scalar(QStringLiteral("SELECT PRTYNAME FROM QEL0002 "
                                                            "WHERE PRTYCODE = ?"),
                                             {t.partyCode}))
                : headerName;
    }

    for (const Row &r : rows) {
        TransferLine line;
        line.row = int(r.integer(QStringLiteral("SLNO")));
        line.userCode = r.text(QStringLiteral("PMUSERCODE"));
        line.productName = r.text(QStringLiteral("PMNAME"));
        line.unit = r.text(QStringLiteral("PMUNIT"));
        line.qty = r.quantity(QStringLiteral("QTY"));
        line.rate = r.money(QStringLiteral("RATE"));
        // Taken as stored, not worked out again from quantity and rate.
        line.amount = r.money(QStringLiteral("AMT"));
        const QString disc = r.text(QStringLiteral("DISC"));
        // A stored "NIL" stands for no text and is shown as an empty cell.
        line.text = disc == QLatin1String("NIL") ? QString() : disc;
        line.groupCode = r.integer(QStringLiteral("PGRCODE"));
        line.product = r.integer(QStringLiteral("PMCODE"));
        // Kept as information: a later save converts the quantity afresh instead of writing this
        // value back.
        line.converted = r.quantity(QStringLiteral("QTY_CONVERT"));
        t.lines.push_back(line);
    }
    return out;
}

} // namespace tarvik::trading::stock
