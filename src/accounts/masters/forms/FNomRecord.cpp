/*
 * Shows one nominal account for adding or changing, with tabs for its activity and monthly chart.
 * An account comes in through loadAccount, which takes its code from the shared run-time state and
 * keeps it in recordCode_; from then on recordCode_ above 0 means an edit and 0 a new account.
 * Finish collects the boxes with entry(), checks them, adds or updates, and then goes through
 * Cancel to clear the window. mbFormEmpty decides whether Cancel clears or offers to close. Keys
 * for the child widgets pass through eventFilter before the widgets get them.
 */
#include "accounts/masters/forms/FNomRecord.h"

#include "accounts/masters/AccountGroups.h"
#include "accounts/masters/forms/AccountActivityPanel.h"
#include "accounts/masters/forms/RecordControls.h"
#include "core/grid/KeyFilters.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "core/ui/InputFilters.h"
#include "core/ui/MonthlyChartView.h"
#include "core/ui/UserRights.h"
#include "lookup/FSubList.h"
#include "platform/Dates.h"
#include "platform/Messages.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>

namespace tarvik::accounts::masters::forms {

using core::rt;
using platform::Messages;
using platform::Money;

namespace {

// A pair of options on a frame of its own, so each pair is exclusive by itself.
std::pair<QRadioButton *, QRadioButton *> optionPair(QWidget *parent, const char *frameName,
                                                     qint64 left, qint64 top, const char *first,
                                                     const QString &firstText, const char *second,
                                                     const QString &secondText) {
    // Auto-exclusive radio buttons exclude each other among children of the same parent. Without a
    // frame for each pair, choosing B/S or P&L would undo the choice of Yes or No.
    auto *frame =
        core::namedChildAt<QFrame>(parent, QString::fromLatin1(frameName), left, top, 2400, 330);
    auto *layout = new QHBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *a = core::namedChild<QRadioButton>(frame, QString::fromLatin1(first), firstText);
    auto *b = core::namedChild<QRadioButton>(frame, QString::fromLatin1(second), secondText);
    layout->addWidget(a);
    layout->addWidget(b);
    return {a, b};
}

// An auto-exclusive group doesn't let its checked button be unchecked, so exclusiveness is lifted
// for the moment of clearing. This is how a new entry starts with neither option chosen.
void uncheck(QRadioButton *a, QRadioButton *b) {
    for (QRadioButton *o : {a, b}) {
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
}

} // namespace

FNomRecord::FNomRecord(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FNomRecord"));
    setWindowTitle(QStringLiteral("Nominal Record"));
    SNominalRecord =
        core::namedChildAt<QTabWidget>(this, QStringLiteral("SNominalRecord"), 60, 60, 9900, 4900);

    // Made without a parent; addTab below hands the page to SNominalRecord, which then owns it.
    auto *general = new QWidget;
    captionAt(general, "lblGroup", 120, 200, 1500, QStringLiteral(" A/c Group"));
    txtAccountName = textBoxAt(general, "txtAccountName", 1700, 200, 3600);
    cmdH2Grd =
        core::namedChildAt<QPushButton>(general, QStringLiteral("cmdH2Grd"), 5350, 200, 330, 285);
    cmdH2Grd->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdH2Grd->setToolTip(QStringLiteral("Select A/C Group"));
    // The hidden box carries the group's code, which entry() reads; txtAccountName beside it shows
    // the group's name and is not part of the entry.
    txtAccountCode = textBoxAt(general, "txtAccountCode", 5750, 200, 800);
    txtAccountCode->hide();
    captionAt(general, "lblCode", 120, 560, 1500, QStringLiteral(" Code"));
    TxtCode = textBoxAt(general, "TxtCode", 1700, 560, 1800, QStringLiteral("Enter Code"));
    TxtCode->setMaxLength(18);
    captionAt(general, "lblName", 120, 920, 1500, QStringLiteral(" Name"));
    txtName = textBoxAt(general, "txtName", 1700, 920, 4800, QStringLiteral("Enter Name"));
    captionAt(general, "lblBalPal", 120, 1280, 2800, QStringLiteral(" Balance Sheet/P&&L Account"));
    // In a button's text "&&" shows one ampersand; a single one would make the next letter a
    // shortcut.
    std::tie(OptBalSheet, OptPl) =
        optionPair(general, "fmeBalPal", 3000, 1260, "OptBalSheet", QStringLiteral("B/S"), "OptPl",
                   QStringLiteral("P&&L"));
    captionAt(general, "lblBlocked", 120, 1640, 2800, QStringLiteral(" Blocked Or Not"));
    std::tie(OptBlYes, OptBlNo) =
        optionPair(general, "fmeBlocked", 3000, 1620, "OptBlYes", QStringLiteral("Yes"), "OptBlNo",
                   QStringLiteral("No"));
    captionAt(general, "lblCurrency", 120, 2000, 1500, QStringLiteral(" Currency "));
    txtCurrency =
        textBoxAt(general, "txtCurrency", 1700, 2000, 1800, QStringLiteral("Enter Currency"));
    auto *opening = core::namedChildAt<QGroupBox>(general, QStringLiteral("fmeOpening"), 120, 2400,
                                                  6400, 800, QStringLiteral("Opening Balance"));
    captionAt(opening, "lblDebit", 120, 330, 800, QStringLiteral(" Debit"));
    txtDebit =
        textBoxAt(opening, "txtDebit", 950, 330, 1900, QStringLiteral("Enter Debit Balance"));
    captionAt(opening, "lblCredit", 3100, 330, 800, QStringLiteral(" Credit"));
    txtCredit =
        textBoxAt(opening, "txtCredit", 3950, 330, 1900, QStringLiteral("Enter Credit Balance"));
    for (QLineEdit *b : {txtDebit, txtCredit})
        b->setAlignment(Qt::AlignRight);
    lab15 = captionAt(general, "lab", 120, 3400, 1500, QString());
    lab15->setProperty("Index", 15);
    lblLDate = captionAt(general, "lblLDate", 1700, 3400, 1800, QString());
    labUserName = captionAt(general, "labUserName", 120, 3760, 5000, QString());
    SNominalRecord->addTab(general, QStringLiteral("General Details"));

    activity = new AccountActivityPanel(AccountActivityPanel::Owner::NominalRecord);
    SNominalRecord->addTab(activity, QStringLiteral("Activity . . . "));

    SNominalRecord->addTab(monthlyChartTab(MSChart1), QStringLiteral("Graph"));

    auto *memo = new QTableWidget(0, 0);
    SNominalRecord->addTab(memo, QStringLiteral("Memo"));

    BtnBack = core::namedChildAt<QPushButton>(this, QStringLiteral("BtnBack"), 5500, 5100, 1000,
                                              400, QStringLiteral("<< &Back"));
    BtnBack->setToolTip(QStringLiteral("Back --> Move Backward"));
    BtnNext = core::namedChildAt<QPushButton>(this, QStringLiteral("BtnNext"), 6600, 5100, 1000,
                                              400, QStringLiteral("&Next >>"));
    BtnNext->setToolTip(QStringLiteral("Next --> Move Forward"));
    cmdFinish = core::namedChildAt<QPushButton>(this, QStringLiteral("cmdFinish"), 7700, 5100, 1000,
                                                400, QStringLiteral("&Finish"));
    cmdFinish->setToolTip(QStringLiteral("Finish"));
    cmdCancel = core::namedChildAt<QPushButton>(this, QStringLiteral("cmdCancel"), 8800, 5100, 1000,
                                                400, QStringLiteral("&Cancel"));
    cmdCancel->setToolTip(QStringLiteral("Cancel"));

    connect(cmdFinish, &QPushButton::clicked, this, [this] { cmdFinish_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdH2Grd, &QPushButton::clicked, this, [this] { cmdH2Grd_Click(); });
    connect(BtnBack, &QPushButton::clicked, this, [this] { BtnBack_Click(); });
    connect(BtnNext, &QPushButton::clicked, this, [this] { BtnNext_Click(); });
    // Connected after the tabs are added, so the first page becoming current during set-up doesn't
    // run tabChanged.
    connect(SNominalRecord, &QTabWidget::currentChanged, this, [this](int i) { tabChanged(i); });
    // The switch changes what the summary must show, so it is built again for the account on
    // screen. The same conditions as in tabChanged apply: a loaded account, a tab other than the
    // first and a name.
    connect(activity, &AccountActivityPanel::openingToggled, this, [this] {
        if (recordCode_ > 0 && SNominalRecord->currentIndex() > 0 && !txtName->text().isEmpty()) {
            activity->blankTotals();
            NominalTransactionSummary(double(recordCode_), SNominalRecord->currentIndex());
        }
    });
    // The form sees every key first.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    // The size is fixed because the controls stand at set positions and don't move with the
    // window. The button row ends at 8800 + 1000 = 9800 across and 5100 + 400 = 5500 down, inside
    // 10100 by 5700.
    setFixedSize(core::twipsToPixels(10100), core::twipsToPixels(5700));
    if (rt().mainWindow && rt().mainWindow->widget())
        setWindowIcon(rt().mainWindow->widget()->windowIcon());

    mbFormEmpty = true;
    CleareText();
    cmdFinish->setEnabled(true);
    // The caller asks for an existing account by setting both values before the form is made;
    // otherwise it opens for a new one.
    if (rt().vbEditRecord && rt().vnRecordCode > 0)
        loadAccount();
}

// The text of main window panel 4 tells which kind of list the user is working in. Without a main
// window it is empty, so comparisons with "Nominal" fail.
QString FNomRecord::panelText() const {
    return rt().mainWindow ? rt().mainWindow->panelText(4) : QString();
}

// Goes by the form's own code and not by rt().vbEditRecord, which other forms can change while
// this one is open.
bool FNomRecord::editing() const {
    return recordCode_ > 0;
}

void FNomRecord::LoadRecord(double code) {
    rt().vnRecordCode = qint64(code);
    rt().vbEditRecord = true;
    clearForNew();
    // Set again because clearForNew has just reset both, and loadAccount takes the code from here.
    rt().vnRecordCode = qint64(code);
    rt().vbEditRecord = true;
    loadAccount();
}

void FNomRecord::SelectFirstTab() {
    SNominalRecord->setCurrentIndex(0);
}

// Fills in the next code when automatic codes are on and the panel says "Nominal". The box is
// opened for typing first and locked only after a code was proposed, so a failed read leaves the
// user able to type one.
void FNomRecord::proposeCode() {
    TxtCode->setReadOnly(false);
    if (!rt().vbAutoCode || panelText() != QLatin1String("Nominal"))
        return;
    core::runGuarded(
        this,
        [&] {
            TxtCode->setText(QString::number(
                proposedNominalCode(rt().voConData, core::YearContext::fromRunTime())));
            TxtCode->setReadOnly(true);
        },
        {}, platform::Icon::Critical);
}

// The proposal comes after the clearing, which would otherwise wipe it out.
void FNomRecord::CleareText() {
    for (QLineEdit *b : {txtName, TxtCode, txtDebit, txtCredit, txtAccountName})
        b->clear();
    proposeCode();
}

// Reads the account named by rt().vnRecordCode into the boxes. mbFormEmpty is true from the start
// and turns false at the very end, so a failed read or an unknown code leaves the form counted as
// empty and recordCode_ as it was.
void FNomRecord::loadAccount() {
    mbFormEmpty = true;
    std::optional<NominalAccount> a;
    if (!core::runGuarded(
            this,
            [&] {
                const core::YearContext year = core::YearContext::fromRunTime();
                // The copy is taken before the account is read. If someone changes the account
                // between the two reads, the copy is older than the form's data and not newer, so
                // the change isn't hidden from the comparison made when saving.
                copy_ = nominalAccountCopy(rt().voConData, year, rt().vnRecordCode);
                a = readNominalAccount(rt().voConData, year, rt().vnRecordCode);
            },
            {}, platform::Icon::Critical))
        return;
    if (!a)
        return;
    // The form keeps its own account: another record form may set vnRecordCode meanwhile.
    recordCode_ = a->code;
    // Finish is switched off for an account that may not be saved; the keyboard shortcut asks for
    // the button's state as well.
    cmdFinish->setEnabled(a->savable());
    mbControlAccount = a->control;
    // proposeCode may have locked the box for a new account; a loaded account's code can be typed
    // over.
    TxtCode->setReadOnly(false);
    txtName->setText(a->name);
    TxtCode->setText(a->userCode);
    txtAccountCode->setText(QString::number(a->group));
    (a->balanceSheet ? OptBalSheet : OptPl)->setChecked(true);
    (a->blocked ? OptBlYes : OptBlNo)->setChecked(true);
    txtCurrency->setText(a->currency);
    if (a->lastUpdate.isValid()) {
        lab15->setText(QStringLiteral("Last Modified :"));
        lblLDate->setText(platform::dates::toDisplay(a->lastUpdate));
    }
    if (a->uid > 0) {
        QString user;
        // The result is ignored on purpose: if the user's name can't be read, the label stays
        // without one and the rest of the account still loads.
        core::runGuarded(
            this, [&] { user = userName(rt().voConSystem, a->uid); }, {}, platform::Icon::Critical);
        labUserName->setText(QStringLiteral("User Name    :        ") + user);
    }
    txtDebit->setText(a->debitText);
    txtCredit->setText(a->creditText);
    txtAccountName->setText(a->groupName);
    mbFormEmpty = false;
}

// Takes the boxes as typed, with no conversion or check. recordCode is 0 for a new account.
NominalEntry FNomRecord::entry() const {
    NominalEntry e;
    e.editing = editing();
    e.recordCode = recordCode_;
    e.name = txtName->text();
    e.code = TxtCode->text();
    e.groupCode = txtAccountCode->text();
    e.balanceSheet = OptBalSheet->isChecked();
    e.blocked = OptBlYes->isChecked();
    e.currency = txtCurrency->text();
    e.debit = txtDebit->text();
    e.credit = txtCredit->text();
    return e;
}

// Stores the new account and then, if the nominal list is open and still the current panel, passes
// it the new code through ActivateNewRecord. The member is called by name, so its name and the two
// arguments, panel text and code as a double, must match the list's. Failure leaves by exception;
// the result is true whenever it returns.
bool FNomRecord::fnAddNewNominal() {
    const core::RunTimeState &s = rt();
    const qint64 code = addNominalAccount(s.voConData, core::YearContext::fromRunTime(), entry(),
                                          s.viUID, QDate::currentDate());
    if (s.vbNominalListOpen && panelText() == QLatin1String("Nominal"))
        if (QWidget *list = core::FormRegistry::instance().loadedForm(QStringLiteral("FList")))
            core::callMember(list, QStringLiteral("ActivateNewRecord"),
                             {panelText(), double(code)});
    return true;
}

// The update runs inside saveUnchanged, which gets the copy taken at loading. Without
// loadAccount's copy there is nothing to compare with, so this is for a loaded account only.
bool FNomRecord::fnUpdateNominal() {
    const core::RunTimeState &s = rt();
    platform::saveUnchanged(s.voConData, copy_, [&] {
        updateNominalAccount(s.voConData, core::YearContext::fromRunTime(), entry(), s.viUID,
                             QDate::currentDate());
    });
    return true;
}

void FNomRecord::cmdFinish_Click() {
    // Taken once at the start, so the rights, the store and the message all follow the same
    // choice. Changing needs right 04.02.02 and adding 04.02.01.
    const bool edit = editing();
    if (!core::CheckUserRights(edit ? QStringLiteral("04.02.02") : QStringLiteral("04.02.01")))
        return;
    try {
        if (const auto refusal = checkNominalAccount(rt().voConData, entry())) {
            Messages::inform(refusal->message,
                             refusal->title.isEmpty() ? core::programTitle() : refusal->title,
                             this);
            // The refusal names the control by its object name, so renaming a control in the
            // constructor must be matched in checkNominalAccount. An unknown name moves no focus.
            if (auto *w = findChild<QWidget *>(refusal->focus))
                w->setFocus();
            return;
        }
        if (edit) {
            fnUpdateNominal();
            Messages::inform(QStringLiteral("Updated successfully"), QStringLiteral("Morvane"),
                             this);
        } else {
            fnAddNewNominal();
            Messages::inform(QStringLiteral("Added successfully"), QStringLiteral("Morvane"), this);
        }
    } catch (const platform::UserError &e) {
        // Nothing was stored; the entry stays for another try.
        Messages::show(e.message(), core::programTitle(), platform::Buttons::Ok,
                       platform::Icon::Critical, this);
        return;
    }
    // Marks the form as filled, so that cmdCancel_Click takes its clearing branch and doesn't ask
    // about leaving. After an add this matters, since the flag was still true.
    mbFormEmpty = false;
    cmdCancel_Click();
}

// Returns the window to a new entry. Resetting recordCode_ is what makes the next Finish add and
// not update, and copy_ goes with it because it belongs to the account just left.
void FNomRecord::clearForNew() {
    core::ClearAllTextBoxes(this);
    activity->clear();
    MSChart1->setChart(core::ChartMonths{});
    for (QLabel *l : {lblLDate, lab15, labUserName})
        l->clear();
    uncheck(OptBalSheet, OptPl);
    uncheck(OptBlYes, OptBlNo);
    mbFormEmpty = true;
    cmdFinish->setEnabled(true);
    // This can run tabChanged while recordCode_ still has the old code; index 0 builds no summary
    // there, so nothing is read.
    SNominalRecord->setCurrentIndex(0);
    // Must follow ClearAllTextBoxes, or the proposed code would be lost.
    proposeCode();
    txtName->setFocus();
    mbControlAccount = false;
    recordCode_ = 0;
    copy_ = {};
    rt().vnRecordCode = 0;
    rt().vbEditRecord = false;
}

// One press does one step: it hides an open voucher frame, or else leaves the loaded account, or
// else asks about closing. A user with an account and its voucher frame on screen therefore
// presses it three times to reach the question.
void FNomRecord::cmdCancel_Click() {
    if (activity->voucherFrameVisible()) {
        activity->hideVoucherFrame();
        return;
    }
    if (!mbFormEmpty) {
        // Clearing opens a new entry, so it needs the right to add. Without it the account stays
        // on screen and just the flag changes, so the next press asks about closing.
        if (core::CheckUserRights(QStringLiteral("04.02.01")))
            clearForNew();
        else
            mbFormEmpty = true;
        return;
    }
    if (Messages::yes(QStringLiteral("Are you sure you want to Exit this Form"),
                      QStringLiteral("Morvane"), this))
        close();
}

void FNomRecord::cmdH2Grd_Click() {
    // Pixels become twips at 15 each: a button ending at pixel 32 gives 32 * 15 + 2450 = 2930 for
    // the top of the list.
    const qint64 top = qint64(cmdH2Grd->y() + cmdH2Grd->height()) * 15 + 2450;
    lookup::showSubList(this, GroupPickSql, {}, GroupPickHeading, QStringLiteral("SelectGRP"), top,
                        800);
}

void FNomRecord::BtnBack_Click() {
    if (SNominalRecord->currentIndex() > 0)
        SNominalRecord->setCurrentIndex(SNominalRecord->currentIndex() - 1);
}

void FNomRecord::BtnNext_Click() {
    // Next stops at the last tab and Back at the first; neither wraps round.
    if (SNominalRecord->currentIndex() < SNominalRecord->count() - 1)
        SNominalRecord->setCurrentIndex(SNominalRecord->currentIndex() + 1);
}

// The voucher frame is hidden on every change of tab. Index 1 and 2 get a summary when a named
// account is loaded, and index 2 also reads the chart; for the Memo tab NominalTransactionSummary
// returns at once.
void FNomRecord::tabChanged(int index) {
    activity->hideVoucherFrame();
    if (recordCode_ > 0 && index > 0 && !txtName->text().isEmpty())
        NominalTransactionSummary(double(recordCode_), index);
    if (index == 2)
        SelectChart();
}

void FNomRecord::NominalTransactionSummary(double code, int tab) {
    if (!(tab == 1 || (tab == 2 && code > 0)))
        return;
    // An empty panel is set to "Nominal" before it is read below, so the opening balance is
    // allowed in that case. Reading the panel first would give an empty text and refuse it.
    if (rt().mainWindow && panelText().isEmpty())
        rt().mainWindow->setPanelText(4, QStringLiteral("Nominal"));
    // The opening balance is read for a nominal or bank panel only.
    const QString panel = panelText();
    const bool openingAllowed =
        !rt().mainWindow || panel == QLatin1String("Nominal") || panel == QLatin1String("Bank");
    activity->buildSummary(ActivityKind::Nominal, qint64(code), openingAllowed);
}

// Reads by recordCode_, not the shared code. If the read fails, the chart drawn before stays.
void FNomRecord::SelectChart() {
    core::runGuarded(
        this,
        [&] {
            const MonthlyChart chart =
                readMonthlyChart(rt().voConData, core::YearContext::fromRunTime(),
                                 ActivityKind::Nominal, recordCode_);
            MSChart1->setChart(core::ChartMonths::of(chart.labels, chart.current, chart.previous));
        },
        {}, platform::Icon::Critical);
}

// Tells whether a typed character must be kept from the box. Keys without text, such as the
// arrows, pass, and so do control characters such as Tab (9); Backspace (8) goes on to the
// filters, where a result of 0 means refused.
bool FNomRecord::refusesKey(QLineEdit *b, const QString &text) const {
    if (text.isEmpty())
        return false;
    const int key = text.at(0).unicode();
    if (key < 32 && key != 8)
        return false;
    if (b == TxtCode)
        return core::DigitKeyFilter(key, b->text()) == 0;
    if (b == txtAccountCode)
        return core::SpecialCharKeyFilter(key, b->text()) == 0;
    if (b == txtDebit || b == txtCredit) {
        // An account opens on one side only. With 50 in Credit, each character typed in Debit is
        // refused, Backspace included, until Credit is no longer above zero.
        if (above0((b == txtDebit ? txtCredit : txtDebit)->text()))
            return true;
        return core::NumericKeyFilter(key, b->text()) == 0;
    }
    return false;
}

// Returning true keeps the key from the widget. The order matters: record shortcuts come first,
// then Enter, and the character check last, so a shortcut works even in a box that would refuse
// its character.
bool FNomRecord::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *k = static_cast<QKeyEvent *>(event);
    // The shortcut does no more than the button may.
    if (handleRecordKey(k, {[this] { cmdCancel_Click(); }, [this] { BtnNext_Click(); },
                            [this] { BtnBack_Click(); },
                            [this] {
                                if (cmdFinish->isEnabled())
                                    cmdFinish_Click();
                            }}))
        return true;
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        // Enter on the group's name opens the pick list. Tables and buttons get Enter themselves,
        // and elsewhere it moves to the next control as Tab would.
        if (watched == txtAccountName) {
            cmdH2Grd_Click();
            return true;
        }
        if (qobject_cast<QTableWidget *>(watched) || qobject_cast<QPushButton *>(watched))
            return QWidget::eventFilter(watched, event);
        focusNextChild();
        return true;
    }
    if (auto *b = qobject_cast<QLineEdit *>(watched); b && refusesKey(b, k->text()))
        return true;
    return QWidget::eventFilter(watched, event);
}

// Each time the window becomes active again, the voucher frame is hidden and the cursor goes to
// the name.
bool FNomRecord::event(QEvent *e) {
    if (e->type() == QEvent::WindowActivate) {
        activity->hideVoucherFrame();
        txtName->setFocus();
    }
    return QWidget::event(e);
}

void FNomRecord::closeEvent(QCloseEvent *e) {
    // The flag is shared, and the constructor loads an account when it finds it set; left on, the
    // next form could open on the old code.
    rt().vbEditRecord = false;
    QWidget::closeEvent(e);
}

} // namespace tarvik::accounts::masters::forms
