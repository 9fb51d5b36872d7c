/*
 * Carries a cheque pay-in slip through two states. A new slip is made by listing a bank's cheques
 * for a date range, ticking some and adding cash; a recalled one is read back by document number.
 * The flag recalled decides which commands act: saving needs it off, printing and deleting need it
 * on. The box texts and the cheque list are the working data, and fnSelectedSum derives the totals
 * from them, so it has to run after a tick or a change of cash. After a save or delete the window
 * resets itself to a new slip.
 */
#include "accounts/cashbank/forms/PayInSlipWindow.h"

#include "core/posting/NumberSeries.h"
#include "core/session/DataChecks.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/session/ShortDateFormat.h"
#include "core/ui/UserRights.h"
#include "platform/Dates.h"
#include "platform/Messages.h"
#include "reports/engine/ReportControl.h"
#include "reports/engine/ReportPreview.h"

#include <QApplication>
#include <algorithm>
#include <iterator>

namespace tarvik::accounts::cashbank::forms {

using core::rt;
using platform::Buttons;
using platform::Icon;
using platform::Messages;
using platform::Money;

namespace {

const QString noAmount = QStringLiteral("0.00");

// Taken from the run-time state's working date, not from the computer's clock.
QString programDateText() {
    return platform::dates::toDisplay(rt().workingDate());
}

void info(const QString &text, const QString &title) {
    Messages::inform(text, title);
}

// Turns the control name of a refused check into a focus target. The comparison is case-sensitive,
// so "TxtPayinslip" matches and "txtPayinslip" would not. A name that is not listed leaves the
// focus where it is.
PayInSlipWindow::Focus focusOf(const QString &control) {
    using F = PayInSlipWindow::Focus;
    if (control == u"TxtPayinslip")
        return F::Payinslip;
    if (control == u"txtBankName")
        return F::BankName;
    if (control == u"txtDateBanked")
        return F::DateBanked;
    if (control == u"txtCash")
        return F::Cash;
    return F::Unchanged;
}

// " name; value ;true", as the report control's parameter fields take them.
QString parameterField(const QString &name, const QString &value) {
    // With the name Payinslip and the value 501 this gives " Payinslip; 501 ;true".
    return QLatin1Char(' ') + name + QStringLiteral("; ") + value + QStringLiteral(" ;true");
}

} // namespace

// The inner join leaves out accounts that have no row in QEL0020. The statement returns four
// columns, with NACCODE in the second and the fourth; bankListHeading names the first two.
QString PayInSlipWindow::bankListSql() {
    return QStringLiteral("SELECT QEL0011.NANAME,QEL0011.NACCODE,QEL0020.BNKRECONSILACCODE,"
                          "QEL0011.NACCODE FROM QEL0011 INNER JOIN QEL0020 ON QEL0011.NACCODE = "
                          "QEL0020.NACCODE");
}

QString PayInSlipWindow::bankListHeading() {
    return QStringLiteral("<Bank Name") + QString(70, QLatin1Char(' ')) +
           QStringLiteral("   |<Bank Code                   |");
}

// Leaves inUse alone, since callers set it differently afterwards: true after a save or delete,
// false after Cancel.
void PayInSlipWindow::fpSetPayinslip() {
    txtDateFrom = txtDateTo = txtDateBanked = programDateText();
    txtAmount = txtCash = txtTotal = noAmount;
    TxtPayinslip.clear();
    txtBankName.clear();
    txtBankCode.clear();
    txtBankCtrlCode.clear();
    txtDocNoRet.clear();
    recalled = false;
    cashLocked = false;
    cheques.clear();
    slip = {};
    // The number is only peeked at for display. entry() does not carry it, and the save returns
    // the number actually given. A result below 1 is shown as 1.
    txtDocNo = QString::number(
        std::max<qint64>(1, core::PeekNextNumber(rt().voConData, core::YearContext::fromRunTime(),
                                                 QStringLiteral("PAYISLIPVRNO"))));
}

// The first box that fails decides the focus, in the order bank, start date, end date. On a
// refusal the cheques listed before stay in the grid.
PayInSlipWindow::Focus PayInSlipWindow::SelectCardReconciliation() {
    Focus focus = Focus::Unchanged;
    if (txtBankName.trimmed().isEmpty()) {
        info(QStringLiteral("Please select the Bank"), core::programTitle());
        focus = Focus::BankName;
    } else if (!core::IsValidDate(txtDateFrom)) {
        focus = Focus::DateFrom;
    } else if (!core::IsValidDate(txtDateTo)) {
        focus = Focus::DateTo;
    } else {
        cheques =
            chequesToBank(rt().voConData, cellNumber(txtBankCode), core::parseDateText(txtDateFrom),
                          core::parseDateText(txtDateTo), rt().vbExtCustomer);
        txtAmount = noAmount;
        fnSelectedSum();
    }
    // Also after a refusal: a new slip, the cash open.
    recalled = false;
    cashLocked = false;
    return focus;
}

void PayInSlipWindow::tick(int row, bool on) {
    if (row < 1 || row > int(cheques.size()))
        return; // an empty row leaves the totals as they are
    // Grid rows count from 1 and the vector from 0, so row 3 is cheques[2].
    SlipCheque &c = cheques[size_t(row - 1)];
    if (c.amount.isZero())
        return;
    c.ticked = on;
    fnSelectedSum();
}

// Checks the range itself because it reads the cheque's present tick before tick() can make its
// own check.
void PayInSlipWindow::toggle(int row) {
    if (row >= 1 && row <= int(cheques.size()))
        tick(row, !cheques[size_t(row - 1)].ticked);
}

// Which cheques count depends on recalled, so a caller that changes the state must mind whether it
// does so before or after this call. With counted cheques of 120.00 and 30.50 and cash of 20.00,
// txtAmount becomes 150.50 and txtTotal 170.50.
void PayInSlipWindow::fnSelectedSum() {
    const Money amount = slipChequeTotal(cheques, recalled);
    txtAmount = amount.toString(2);
    txtTotal = (amount + cellAmount(txtCash)).toString(2);
}

// Cash is part of the slip total, so the totals are worked out again once the text is in its final
// form; "12.5" becomes "12.50".
void PayInSlipWindow::cashLeft() {
    txtCash = txtCash.trimmed().isEmpty() ? noAmount : cellAmount(txtCash).toString(2);
    fnSelectedSum();
}

// Hands over the whole cheque list, ticked or not, so the receiver has to go by each cheque's
// ticked flag. The slip number and the banking date stay as typed text, while cash and account
// codes are converted.
PayInSlipEntry PayInSlipWindow::entry() const {
    PayInSlipEntry e;
    e.slipNo = TxtPayinslip;
    e.bankName = txtBankName;
    e.bank = cellNumber(txtBankCode);
    e.chequesAccount = cellNumber(txtBankCtrlCode);
    e.dateBanked = txtDateBanked;
    e.cash = cellAmount(txtCash);
    e.cheques = cheques;
    return e;
}

// Saves a new slip. A failed check or a database refusal returns before the reset, so what was
// entered is still there to correct.
PayInSlipWindow::Focus PayInSlipWindow::BtnUpdate_Click() {
    if (!core::CheckUserRights(QStringLiteral("05.08.01.03")) || recalled)
        return Focus::Unchanged;
    // Brings the cash box into two-place form before entry() reads it, even if the box was never
    // left.
    cashLeft();
    const auto db = rt().voConData;
    const auto year = core::YearContext::fromRunTime();
    // One copy serves both the check and the save, so what is written is exactly what was checked.
    const PayInSlipEntry e = entry();
    if (auto refusal = checkPayInSlip(db, year, e)) {
        info(refusal->message, refusal->title);
        return focusOf(refusal->control);
    }
    try {
        txtDocNo = QString::number(savePayInSlip(db, year, e));
    } catch (const platform::UserError &error) {
        Messages::show(error.message(), core::programTitle(), Buttons::Ok, Icon::Critical);
        return Focus::Unchanged;
    }
    fpSetPayinslip();
    // The next Cancel then clears the window first instead of asking to leave.
    inUse = true;
    return Focus::Payinslip;
}

// Reads a slip back by document number. The window enters the recalled state even when nothing is
// found: the cheque list is then empty and slip is blank, but the other boxes keep their earlier
// texts. BtnDelete_Click and BtnPrint_Click therefore test slip.docNo as well as the boxes.
PayInSlipWindow::Focus PayInSlipWindow::recall() {
    const qint64 docNo = cellNumber(txtDocNoRet);
    if (docNo <= 0)
        return Focus::Unchanged;
    const auto found = recallPayInSlip(rt().voConData, core::YearContext::fromRunTime(), docNo);
    cheques.clear();
    if (found) {
        slip = *found;
        cheques = found->cheques;
        txtDateBanked = platform::dates::toDisplay(found->dateBanked);
        txtBankCode = QString::number(found->bank);
        txtBankName = found->bankName;
        txtCash = found->cash.toString(2);
        txtBankCtrlCode = QString::number(found->chequesAccount);
        txtDocNo = QString::number(found->docNo);
        TxtPayinslip = QString::number(found->slipNo);
    } else {
        slip = {};
    }
    // The slip's cheque total (all ticked), then the recalled state.
    recalled = false;
    // Must run while recalled is still off, so that the ticked cheques are added up. With the flag
    // on, the sum would be of the cheques that stay.
    fnSelectedSum();
    recalled = true;
    cashLocked = true;
    txtDocNoRet.clear();
    return Focus::Grid;
}

// Takes the ticked cheques off the recalled slip; unticked ones are not passed on. The tests come
// before the question, so the user is not asked about a slip that cannot be reduced.
PayInSlipWindow::Focus PayInSlipWindow::BtnDelete_Click() {
    if (!core::CheckUserRights(QStringLiteral("05.08.01.01")) || !recalled)
        return Focus::Unchanged;
    if (cellNumber(TxtPayinslip) == 0) {
        info(QStringLiteral("Please enter the Pay-in-Slip no!"), core::programTitle());
        return Focus::Payinslip;
    }
    if (slip.docNo <= 0)
        return Focus::Unchanged; // a recall that found nothing has nothing to delete
    if (!Messages::yes(QStringLiteral("Are you sure you want to Delete?"), core::familyTitle()))
        return Focus::Unchanged;
    fnSelectedSum();
    std::vector<qint64> takenOff;
    for (const SlipCheque &c : cheques)
        if (c.ticked)
            takenOff.push_back(c.bdocno);
    try {
        reducePayInSlip(rt().voConData, core::YearContext::fromRunTime(), slip, takenOff);
    } catch (const platform::UserError &error) {
        Messages::show(error.message(), core::programTitle(), Buttons::Ok, Icon::Critical);
        return Focus::Unchanged;
    }
    fpSetPayinslip();
    inUse = true;
    return Focus::Payinslip;
}

// Prints only a recalled slip, since the report selects its rows by the document number kept in
// slip. The result is whatever the report control returns for its action.
bool PayInSlipWindow::BtnPrint_Click() {
    if (!core::CheckUserRights(QStringLiteral("05.08.01.02")) || !recalled)
        return false;
    if (cellNumber(TxtPayinslip) == 0 || slip.docNo <= 0) {
        info(QStringLiteral("Please Enter Criteria....."), QStringLiteral("Travel Report"));
        return false;
    }
    // Override cursors stack in Qt, so this call needs its matching restore below. A return added
    // between the two would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    reports::engine::ReportControl &crpt = reports::engine::reportControl();
    crpt.reset();
    const std::pair<const char *, QString> fields[] = {{"Payinslip", TxtPayinslip},
                                                       {"Header", QStringLiteral("Pay-in-Slip")},
                                                       {"DFrom", QString()},
                                                       {"DTo", QString()},
                                                       {"BankName", txtBankName},
                                                       {"DateBank", txtDateBanked},
                                                       {"DocNo", txtDocNo},
                                                       {"PrmDocDate", txtDateBanked},
                                                       {"PrmRefNo", QStringLiteral("Cash")},
                                                       {"PrmAmt", txtCash},
                                                       {"PrmDesc", QStringLiteral(" ")}};
    // The position in the table is also the parameter's index in the report, so reordering or
    // inserting an entry renumbers those after it.
    for (int i = 0; i < int(std::size(fields)); ++i)
        crpt.setParameterField(
            i, parameterField(QString::fromLatin1(fields[i].first), fields[i].second));
    // The document number of a slip recalled in this year: only its own rows are printed.
    crpt.setSelectionFormula(QStringLiteral("{Payinslip.PISDocNo} = %1 and {Payinslip.DATEBANK} "
                                            "in Date(%2,%3,%4) to Date(%5,%6,%7) ")
                                 .arg(slip.docNo)
                                 .arg(rt().vdSDATE.year())
                                 .arg(rt().vdSDATE.month())
                                 .arg(rt().vdSDATE.day())
                                 .arg(rt().vdEDATE.year())
                                 .arg(rt().vdEDATE.month())
                                 .arg(rt().vdEDATE.day()));
    crpt.setReportFileName(QStringLiteral("PayinslipPrint.rpt"));
    crpt.setDestination(reports::engine::Destination::Window);
    crpt.setWindowState(2);
    crpt.setConnect(QStringLiteral("DSN=Morvane"));
    // Put back before the report is started, so the preview does not open under the wait cursor.
    QApplication::restoreOverrideCursor();
    return crpt.setAction(1);
}

// Works in two steps after a save or delete: the first Cancel resets the window and drops inUse,
// the next one asks whether to close.
PayInSlipWindow::Focus PayInSlipWindow::BtnCancel_Click() {
    if (inUse) {
        fpSetPayinslip();
        inUse = false;
        return Focus::Payinslip;
    }
    if (Messages::yes(QStringLiteral("Do you want to Exit this Form"), core::familyTitle()))
        return Focus::Close;
    return Focus::Unchanged;
}

} // namespace tarvik::accounts::cashbank::forms
