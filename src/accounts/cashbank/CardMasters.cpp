/*
 * Keeps the card reference tables: TCRED for card types, TCPDQ for processors and TCPDQCARD for
 * the card types a processor takes. Records are found by number or by PDID and come back as plain
 * values with the dates and amounts already turned into grid text. A save runs the matching check,
 * deletes what is stored under an existing number, or takes the next one for a new record, and
 * inserts everything again before it commits. CARDNO ties a processor's row to its card types, so
 * the functions that replace or delete a processor handle both tables in one transaction.
 */
#include "accounts/cashbank/CardMasters.h"

#include "core/session/ProgramTitle.h"
#include "platform/Dates.h"
#include "platform/Errors.h"
#include "platform/RowWriter.h"

namespace tarvik::accounts::cashbank {

using platform::Row;
using platform::RowValues;
using namespace Qt::Literals::StringLiterals;

namespace {

// An empty table has no maximum and counts as 0, so the first number is 1; with a highest number
// of 7 the result is 8. Gaps lower down are not filled, but a deleted highest number is given out
// again.
qint64 nextNumber(const platform::Db &db, const QString &sql) {
    return platform::toInteger(db.scalar(sql)) + 1;
}

// A cell's date for a DATE column (null when it holds none).
QVariant cellDate(const QString &text) {
    // Text that cannot be read as a date is stored as null without a message; gridDateText is what
    // tells the window that a cell holds no date.
    return platform::dates::toVariant(platform::dates::parseDisplay(text.trimmed()));
}

QString displayDate(const Row &r, const QString &column) {
    return r.isNull(column) ? QString() : platform::dates::toDisplay(r.date(column));
}

// Leaving out `cardNo` lets an edited processor keep its own id. A new processor passes 0, which
// no number given out here equals, so a stored row with the id counts as a clash.
std::optional<qint64> otherProcessorWithId(const platform::Db &db, const QString &pdId,
                                           qint64 cardNo) {
    const auto r = db.row(u"SELECT CARDNO FROM TCPDQ WHERE PDID = ? AND CARDNO <> ?"_s,
                          {pdId.trimmed(), cardNo});
    if (!r)
        return std::nullopt;
    return r->integer(u"CARDNO"_s);
}

} // namespace

qint64 nextCardTypeId(const platform::Db &db) {
    return nextNumber(db, u"SELECT MAX(CARDID) FROM TCRED"_s);
}

platform::StoredCopy cardTypeCopy(const platform::Db &db, qint64 cardId) {
    return platform::StoredCopy::read(db, {{u"TCRED"_s, {{u"CARDID"_s, cardId}}}});
}

std::optional<CardType> findCardType(const platform::Db &db, qint64 cardId) {
    const auto r = db.row(u"SELECT CARDID, CRDDESP FROM TCRED WHERE CARDID = ?"_s, {cardId});
    if (!r)
        return std::nullopt;
    return CardType{r->integer(u"CARDID"_s), r->text(u"CRDDESP"_s)};
}

// Spaces alone count as blank. The check needs no database, so saveCardType can run it before
// opening its transaction.
std::optional<Refusal> checkCardType(const CardType &type) {
    if (type.description.trimmed().isEmpty())
        return Refusal{u"Please Specify the Description"_s, core::familyTitle(), u"txtCardDesp"_s};
    return std::nullopt;
}

qint64 saveCardType(const platform::Db &db, const CardType &type) {
    if (const auto r = checkCardType(type))
        throw platform::UserError(r->message);
    platform::Transaction t(db);
    qint64 id = type.cardId;
    // An existing number is kept and its row written afresh, which also brings the row back if it
    // has been deleted meanwhile. The description copies held in TCPDQCARD are not changed here.
    if (id > 0)
        db.exec(u"DELETE FROM TCRED WHERE CARDID = ?"_s, {id});
    else
        id = nextCardTypeId(db);
    // The description goes in as typed; trimming is used just for the blank test.
    platform::insertRow(db, u"TCRED"_s, {{u"CARDID"_s, id}, {u"CRDDESP"_s, type.description}});
    t.commit();
    return id;
}

std::vector<ProcessorCardType> processorCardTypes(const platform::Db &db, qint64 cardNo) {
    std::vector<ProcessorCardType> out;
    db.forEach(u"SELECT CARDID, CARDDESP, DATEF, DATET, RATE, AMOUNT, Posting FROM TCPDQCARD "
               "WHERE CARDNO = ?"_s,
               {cardNo}, [&](const Row &r) {
                   // The description comes from the processor's own copy, not from TCRED, so a
                   // later change of the card type does not show here.
                   out.push_back({r.integer(u"CARDID"_s), r.text(u"CARDDESP"_s),
                                  displayDate(r, u"DATEF"_s), displayDate(r, u"DATET"_s),
                                  r.money(u"RATE"_s).toPlainText(),
                                  r.money(u"AMOUNT"_s).toPlainText(), r.text(u"Posting"_s)});
                   return true;
               });
    return out;
}

// Callers know the PDID, but both tables are keyed by CARDNO, so the number is looked up first.
// For an unknown id the key becomes 0, a number that saveCardProcessor never gives out.
platform::StoredCopy cardProcessorCopy(const platform::Db &db, const QString &pdId) {
    const qint64 cardNo = platform::toInteger(
        db.scalar(u"SELECT CARDNO FROM TCPDQ WHERE PDID = ?"_s, {pdId.trimmed()}));
    const platform::RowValues key{{u"CARDNO"_s, cardNo}};
    return platform::StoredCopy::read(db, {{u"TCPDQ"_s, key}, {u"TCPDQCARD"_s, key}});
}

std::optional<CardProcessor> findCardProcessor(const platform::Db &db, const QString &pdId) {
    const auto r = db.row(u"SELECT * FROM TCPDQ WHERE PDID = ?"_s, {pdId.trimmed()});
    if (!r)
        return std::nullopt;
    CardProcessor p;
    p.cardNo = r->integer(u"CARDNO"_s);
    p.pdId = r->text(u"PDID"_s);
    // The columns count from 1 and the array from 0: address[0] is ADDRESS1 and address[3] is
    // ADDRESS4.
    for (int i = 0; i < 4; ++i)
        p.address[i] = r->text(u"ADDRESS"_s + QString::number(i + 1));
    p.naccodeAc = r->text(u"NACCODEAC"_s);
    p.naccodeAcName = r->text(u"NACCODEACNAME"_s);
    p.naccodeCom = r->text(u"NACCODECOM"_s);
    p.naccodeComName = r->text(u"NACCODECOMNAME"_s);
    p.cards = processorCardTypes(db, p.cardNo);
    return p;
}

// The blank test comes first, so the database is asked only about a real id. The query compares
// the trimmed id, the same form in which saveCardProcessor stores it.
std::optional<Refusal> checkCardProcessor(const platform::Db &db, const CardProcessor &p) {
    if (p.pdId.trimmed().isEmpty())
        return Refusal{u"Please Specify the ID"_s, core::familyTitle(), u"txtPdId"_s};
    if (otherProcessorWithId(db, p.pdId, p.cardNo))
        return Refusal{u"Please Specify Another Credit Card ID"_s, core::familyTitle(),
                       u"txtPdId"_s};
    return std::nullopt;
}

qint64 saveCardProcessor(const platform::Db &db, const CardProcessor &p) {
    platform::Transaction t(db);
    // Checked again inside the transaction: another user may have taken the id meanwhile.
    if (const auto r = checkCardProcessor(db, p))
        throw platform::UserError(r->message);
    qint64 cardNo = p.cardNo;
    // Both tables are cleared because the whole list is inserted again below; a card type taken
    // out of the grid disappears this way.
    if (cardNo > 0) {
        db.exec(u"DELETE FROM TCPDQ WHERE CARDNO = ?"_s, {cardNo});
        db.exec(u"DELETE FROM TCPDQCARD WHERE CARDNO = ?"_s, {cardNo});
    } else {
        cardNo = nextNumber(db, u"SELECT MAX(CARDNO) FROM TCPDQ"_s);
    }
    // The id is stored trimmed because the lookups trim what they search for; a stored leading
    // space would make the processor impossible to find.
    RowValues row{{u"CARDNO"_s, cardNo}, {u"PDID"_s, p.pdId.trimmed()}};
    for (int i = 0; i < 4; ++i)
        row.set(u"ADDRESS"_s + QString::number(i + 1), p.address[i]);
    row.set(u"NACCODEAC"_s, cellNumber(p.naccodeAc))
        .set(u"NACCODEACNAME"_s, p.naccodeAcName.trimmed())
        .set(u"NACCODECOM"_s, cellNumber(p.naccodeCom))
        .set(u"NACCODECOMNAME"_s, p.naccodeComName.trimmed());
    platform::insertRow(db, u"TCPDQ"_s, row);
    for (const ProcessorCardType &c : p.cards) {
        if (c.cardId == 0)
            continue; // a card type typed, not picked
        platform::insertRow(db, u"TCPDQCARD"_s,
                            {{u"CARDNO"_s, cardNo},
                             {u"CARDID"_s, c.cardId},
                             {u"CARDDESP"_s, c.description.trimmed()},
                             {u"DATEF"_s, cellDate(c.dateFrom)},
                             {u"DATET"_s, cellDate(c.dateTo)},
                             {u"RATE"_s, cellAmount(c.rate).toVariant()},
                             {u"AMOUNT"_s, cellAmount(c.amount).toVariant()},
                             {u"Posting"_s, c.posting.trimmed()}});
    }
    t.commit();
    return cardNo;
}

// Both deletes share one transaction, so card types are not left behind under a number that the
// next new processor could receive.
void deleteCardProcessor(const platform::Db &db, qint64 cardNo) {
    platform::Transaction t(db);
    db.exec(u"DELETE FROM TCPDQ WHERE CARDNO = ?"_s, {cardNo});
    db.exec(u"DELETE FROM TCPDQCARD WHERE CARDNO = ?"_s, {cardNo});
    t.commit();
}

// Parsing and formatting again gives an accepted date the one display form, whatever spaces were
// typed around it.
std::optional<QString> gridDateText(const QString &text) {
    const QDate d = platform::dates::parseDisplay(text.trimmed());
    if (!d.isValid())
        return std::nullopt;
    return platform::dates::toDisplay(d);
}

} // namespace tarvik::accounts::cashbank
