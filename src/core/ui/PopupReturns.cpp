#include "core/ui/PopupReturns.h"

#include "core/ui/CalculatorEngine.h"

#include <QAbstractItemView>

namespace tarvik::core::inline ui {

namespace {

using namespace Qt::Literals::StringLiterals;

Step dateInto(const QString &control) {
    return step::write(to::text(control), src::popupValue());
}

// One row per key, each key naming its own target ("key" alone: the control of that name).
void dateRows(ReturnTable &t, const QStringList &forms,
              const std::vector<std::pair<QString, QString>> &keysToTargets,
              const std::vector<Step> &after = {}) {
    for (const auto &[key, target] : keysToTargets) {
        std::vector<Step> steps{dateInto(target.isEmpty() ? key : target)};
        steps.insert(steps.end(), after.begin(), after.end());
        t.add(forms, {key}, steps);
    }
}

void sameNamed(ReturnTable &t, const QStringList &forms, const QStringList &keys,
               const std::vector<Step> &after = {}) {
    std::vector<std::pair<QString, QString>> pairs;
    for (const QString &k : keys)
        pairs.emplace_back(k, QString());
    dateRows(t, forms, pairs, after);
}

// The commission-rule grid moves on to column 1 of the next line after its last column (4).
std::vector<Step> agentCommissionAdvance() {
    return {
        step::custom(
            [](ReturnContext &c) { invokeMember(&c.callerForm(), u"GrdTrans_LeaveCell"_s); }),
        step::custom([](ReturnContext &c) {
            QAbstractItemView *g = callerGrid(c.callerForm(), u"GrdTrans"_s);
            QAbstractItemModel *m = g->model();
            const QModelIndex cur = g->currentIndex();
            if (!cur.isValid())
                throw ReturnFailed(u"GrdTrans has no current row"_s);
            if (cur.column() == 4) {
                if (cur.row() == m->rowCount() - 1)
                    m->insertRows(m->rowCount(), 1);
                g->setCurrentIndex(m->index(cur.row() + 1, 1));
            } else {
                g->setCurrentIndex(m->index(cur.row(), cur.column() + 1));
            }
        }),
        step::custom(
            [](ReturnContext &c) { invokeMember(&c.callerForm(), u"GrdTrans_EnterCell"_s); }),
    };
}

void buildMonthViewRows(ReturnTable &t) {
    dateRows(t, {u"FFolder"_s},
             {{u"InsDate"_s, u"txtGrdInsurance"_s},
              {u"TicketDate1"_s, u"txtBDate"_s},
              {u"TicketDate2"_s, u"txtADate"_s},
              {u"TicketDate3"_s, u"txtTickdate"_s}});
    dateRows(t, {u"FInvoice"_s, u"FInvPackage"_s},
             {{u"InvoiceDate"_s, u"DtpInvDate"_s}, {u"dtpChkDate"_s, {}}, {u"dtpNCDate"_s, {}}});
    sameNamed(t, {u"FTran"_s}, {u"dtpTransDate"_s, u"DtpChqDate"_s});
    sameNamed(t, {u"FFinalAcc"_s},
              {u"DayStartDate"_s, u"DayEndDate"_s, u"CashStartDate"_s, u"CashEndDate"_s,
               u"txtStartSummary"_s, u"txtEndSummary"_s});
    dateRows(t, {u"FMemberDetails"_s},
             {{u"txtGrid"_s, {}},
              {u"Refund"_s, u"txtRefundDate"_s},
              {u"Setup"_s, u"txtSetupDate"_s},
              {u"Cancel"_s, u"txtCancelDate"_s},
              {u"Join"_s, u"txtJoiningDate"_s}});
    dateRows(t, {u"FSales"_s, u"FSales2"_s, u"FService"_s}, {{u"BtnHDate"_s, u"DtpBDate"_s}});
    for (const QString &f : {u"FPurch"_s, u"FPurchFolder"_s, u"FPurch2"_s}) {
        t.add(f, {u"DtpDate"_s}, {dateInto(u"DtpDate"_s)});
        t.addAnyKey(f, {dateInto(u"DtpBDate"_s)});
    }
    sameNamed(t, {u"FMultiPurch"_s}, {u"DateFrom"_s, u"DateTo"_s, u"DtpDate"_s, u"DtpBDate"_s});
    t.addAnyKey(u"FPettyCash"_s, {dateInto(u"DtpPDate"_s)});
    t.addAnyKey(u"FAllocation"_s, {dateInto(u"DtpDate"_s)});
    t.addAnyKey(u"FAtol"_s, {dateInto(u"DtpDate"_s)});
    sameNamed(t, {u"FBankReconcile"_s}, {u"DtpDate"_s});
    sameNamed(t, {u"FAgeIng"_s}, {u"DtpDate"_s, u"DtpDatePay"_s, u"dtpChkDate"_s, u"dtpNCDate"_s});
    sameNamed(t, {u"FNetVat"_s}, {u"DtpDate1"_s}, {step::send(u"{BREAK}"_s)});
    sameNamed(t, {u"FNetVat"_s}, {u"DtpDate2"_s});
    dateRows(t, {u"FInventoryRpt"_s},
             {{u"BtnH2StockSDate"_s, u"DtpStockStart"_s},
              {u"BtnH2StockEDate"_s, u"DtpStockEnd"_s},
              {u"BtnH2ConSDate"_s, u"DtpConsolidate1"_s},
              {u"BtnH2ConEDate"_s, u"DtpConsolidate2"_s},
              {u"BtnHReSDate"_s, u"DtpDay1"_s},
              {u"BtnHReEDate"_s, u"DtpDay2"_s},
              {u"BtnH2StSDate"_s, u"DtpState1"_s},
              {u"BtnH2StEDate"_s, u"DtpState2"_s}});
    sameNamed(
        t, {u"FInventoryRpt"_s},
        {u"txtPOPDFrom"_s, u"txtPOPDTo"_s, u"txtUKVDFrom"_s, u"txtUKVDTo"_s, u"txtUKVDRetDue"_s});
    sameNamed(t, {u"FCreditRecon"_s}, {u"txtDateFrom"_s, u"txtDateTo"_s, u"txtDate"_s});
    sameNamed(t, {u"FChequePayinslip"_s}, {u"txtDateFrom"_s, u"txtDateTo"_s, u"txtDateBanked"_s});
    const QStringList bspForms{u"FBSPReconcile"_s, u"FTravelCommission"_s};
    sameNamed(t, bspForms, {u"txtDateFrom"_s, u"txtDateTo"_s, u"txtIDATE"_s});
    sameNamed(t, bspForms, {u"txtGrid"_s}, {step::refire(u"GrdCard"_s)});
    sameNamed(t, {u"FRoomRates"_s}, {u"txtGrid"_s}, {step::refire(u"GrdTrans"_s)});
    sameNamed(t, {u"FRoomRates"_s}, {u"txtInvGrid"_s}, {step::refire(u"GrdInvTrans"_s)});
    {
        std::vector<Step> steps{dateInto(u"txtGrid"_s)};
        for (const Step &s : agentCommissionAdvance())
            steps.push_back(s);
        t.addAnyKey(u"FAgentCommission"_s, steps);
    }
    sameNamed(t, {u"FBank"_s}, {u"txtGridRec"_s}, {step::enterIn(u"txtGridRec"_s)});
    sameNamed(t, {u"FBank"_s}, {u"txtGridPay"_s}, {step::enterIn(u"txtGridPay"_s)});
    sameNamed(t, {u"FProject"_s}, {u"txtSDate"_s, u"txtEDate"_s});
    sameNamed(t, {u"FList"_s},
              {u"txtChqReStmtDateFrom"_s, u"TxtChqReStmtDateTo"_s, u"txtChqReStmtDateBanked"_s});
    sameNamed(t, {u"FInvTravel"_s},
              {u"txtBSPReStmtDateFrom"_s, u"TxtBSPReStmtDateTo"_s, u"txtBSPReStmtDate"_s});
    dateRows(t, {u"FSubLedger"_s},
             {{u"FolderDateFrom"_s, u"txtDateFrom"_s}, {u"FolderDateTo"_s, u"txtDateTo"_s}});
    dateRows(t, {u"FInvTravelRPt"_s},
             {{u"FolderDateFrom"_s, u"txtDateFrom"_s},
              {u"FolderDateTo"_s, u"txtDateTo"_s},
              {u"CStmtDateFrom"_s, u"txtCStmtDateFrom"_s},
              {u"CStmtDateTo"_s, u"TxtCStmtDateTo"_s},
              {u"CStmtAged"_s, u"TxtCStmtAged"_s},
              {u"SStmtDateFrom"_s, u"txtSStmtDateFrom"_s},
              {u"SCStmtDateTo"_s, u"TxtSStmtDateTo"_s},
              {u"SStmtAged"_s, u"TxtSStmtAged"_s},
              {u"CCReStmtDateFrom"_s, u"txtCCReStmtDateFrom"_s},
              {u"CCReStmtDateTo"_s, u"TxtCCReStmtDateTo"_s},
              {u"BReStmtDateFrom"_s, u"txtBReStmtDateFrom"_s},
              {u"BReStmtDateTo"_s, u"TxtBReStmtDateTo"_s},
              {u"AirTicketDateFrom"_s, u"txtATDateFrom"_s},
              {u"AirTicketDateTo"_s, u"txtATDateTo"_s},
              {u"ATOLFrom"_s, u"txtATOLfrm"_s},
              {u"ATOLTo"_s, u"txtATOLTo"_s},
              {u"txtPCDFrom"_s, {}},
              {u"txtPCDTo"_s, {}},
              {u"txtCuSaSuDFrom"_s, {}},
              {u"txtCuSaSuDTo"_s, {}}});
    sameNamed(t, {u"FInvTravelRPt2"_s},
              {u"txtASCRDFrom"_s,  u"txtASCRDTo"_s,  u"txtAPCRDFrom"_s,   u"txtAPCRDTo"_s,
               u"txtATRDFrom"_s,   u"txtATRDTo"_s,   u"txtASwTDFrom"_s,   u"txtASwTDTo"_s,
               u"txtTOPCSDFrom"_s, u"txtTOPCSDTo"_s, u"txtHInvStDFrom"_s, u"txtHInvStDTo"_s,
               u"txtHBRDFrom"_s,   u"txtHBRDTo"_s,   u"txtHGLIDFrom"_s,   u"txtHGLIDTo"_s,
               u"txtHGLIODFrom"_s, u"txtHGLIODTo"_s, u"txtPOPDFrom"_s,    u"txtPOPDTo"_s});
    dateRows(t, {u"FInvTravelRPt2"_s},
             {{u"FolderDateFrom"_s, u"txtDateFrom"_s}, {u"FolderDateTo"_s, u"txtDateTo"_s}});
    t.setClosing(u"FInvTravelRPt2"_s, {step::send(u"{TAB}"_s)});
    sameNamed(t, {u"FHotelBView"_s}, {u"txtHInvStDFrom"_s, u"txtHInvStDTo"_s});
    t.setClosing(u"FHotelBView"_s, {step::send(u"{TAB}"_s)});
    for (const QString &f : {u"FWriteOff"_s, u"FWriteOffSupp"_s}) {
        dateRows(t, {f}, {{u"Date"_s, u"txtDate"_s}});
        t.setClosing(f, {step::send(u"{TAB}"_s)});
    }
    dateRows(t, {u"FCustCard"_s}, {{u"BtnHDate"_s, u"txtDate"_s}});
    sameNamed(t, {u"FDetails"_s}, {u"txtOptdate"_s});
}

void buildCalculatorRows(ReturnTable &t) {
    const Step amount = step::write(to::text(u"txtDebit"_s), src::popupValue());
    t.add(u"FMWizard"_s, {u"txtDebit"_s}, {amount});
    t.add(u"FMWizard"_s, {u"txtCredit"_s},
          {step::write(to::text(u"txtCredit"_s), src::popupValue())});
    t.add(u"FTran"_s, {u"txtAmount"_s}, {step::write(to::text(u"txtAmount"_s), src::popupValue())});
    t.add(u"FMemberDetails"_s, {u"Amount"_s},
          {step::write(to::text(u"txtGrid"_s), src::popupValue())});
}

} // namespace

ReturnTable &monthViewReturnTable() {
    static ReturnTable table = [] {
        ReturnTable t;
        buildMonthViewRows(t);
        return t;
    }();
    return table;
}

ReturnTable &calculatorReturnTable() {
    static ReturnTable table = [] {
        ReturnTable t;
        buildCalculatorRows(t);
        return t;
    }();
    return table;
}

bool fnIsFinancial(const QString &form, const QString &key) {
    static const QStringList anyDate{u"FPurch2"_s,         u"FFolder"_s,     u"FInvTravelRPt"_s,
                                     u"FInvTravelRPt2"_s,  u"FHotelBView"_s, u"FInvTravel"_s,
                                     u"FRoomRates"_s,      u"FList"_s,       u"FProject"_s,
                                     u"FAgentCommission"_s};
    if (anyDate.contains(form) || key == u"DtpBDate"_s)
        return false;
    if (form == u"FAgeIng"_s && (key == u"dtpChkDate"_s || key == u"dtpNCDate"_s))
        return false;
    if (form == u"FBSPReconcile"_s && key != u"txtIDATE"_s)
        return false;
    if (form == u"FCreditRecon"_s && (key == u"txtDateFrom"_s || key == u"txtDateTo"_s))
        return false;
    if (form == u"FChequePayinslip"_s && key != u"txtDateBanked"_s)
        return false;
    return true;
}

void returnPickedDate(const QString &form, const QString &key, const QString &dateText,
                      QWidget *popup) {
    ReturnContext ctx = makeReturnContext(form, key, popup);
    ctx.value = dateText;
    monthViewReturnTable().run(ctx, FailurePolicy::IgnoreEachFailure);
}

void returnCalculatorDisplay(const QString &form, const QString &key, const QString &display,
                             QWidget *popup) {
    ReturnContext ctx = makeReturnContext(form, key, popup);
    ctx.value = CalculatorEngine::returnText(display);
    calculatorReturnTable().run(ctx, FailurePolicy::IgnoreEachFailure);
}

} // namespace tarvik::core::inline ui
