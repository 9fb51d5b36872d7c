#pragma once

#include "accounts/cashbank/CashVoucher.h"
#include "platform/Db.h"
#include "platform/StoredCopy.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace tarvik::accounts::cashbank {

// The reference data of card payments: card types (TCRED) and card processors (TCPDQ) with the
// card types each accepts and their charge (TCPDQCARD). The windows gather plain values; a
// check returns the first refusal; a save writes in one transaction and takes a new record's
// number (the highest + 1) inside it, so two users never write the same number.
//
//     CardProcessor p = ...;                            // from FCreditCard's boxes and grid
//     if (auto r = checkCardProcessor(db, p)) ...;      // "Please Specify the ID", ...
//     const qint64 cardNo = saveCardProcessor(db, p);   // its number, new or kept

struct CardType {
    qint64 cardId = 0; // 0: a new card type
    QString description;
};

// The highest CARDID + 1 (1 for an empty table): the number a new card type shows.
qint64 nextCardTypeId(const platform::Db &db);
std::optional<CardType> findCardType(const platform::Db &db, qint64 cardId);
// The stored row the window shows, read before it: a change is saved only while it is unchanged
// (StoredCopy).
platform::StoredCopy cardTypeCopy(const platform::Db &db, qint64 cardId);
// "Please Specify the Description" when the description is blank.
std::optional<Refusal> checkCardType(const CardType &type);
// Replaces the card type of `cardId`, or creates one under the next free number; returns it.
qint64 saveCardType(const platform::Db &db, const CardType &type);

// One card type a processor accepts, as its grid row holds it.
struct ProcessorCardType {
    qint64 cardId = 0;   // column 6: rows without it are not saved
    QString description; // column 0, a copy of the card type's description
    QString dateFrom;    // column 1, "dd/MMM/yyyy"
    QString dateTo;      // column 2
    QString rate;        // column 3, percent
    QString amount;      // column 4, the fixed charge when the rate is 0
    QString posting;     // column 5, "Y" or ""
};

struct CardProcessor {
    qint64 cardNo = 0; // 0: a new processor
    QString pdId;
    QString address[4];
    QString naccodeAc; // clearing account, with its name as picked
    QString naccodeAcName;
    QString naccodeCom; // commission account
    QString naccodeComName;
    std::vector<ProcessorCardType> cards;
};

// The processor with this PD ID (trimmed), with its card types; nothing when there is none.
std::optional<CardProcessor> findCardProcessor(const platform::Db &db, const QString &pdId);
// The processor's row and card types, read before them: a change is saved only while none changed
// since (StoredCopy).
platform::StoredCopy cardProcessorCopy(const platform::Db &db, const QString &pdId);
// The card types of a processor in the order they were saved.
std::vector<ProcessorCardType> processorCardTypes(const platform::Db &db, qint64 cardNo);
// "Please Specify the ID" for a blank id; "Please Specify Another Credit Card ID" when another
// processor has the id (a new one, or an edited one renamed to it).
std::optional<Refusal> checkCardProcessor(const platform::Db &db, const CardProcessor &p);
// Writes the processor and its card types whole (an edited one replaces its rows under its
// number); returns the processor's number. Refuses what checkCardProcessor refuses.
qint64 saveCardProcessor(const platform::Db &db, const CardProcessor &p);
// Removes the processor and its card types; card payments keep its number.
void deleteCardProcessor(const platform::Db &db, qint64 cardNo);

// A date cell of the processor grid when it is left: a date shows as "dd/MMM/yyyy"; anything
// else is not a date (nothing returned) and the cell takes the working date.
std::optional<QString> gridDateText(const QString &text);

} // namespace tarvik::accounts::cashbank
