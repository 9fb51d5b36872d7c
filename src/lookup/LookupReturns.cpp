#include "lookup/LookupReturns.h"

#include "core/posting/Balances.h"
#include "core/session/CompanionPrograms.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormRegistry.h"
#include "lookup/FInvSubList.h"
#include "platform/Messages.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QEventLoop>
#include <QLineEdit>
#include <QTabWidget>

namespace tarvik::lookup {

using namespace Qt::Literals::StringLiterals;
using core::ReturnContext;
using core::ReturnFailed;
using core::ReturnTable;
using core::rt;
using core::Step;
namespace src = core::src;
namespace step = core::step;
namespace to = core::to;

QString balanceMessageText(platform::Money debit, platform::Money credit) {
    if (debit >= credit && debit != credit)
        return u"Current balance : "_s + (debit - credit).toString(2) + u" [Dr.]"_s;
    if (debit < credit)
        return u"Current balance : "_s + (credit - debit).toString(2) + u" [Cr.]"_s;
    return {};
}

Step partyBalance(const QString &codeBox) {
    return [codeBox](ReturnContext &c) {
        const qint64 code =
            core::valueText(core::controlText(core::callerControl(c.callerForm(), codeBox)))
                .toLongLong();
        const core::YearContext year = core::YearContext::fromRunTime();
        const auto debit = core::TotalDebit(rt().voConData, year, code, core::PartyLedger);
        const auto credit = core::TotalCredit(rt().voConData, year, code, core::PartyLedger);
        const QString text = balanceMessageText(debit, credit);
        if (!text.isEmpty())
            platform::Messages::show(text, core::programTitle(), platform::Buttons::Ok);
    };
}

ReturnTable &firstReturnTable() {
    static ReturnTable table;
    return table;
}

ReturnTable &secondReturnTable() {
    static ReturnTable table;
    return table;
}

namespace {

// "number of cN" / "integer of cN": a text that does not convert ends the row.
double numberOf(const QString &text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok)
        throw ReturnFailed(u"not a number: "_s + text);
    return v;
}

Step setRegister(qint64 core::RunTimeState::*field, int column) {
    return [field, column](ReturnContext &c) { rt().*field = qRound64(numberOf(c.cell(column))); };
}

core::Guard tabPage(int page) {
    return [page](const ReturnContext &c) {
        auto *tab = qobject_cast<QTabWidget *>(core::callerControl(c.callerForm(), u"tabSub"_s));
        return tab && tab->currentIndex() == page;
    };
}

Step setKind(int lastOffset, const QString &grid, bool party) {
    return step::write(to::cellFromLast(grid, lastOffset),
                       src::literal(party ? u"0002"_s : u"0011"_s));
}

void buildSubListRows(ReturnTable &t) {
    auto w = [](core::Target target, core::Source source) { return step::write(target, source); };
    const auto c = [](int i) { return src::cell(i); };
    const auto key = src::key();

    t.add(u"FAccGroup"_s, {u"SelectGRP"_s},
          {w(to::text(u"txtSubGroup"_s), c(0)), w(to::text(u"txtSubGrpId"_s), key)});
    t.add(u"FAccGroup"_s, {u"SelectGRP_EDIT"_s},
          {w(to::popupControl(u"txtGrpId"_s), key), step::custom([](ReturnContext &ctx) {
               const qint64 group = qRound64(numberOf(ctx.cell(ctx.lastColumn())));
               core::invokeMember(&ctx.callerForm(), u"fmDisplayAcGroup"_s, {group});
           })});
    t.add(u"FRecord"_s, {u"SelectGRP"_s},
          {w(to::text(u"txtAccountName"_s), c(0)), w(to::text(u"txtAccountCode"_s), key),
           step::close(), step::focus(u"txtAddress1"_s)});
    t.add(u"FRecord"_s, {u"txtReconcilAccId"_s},
          {w(to::text(u"txtReconcilAccName"_s), c(0)), w(to::text(u"txtReconcilAccId"_s), key),
           step::close(), step::focus(u"txtBNKREPAIDCCODE"_s)});
    t.add(u"FRecord"_s, {u"txtBNKREPAIDCCODE"_s},
          {w(to::text(u"txtBNKREPAIDCCODE"_s), c(0)), w(to::tag(u"txtBNKREPAIDCCODE"_s), key),
           step::close(), step::focus(u"BtnFinish"_s)});
    t.add(u"FRecord"_s, {u"SelectType"_s},
          {w(to::text(u"txtType"_s), c(0)), w(to::text(u"txtPMCODE"_s), c(2)), step::close(),
           step::focus(u"txtDefultComm"_s)});
    t.add(u"FMWizard"_s, {u"txtAccountCode"_s},
          {w(to::text(u"txtAccountName"_s), c(0)), w(to::text(u"txtAccountCode"_s), key)});
    t.add(u"FMWizard"_s, {u"txtReconcilAccId"_s},
          {w(to::text(u"txtReconcilAccName"_s), c(0)), w(to::text(u"txtReconcilAccId"_s), key)});
    t.add(u"FMWizard"_s, {u"txtBNKREPAIDCCODE"_s},
          {w(to::text(u"txtBNKREPAIDCCODE"_s), c(0)), w(to::tag(u"txtBNKREPAIDCCODE"_s), key)});
    t.addAnyKey(u"FNomRecord"_s,
                {w(to::text(u"txtAccountName"_s), c(0)), w(to::text(u"txtAccountCode"_s), key),
                 step::close(), step::focus(u"OptPl"_s)});

    // The voucher form: by the open page of tabSub.
    struct TranPage {
        int page;
        QString editor, grid;
        int taxCol, cost1Col, cost2Col, otherCols[3];
    };
    const TranPage pages[2] = {{0, u"txtAccountName"_s, u"GrdTrans"_s, 3, 5, 6, {7, 8, 9}},
                               {1, u"txtJouAccName"_s, u"GrdJrnl"_s, 3, 6, 7, {8, 9, 10}}};
    for (const TranPage &p : pages) {
        const std::vector<Step> after{step::close(), step::focus(p.editor),
                                      step::send(u"{Enter}"_s)};
        auto rowOf = [&](std::vector<Step> writes) {
            writes.insert(writes.end(), after.begin(), after.end());
            return writes;
        };
        t.addGuarded(u"FTran"_s, {u"SelectTax"_s}, tabPage(p.page),
                     rowOf({w(to::text(p.editor), c(2)), w(to::cell(p.grid, p.taxCol), c(2))}));
        t.addGuarded(u"FTran"_s, {u"SelectCost1"_s}, tabPage(p.page),
                     rowOf({w(to::text(p.editor), c(2)), w(to::cell(p.grid, p.cost1Col), c(2))}));
        t.addGuarded(u"FTran"_s, {u"SelectCost2"_s}, tabPage(p.page),
                     rowOf({w(to::text(p.editor), c(2)), w(to::cell(p.grid, p.cost2Col), c(2))}));
        std::vector<Step> other{w(to::text(p.editor), c(0)),
                                w(to::cell(p.grid, 0), c(1)),
                                w(to::cell(p.grid, p.otherCols[0]), c(2)),
                                w(to::cell(p.grid, p.otherCols[1]), c(3)),
                                w(to::cell(p.grid, p.otherCols[2]), c(4)),
                                w(to::cellFromLast(p.grid, 0), key)};
        if (p.page == 0)
            other.push_back(step::setProperty(p.editor, "enabled", true));
        t.addGuarded(u"FTran"_s, {}, tabPage(p.page), rowOf(other));
    }
    t.addGuarded(u"FTran"_s, {u"txtBank"_s}, tabPage(2),
                 {w(to::text(u"txtBank"_s), c(0)), w(to::text(u"txtBankUCode"_s), c(1)),
                  w(to::text(u"BnkBankGrpId"_s), c(2)), w(to::text(u"BnkBankCtrlId"_s), c(4)),
                  w(to::text(u"BnkBankId"_s), src::valueOf(c(3))), step::close(),
                  step::focus(u"txtBank"_s), step::send(u"{TAB}"_s)});
    t.addGuarded(u"FTran"_s, {u"TxtParty"_s}, tabPage(2),
                 {w(to::text(u"TxtParty"_s), c(0)), w(to::text(u"txtPartyUCode"_s), c(1)),
                  w(to::text(u"BnkAccGrpId"_s), c(2)),
                  w(to::text(u"BnkAccCtrlId"_s), src::valueOf(c(3))),
                  w(to::text(u"BnkAccId"_s), src::valueOf(c(4))),
                  w(to::text(u"BnkTablType"_s),
                    [](const ReturnContext &ctx) {
                        return ctx.cell(ctx.lastColumn()) == u"0011"_s ? u"0011"_s : u"0002"_s;
                    }),
                  step::close(), step::focus(u"TxtParty"_s), step::send(u"{TAB}"_s)});
    t.addGuarded(u"FTran"_s, {u"TxtDrawnBank"_s}, tabPage(2),
                 {w(to::text(u"TxtDrawnBank"_s), c(0)), w(to::text(u"TxtDrawnBankUCode"_s), c(1)),
                  w(to::text(u"BnkDrawnBankId"_s), src::valueOf(c(2))), step::close(),
                  step::focus(u"TxtDrawnBank"_s), step::send(u"{Enter}"_s)});

    t.add(u"FSubLedger"_s, {u"Ledger"_s, u"CustLedger"_s, u"SuppLedger"_s, u"Schedule"_s},
          {w(to::text(u"txtFrom"_s), c(0)), setRegister(&core::RunTimeState::vnLedgerFromCode, 3),
           setRegister(&core::RunTimeState::viLedgerFromParty, 4), step::close(),
           step::focus(u"txtToLedger"_s)});
    t.add(u"FSubLedger"_s, {u"Ledger1"_s, u"CustLedger1"_s, u"SuppLedger1"_s, u"Schedule1"_s},
          {w(to::text(u"txtToLedger"_s), c(0)), setRegister(&core::RunTimeState::vnLedgerToCode, 3),
           setRegister(&core::RunTimeState::viLedgerToParty, 4), step::close(),
           step::focus(u"cmbBalance"_s)});
    t.add(u"FFinalAcc"_s, {u"CustomerName"_s},
          {w(to::text(u"txtMemberName"_s), c(0)), w(to::text(u"txtRefNo"_s), c(1)),
           w(to::text(u"txtMemPartyCode"_s), c(3))});
    t.add(u"FMemberDetails"_s, {u"CreditName"_s},
          {w(to::text(u"txtGrid"_s), c(0)), w(to::cell(u"grdCreditor"_s, 2), c(3)),
           w(to::cell(u"grdCreditor"_s, 4), src::programDate()),
           w(to::cell(u"grdCreditor"_s, 6), c(2)), step::close(), step::focus(u"txtGrid"_s),
           step::send(u" {ENTER}"_s)});
    t.add(u"FMemberDetails"_s, {u"CustomerName"_s},
          {step::run(u"ClearControl"_s), w(to::text(u"txtRefNo"_s), c(1)),
           w(to::text(u"txtCustomerName"_s), c(0)), w(to::text(u"txtPartyCode"_s), c(3)),
           w(to::text(u"txtAddress1"_s), c(4)), step::close(), step::focus(u"txtAddress1"_s)});
    t.add(u"FAgeIng"_s, {u"txtBank"_s},
          {w(to::text(u"txtBank"_s), c(0)), w(to::text(u"txtBankUCode"_s), c(1)),
           w(to::text(u"BnkBankGrpId"_s), c(2)), w(to::text(u"BnkBankCtrlId"_s), c(4)),
           w(to::tag(u"BnkBankCtrlId"_s), c(5)),
           w(to::text(u"txtBankNaCCode"_s), src::valueOf(c(3)))});
    t.add(u"FBankReconcile"_s, {u"txtBank"_s},
          {w(to::text(u"txtBank"_s), c(0)), w(to::text(u"BnkBankGrpId"_s), c(2)),
           w(to::text(u"BnkBankCtrlId"_s), c(4)), w(to::text(u"BankNaCCode"_s), src::valueOf(c(3))),
           step::close(), step::focus(u"DtpDate"_s)});
    t.add(u"FMultMaster"_s, {u"txtGroup"_s},
          {w(to::text(u"txtGroup"_s), c(0)), w(to::text(u"txtAccountCode"_s), c(2))});
    t.addAnyKey(u"FEntryTrialBalance"_s,
                {w(to::cell(u"Grd"_s, 2), c(0)), w(to::cell(u"Grd"_s, 1), c(1)),
                 step::when(core::guard::keyIs(u"0002"_s),
                            {setKind(-1, u"Grd"_s, true), w(to::cellFromLast(u"Grd"_s, -2), c(4)),
                             w(to::cellFromLast(u"Grd"_s, -3), c(2)),
                             w(to::cellFromLast(u"Grd"_s, -4), c(3))}),
                 step::when(core::guard::keyIs(u"0011"_s),
                            {setKind(-1, u"Grd"_s, false), w(to::cellFromLast(u"Grd"_s, -2), c(3)),
                             w(to::cellFromLast(u"Grd"_s, -3), c(2)),
                             w(to::cellFromLast(u"Grd"_s, -4), c(3))}),
                 step::custom([](ReturnContext &ctx) {
                     QAbstractItemView *g = core::callerGrid(ctx.callerForm(), u"Grd"_s);
                     g->setCurrentIndex(g->model()->index(g->currentIndex().row(), 3));
                 }),
                 step::close(), step::focus(u"Grd"_s)});
}

// Opens a master form by name; a form nobody registered opens nothing.
void openForm(const QString &name, bool modal) {
    QWidget *form = core::FormRegistry::instance().form(name);
    if (!form)
        return;
    if (!modal) {
        form->show();
        form->raise();
        return;
    }
    if (auto *dialog = qobject_cast<QDialog *>(form)) {
        dialog->exec();
        return;
    }
    form->setWindowModality(Qt::ApplicationModal);
    form->show();
    QPointer<QWidget> guard(form);
    QEventLoop loop;
    QObject::connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
    while (guard && guard->isVisible())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    if (guard)
        guard->setWindowModality(Qt::NonModal);
}

void setPanel(int panel, const QString &text) {
    if (rt().mainWindow)
        rt().mainWindow->setPanelText(panel, text);
}

std::function<void(FInvSubList &)> opens(const QString &form, bool modal,
                                         const QString &accountKind = {},
                                         const QString &itemKind = {}) {
    return [=](FInvSubList &) {
        if (!accountKind.isEmpty())
            setPanel(4, accountKind);
        if (!itemKind.isEmpty())
            setPanel(6, itemKind);
        openForm(form, modal);
    };
}

std::function<void(FInvSubList &)> airlineMaster(bool modal) {
    return [modal](FInvSubList &) {
        if (rt().vbExtAirways)
            core::LaunchAirwaysApp(QString(), u"0"_s);
        else
            openForm(u"FAirways"_s, modal);
    };
}

std::vector<NewRecordRule> builtinNewRecordRules() {
    const QStringList suppliers{u"SelectSupp"_s, u"TicketSup"_s, u"SelectHSupp"_s,
                                u"SuppCar"_s,    u"SuppTour"_s,  u"SuppRail"_s,
                                u"SuppCruise"_s, u"SuppIns"_s,   u"SuppOthers"_s};
    const QString nominal = u"Nominal"_s;
    return {
        {{u"FSales"_s, u"FPurch"_s}, {u"txtAccountName"_s}, opens(u"FMWizard"_s, true, nominal)},
        {{u"FVat"_s},
         {u"txtSalesAc"_s, u"txtPurchaseaAc"_s, u"txtSalesReturnAc"_s, u"txtPurReturnAc"_s},
         opens(u"FMWizard"_s, true, nominal)},
        {{u"FSales"_s}, {u"txtRepNameM"_s, u"txtRepresent"_s}, opens(u"FRepresentative"_s, false)},
        {{u"FFolder"_s},
         {u"SelectDest"_s, u"SelectArrCity"_s, u"SelectDepCity"_s, u"SelectCity1"_s,
          u"SelectCity2"_s},
         opens(u"FCity"_s, false)},
        {{u"FFolder"_s}, {u"SelectAir"_s, u"SelectAirLine"_s}, airlineMaster(false)},
        {{u"FFolder"_s}, {u"TicketAir"_s}, airlineMaster(true)},
        {{u"FFolder"_s}, {u"SelectType"_s}, opens(u"FInsurance"_s, false)},
        {{u"FFolder"_s},
         {u"SelCurr"_s},
         [](FInvSubList &dialog) {
             dialog.unload();
             openForm(u"FCurrency"_s, true);
         }},
        {{u"FFolder"_s},
         {u"TicketCity1"_s, u"TicketCity2"_s, u"SelCity"_s},
         opens(u"FCity"_s, true)},
        {{u"FFolder"_s}, {u"SelectHotel"_s}, opens(u"FHMaster"_s, true)},
        {{u"FFolder"_s}, {u"SelectRoom"_s}, opens(u"FRoomTypemaster"_s, true)},
        {{u"FFolder"_s}, {u"Product"_s}, opens(u"FInvWizard"_s, true, {}, u"Product"_s)},
        {{u"FFolder"_s},
         {u"PassPro"_s},
         [](FInvSubList &) {
             if (rt().vbExtPassengerProfile)
                 core::LaunchPassengerProfileApp(0);
             else
                 openForm(u"FPassenger"_s, true);
         }},
        {{u"FSetAlert"_s}, {u"SelectAction"_s}, opens(u"FAction"_s, true)},
        {{u"FHMaster"_s}, {u"FHMRoomType"_s}, opens(u"FRoomTypemaster"_s, true)},
        {{u"FRoomRates"_s}, {u"txtPID"_s}, opens(u"FProject"_s, true)},
        {{u"FRoomRates"_s}, {u"txtCID"_s}, opens(u"FCurrency"_s, true)},
        {{u"FRoomRates"_s}, {u"FRRMRoomType"_s}, opens(u"FRoomTypemaster"_s, true)},
        {{u"FInvRecord"_s, u"FInvWizard"_s}, {u"BrandName"_s}, opens(u"FBrand"_s, true)},
        {{u"FInvRecord"_s, u"FInvWizard"_s}, {u"CHEMICAL"_s}, opens(u"FChemical"_s, true)},
        {{u"FHotelCRS"_s}, {u"SelectHotel"_s}, opens(u"FHMaster"_s, true)},
        {{u"FHotelCRS"_s}, {u"SelCity"_s}, opens(u"FCity"_s, true)},
        {{u"FHotelCRS"_s}, {u"SelCurr"_s}, opens(u"FCurrency"_s, true)},
        {{}, suppliers, opens(u"FMWizard"_s, true, u"Supplier"_s)},
        {{},
         {u"SelectCust"_s},
         [](FInvSubList &) {
             setPanel(4, u"Customer"_s);
             if (rt().vbExtCustomer)
                 core::LaunchCustomerApp(0, u"1"_s);
             else
                 openForm(u"FMWizard"_s, true);
         }},
        {{}, {u"GroupName"_s}, opens(u"FPrdGroup"_s, true)},
        {{}, {u"AccountName"_s}, opens(u"FMWizard"_s, true, nominal)},
        {{}, {u"TaxNo"_s}, opens(u"FVat"_s, true)},
        {{}, {u"SelectArea"_s}, opens(u"FArea"_s, true)},
        {{}, {u"CardID"_s}, opens(u"FCard"_s, true)},
    };
}

} // namespace

ReturnTable &subListReturnTable() {
    static ReturnTable table = [] {
        ReturnTable t;
        buildSubListRows(t);
        return t;
    }();
    return table;
}

std::vector<NewRecordRule> &newRecordRules() {
    static std::vector<NewRecordRule> rules = builtinNewRecordRules();
    return rules;
}

const NewRecordRule *findNewRecordRule(const QString &form, const QString &key) {
    // Rows that name the form first, then the rows for any form.
    for (int pass = 0; pass < 2; ++pass)
        for (const NewRecordRule &r : newRecordRules()) {
            if ((pass == 0) == r.forms.isEmpty())
                continue;
            if ((r.forms.isEmpty() || r.forms.contains(form)) && r.keys.contains(key))
                return &r;
        }
    return nullptr;
}

} // namespace tarvik::lookup
