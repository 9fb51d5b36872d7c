#pragma once

#include "accounts/cashbank/CashVoucher.h"

namespace tarvik::accounts::cashbank {

// Cheque pay-in slips: received cheques of one bank ('R' in the cheque register QEL0019) and an
// amount of cash paid into the bank together. There is no slip table: a slip is its register rows
// ('RB', PAYINSLIP = slip number, PISDocNo = document number) and one voucher of type 61
// (counter PAYISLIPVRNO) whose lines carry the slip number in ASSIGN.
//
//     auto cheques = chequesToBank(db, bank, from, to, extCustomer);   // tick some of them
//     if (auto refusal = checkPayInSlip(db, year, slip)) { show it; stop; }
//     qint64 docNo = savePayInSlip(db, year, slip);
//     auto recalled = recallPayInSlip(db, year, docNo);                // by document number
//     reducePayInSlip(db, year, *recalled, {bdocno, ...});             // take cheques off
//
// The save and the reduction each run in one transaction. A slip is recalled, reduced and
// printed only through register rows banked inside the given year, so a document number of
// another year never reaches this year's slip.

inline constexpr int PayInSlipVoucherType = 61;

// One row of the cheque grid.
struct SlipCheque {
    QDate received;   // CHQRIDATE
    QDate chequeDate; // CHQDATE
    QString chequeNo;
    platform::Money amount;
    QString drawnOn; // BANKNAME
    QString party;   // PRTYNAME
    qint64 voucherNo = 0;
    int vrtype = 0;
    qint64 bdocno = 0;
    bool ticked = false;
};

// The cheques (PAYMTH 1) received for the bank with CHQDATE from..to, on no slip yet and still
// 'R', by cheque date, with the party's name (customers from CQEL0002 when extCustomer).
std::vector<SlipCheque> chequesToBank(const platform::Db &db, qint64 bank, const QDate &from,
                                      const QDate &to, bool extCustomer);

// The ticked cheques' total on a new slip; on a recalled slip the unticked ones (those that stay
// when the ticked ones are taken off).
platform::Money slipChequeTotal(const std::vector<SlipCheque> &cheques, bool recalled);

struct PayInSlipEntry {
    QString slipNo;            // TxtPayinslip: the number on the bank's slip book
    QString bankName;          // txtBankName
    qint64 bank = 0;           // txtBankCode
    qint64 chequesAccount = 0; // txtBankCtrlCode: the bank's cheques-received account
    QString dateBanked;        // txtDateBanked as typed
    platform::Money cash;      // txtCash
    std::vector<SlipCheque> cheques;
};

// The first reason a slip may not be saved, in the window's order: no slip number, no
// cheques-received account, the slip number already used on this bank, no bank; then a date
// banked that is no date or lies outside the year, and a total of 0.
std::optional<Refusal> checkPayInSlip(const platform::Db &db, const core::YearContext &year,
                                      const PayInSlipEntry &slip);
// Saves the slip and returns its document number (drawn from PAYISLIPVRNO before the
// transaction). A ticked cheque that another user banked meanwhile refuses the whole slip.
// Throws UserError with nothing written.
qint64 savePayInSlip(const platform::Db &db, const core::YearContext &year,
                     const PayInSlipEntry &slip);

struct RecalledPayInSlip {
    qint64 docNo = 0;
    qint64 slipNo = 0;
    qint64 bank = 0;
    QString bankName;
    qint64 chequesAccount = 0;
    QDate dateBanked;
    platform::Money cash;
    std::vector<SlipCheque> cheques; // all ticked
};

// The slip of a document number, through its register rows banked inside the year; none when
// no such row exists.
std::optional<RecalledPayInSlip> recallPayInSlip(const platform::Db &db,
                                                 const core::YearContext &year, qint64 docNo);
// Takes the given cheques (BDOCNO) off a recalled slip: its voucher goes, those cheques are 'R'
// again, and when cheques stay the voucher is posted anew under the same number for them and the
// slip's cash. One transaction. Taking every cheque off deletes the slip.
void reducePayInSlip(const platform::Db &db, const core::YearContext &year,
                     const RecalledPayInSlip &slip, const std::vector<qint64> &takenOff);

} // namespace tarvik::accounts::cashbank
