#pragma once

#include "core/posting/NumberSeries.h"
#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"
#include "platform/RowWriter.h"

#include <QDate>
#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <optional>

namespace tarvik::accounts::cashbank {

// The cheque register QEL0019: one row per bank receipt (type 3) or bank payment (type 4), all
// years, keyed for the vouchers by (NBNKVRNO, VRTYPE, YEARID) and for the pay-in slip and the
// bank reconciliation by BDOCNO alone, which no two rows share.
//
//     ChequeEntry e = ...;                                // the voucher's values
//     e.bdocno = ChequeRegister::nextDocNo(db, year, drawn); // a new voucher, before its save
//     ChequeRegister::insert(db, e);                      // STATUS 'R' or 'P' by the type
//     ChequeRegister::move(db, e.bdocno, ChequeStatus::Banked, {{"PAYINSLIP", slip}, ...});
//
// insert refuses a row without a BDOCNO; replace writes an edited voucher's row again under the
// BDOCNO of the row it replaces; move refuses a step the status life does not allow, and a row
// that another user moved first. A row past 'R' or 'P' is neither edited nor removed.

// The STATUS of a row: 'R' received, 'RB' banked on a pay-in slip, 'P' paid, 'PB' cleared by
// the bank, 'D' voucher deleted. Steps: R<->RB, P->PB, R or P->D.
struct ChequeStatus {
    static constexpr QLatin1StringView Received{"R"};
    static constexpr QLatin1StringView Banked{"RB"};
    static constexpr QLatin1StringView Paid{"P"};
    static constexpr QLatin1StringView Cleared{"PB"};
    static constexpr QLatin1StringView Deleted{"D"};

    static bool canMove(const QString &from, const QString &to);
    // The status a new row of the voucher type starts with ('R' for 3, 'P' for 4).
    static QString initial(int vrtype);
};

// PAYMTH: the position in the window's method list plus one. Only a cheque goes on a pay-in slip
// or through the bank reconciliation.
struct PaymentMethodCode {
    static constexpr int Cheque = 1;
    static constexpr int Bacs = 2;
    static constexpr int BankTransfer = 3;
    static constexpr int Others = 4;

    // "Cheque", "Bacs", "Bank Transfer", "Others", in code order.
    static QStringList names();
};

// One register row. The first block is what a bank posting writes; the rest is written later by
// the pay-in slip and the bank reconciliation and only read here.
struct ChequeEntry {
    QDate chqridate;
    qint64 nbnkvrno = 0;
    int vrtype = 0;
    QString chqno;
    QDate chqdate;
    QString bankname;
    qint64 prtycode = 0;
    qint64 naccode = 0; // the account of the voucher's bank-side line
    platform::Money chqamt;
    QString partyTablType = QStringLiteral("0002");
    qint64 crncycode = 0;
    qint64 bnkcode = 0;
    qint64 bnkctrlcode = 0;
    QDate lupdate; // invalid: today
    qint64 uid = 0;
    QString ref;
    int paymth = PaymentMethodCode::Cheque;
    qint64 bdocno = 0;
    QString yearid;
    QString status; // empty: the type's initial status

    qint64 payinslip = 0;
    platform::Money crncyamt;
    platform::Money pisCash;
    qint64 pisDocNo = 0;
    qint64 bank = 0;
    QDate datebank;
    QDate chqcleardate;
    QString chqrecdpymt;
};

class ChequeRegister {
public:
    // A new bank document number from the company counter BDOCNO (UserError when the year row
    // is missing).
    static qint64 nextDocNo(const platform::Db &db, const core::YearContext &year);
    // The same for a new voucher before its transaction, kept in `drawn` for its save to give
    // back when refused.
    static qint64 nextDocNo(const platform::Db &db, const core::YearContext &year,
                            core::DrawnNumbers &drawn);

    // Writes the row; UserError when BDOCNO is not above 0 or the type is not 3 or 4.
    static void insert(const platform::Db &db, const ChequeEntry &entry);

    // The voucher's row, or the row of a bank document number.
    static std::optional<ChequeEntry> find(const platform::Db &db, int vrtype, qint64 nbnkvrno,
                                           const QString &yearId);
    static std::optional<ChequeEntry> findByDocNo(const platform::Db &db, qint64 bdocno);

    // Why the voucher's row may not be removed or written again (a receipt's row past 'R', a
    // payment's past 'P'); nothing when it may.
    static std::optional<QString> removalRefusal(const ChequeEntry &entry);
    // removalRefusal of the voucher's row, if it has one.
    static std::optional<QString> removalRefusal(const platform::Db &db, int vrtype,
                                                 qint64 nbnkvrno, const QString &yearId);

    // Removes the voucher's rows outright, whatever their status; returns how many went.
    static int remove(const platform::Db &db, int vrtype, qint64 nbnkvrno, const QString &yearId);

    // Writes an edited voucher's row again: the row it replaces goes and its BDOCNO is kept (a
    // voucher that had none takes a new number). Refuses, with removalRefusal's message, a row
    // already banked or cleared. Returns the BDOCNO written. Run it inside the save's transaction.
    static qint64 replace(const platform::Db &db, const core::YearContext &year, ChequeEntry entry);

    // Moves a row to another status and sets the given columns with it (LUPDATE stays the
    // caller's). UserError when the row is missing, the step is not allowed, or the row changed
    // status meanwhile.
    static void move(const platform::Db &db, qint64 bdocno, QLatin1StringView to,
                     const platform::RowValues &also = {});
};

} // namespace tarvik::accounts::cashbank
