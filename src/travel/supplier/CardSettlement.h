#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"

#include <QDate>
#include <QString>
#include <vector>

namespace tarvik::travel::supplier {

// The card-terminal settlement: the open customer card payments (TCUSTCARD, type 50, 'N') of a
// terminal and period, of which the clerk confirms those the bank paid in. Save checks the
// confirmed sum against the amount credited, then in one transaction posts bank receipt 3 (Dr the
// bank, Cr the terminal's clearing account, both SLNO 1) and marks the confirmed payments 'Y'.
//
//     auto open = listCardPayments(db, cardNo, from, to);
//     SettlementOutcome o = settleCardPayments(db, year, input);

struct CardPayment {
    QDate date;
    QString customer, authorisation;
    platform::Money amount; // a card type 5 payment less its commission
    qint64 party = 0;
    qint64 creditNo = 0;
    int vrType = 0; // of the paid document
    QString yearId;
    bool confirmed = false;
};

std::vector<CardPayment> listCardPayments(const platform::Db &db, qint64 cardNo, const QDate &from,
                                          const QDate &to);

struct SettlementInput {
    qint64 cardNo = 0;
    QString bankName;
    qint64 bankCode = 0;
    QString postingDate; // as typed
    QString amount;      // as typed
    std::vector<CardPayment> lines;
};

struct SettlementOutcome {
    bool done = false;
    QString message; // empty when done
    QString focus;
    qint64 receiptNo = 0;
};

// The confirmed payments' sum.
platform::Money confirmedSum(const std::vector<CardPayment> &lines);

SettlementOutcome settleCardPayments(const platform::Db &db, const core::YearContext &year,
                                     const SettlementInput &input);

} // namespace tarvik::travel::supplier
