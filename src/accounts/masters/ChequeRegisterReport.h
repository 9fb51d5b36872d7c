#pragma once

#include <QString>
#include <QStringList>

namespace tarvik::accounts::masters {

// The account explorer's cheque register panel as plain values: what its boxes hold turned into
// the selection formula and the parameter fields of Payinslip.rpt, or the first refusal.
//
//   ChequeRegisterRun run = chequeRegisterRun(panel);
//   if (run.outcome == ChequeRegisterRun::Outcome::Print) ... report control ...
//
// Dates must read as dates and the slip and document numbers as whole numbers before they enter
// the formula; the bank criterion takes the code the lookup chose, never the typed name.

struct ChequeRegisterPanel {
    QString dateFrom, dateTo; // txtChqReStmtDateFrom, TxtChqReStmtDateTo
    QString docNo;            // TxtChqReDocNo
    QString payinslip;        // TxtChqRePayinslip
    QString bankName;         // txtChqReStmtBankName
    QString bankCode;         // txtChqReStmtBankCode, written by the lookup only
    QString dateBanked;       // txtChqReStmtDateBanked
    QString status;           // ComChqReStmtStatus: "Pay-in-Slip", "Cheque Register", "All"
};

// The status box's items, in order.
QStringList chequeRegisterStatusItems();

struct ChequeRegisterRun {
    enum class Outcome { Print, Refused };
    Outcome outcome = Outcome::Refused;
    // A refusal: the message, its box title and the control that takes the focus ("" for none).
    QString message;
    QString title;
    QString focus;
    // Print: the formula over {Payinslip.*} and the parameter texts 0 to 6.
    QString formula;
    QStringList parameterFields;
};

inline const QString ChequeRegisterReportFile = QStringLiteral("Payinslip.rpt");

ChequeRegisterRun chequeRegisterRun(const ChequeRegisterPanel &panel);

} // namespace tarvik::accounts::masters
