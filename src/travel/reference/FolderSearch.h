#pragma once

#include "platform/Money.h"

#include <QDate>
#include <QMetaType>
#include <QString>
#include <QVariantList>
#include <optional>

namespace tarvik::travel::reference {

// The folder search (FTravelSearch) as a value: what the boxes held when Search was pressed.
// The explorer's folder view turns it into a bound condition; no typed text reaches the SQL.
//
//   FolderSearch s;
//   s.customerName = QStringLiteral("SM*TH");       // "*" is the one wildcard
//   const SearchCondition c = folderSearchCondition(s);
//   // c.sql: "FolderMaster.STATUS <> -1 AND UPPER(FolderMaster.CUSTOMERNAME) LIKE ..."
//
// Passenger, segment and ticket conditions are EXISTS sub-queries, so a folder is listed once
// per invoice however many passengers, segments or tickets match. A half-filled range makes no
// condition; a customer code filled makes the name unused (its party code, "" for an unknown
// code, then finds no folder).
struct FolderSearch {
    QString folderNo;
    QDate invDateFrom;
    QDate invDateTo;
    int status = 0; // the status list's index: 0 "All", else the FolderStatus searched
    bool customerCodeFilled = false;
    QString partyCode; // the code box's tag
    QString customerName;
    QString firstName;
    QString lastName;
    QDate depDateFrom;
    QDate depDateTo;
    QString pnrLocation;
    QString invoiceNo;
    QString destination;
    QString bookedBy;
    std::optional<platform::Money> amountFrom;
    std::optional<platform::Money> amountTo;
    QString ticketNo;
};

struct SearchCondition {
    QString sql;
    QVariantList values;
};

// The WHERE condition of a search over FolderMaster joined to Invoice (always at least the
// status condition).
SearchCondition folderSearchCondition(const FolderSearch &search);

// A typed name as a LIKE pattern with "\" as its escape: "*" becomes "%", and a typed "%", "_"
// or "\" matches itself.
QString likePattern(const QString &typed);

// The boxes' own checks: a date box's text rewritten "dd/MMM/yyyy", an amount's "0.00"; empty
// (after trimming) stays empty; std::nullopt for text that is no date or number.
std::optional<QString> checkedDateText(const QString &text);
std::optional<QString> checkedAmountText(const QString &text);

} // namespace tarvik::travel::reference

Q_DECLARE_METATYPE(tarvik::travel::reference::FolderSearch)
