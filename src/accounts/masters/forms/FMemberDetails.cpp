/*
 * Edits one customer's membership on two tabs: the member's dates, fees and status on the first, a
 * grid of creditor lines on the second. A code arriving in the hidden txtPartyCode makes
 * loadCustomer read the customer, the membership and a stored copy of the record. Finish gathers
 * both tabs through entry(), checks the result and saves it against that copy, then clears the
 * form for the next member. The grid works through Gx and binding_, with hooks set in the
 * constructor, and the pickers are told by a key which field they were opened for. firstTab_ and
 * dateKey_ carry the current tab and the last date box entered from one handler to another.
 */
#include "accounts/masters/forms/FMemberDetails.h"

#include "accounts/masters/RecordChecks.h"
#include "accounts/masters/forms/FCodeMaster.h"

#include "core/forms/ClassFormSeting.h"
#include "core/forms/GridBinding.h"
#include "core/lookups/CodeLookups.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/Commands.h"
#include "core/ui/ControlTargets.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "core/ui/InputFilters.h"
#include "core/ui/RecordCycle.h"
#include "core/ui/UserRights.h"
#include "lookup/FSubList.h"
#include "platform/Dates.h"
#include "platform/Messages.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvik::accounts::masters::forms {

using core::rt;
using platform::Messages;
using namespace Qt::Literals::StringLiterals;

namespace {

// The columns stand in the order in which loadCustomer writes its cells. The closing bar opens a
// seventh column with no title, which holds the account code and is hidden by clearGrid.
const QString kHeading = u"^Sl No|Creditor Name                             |<Account Number|"
                         u"Type           |<Date                   |<Amount             |"_s;

QString programDateText() {
    return platform::dates::toDisplay(rt().vdProgramDate);
}

void say(QWidget *parent, const QString &text) {
    Messages::inform(text, core::familyTitle(), parent);
}

} // namespace

FMemberDetails::FMemberDetails(QWidget *parent)
    : ReferenceDialog(u"FMemberDetails"_s, u"MemberDetails"_s, parent) {
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(u"SSTab1"_s);
    auto *details = new QWidget;
    auto *creditors = new QWidget;
    SSTab1->addTab(details, u"Member Details"_s);
    SSTab1->addTab(creditors, u"Creditors"_s);

    txtCustomerName = textBox("txtCustomerName", 100);
    cmdCustomerName = button("cmdCustomerName", u"..."_s);
    txtCustUCode = textBox("txtCustUCode", 20);
    txtRefNo = textBox("txtRefNo", 20);
    txtAddress1 = textBox("txtAddress1", 100);
    txtJoiningDate = textBox("txtJoiningDate", 11);
    txtSetupDate = textBox("txtSetupDate", 11);
    txtCancelDate = textBox("txtCancelDate", 11);
    txtRefundDate = textBox("txtRefundDate", 11);
    txtSetupFee = amountBox(this, u"txtSetupFee"_s);
    txtRefundAmount = amountBox(this, u"txtRefundAmount"_s);
    txtDue = amountBox(this, u"txtDue"_s);
    cmbStatus = new QComboBox(this);
    cmbStatus->setObjectName(u"cmbStatus"_s);
    cmbStatus->addItems({u"ACTIVE"_s, u"INACTIVE"_s, u"CANCEL"_s});
    Label13 = new QFrame(this);
    Label13->setObjectName(u"Label13"_s);
    Label13->setFixedSize(16, 16);
    // Without this the frame would not paint its palette's window colour, and the status colour
    // set by statusChanged would not show.
    Label13->setAutoFillBackground(true);
    cmbRefund = new QComboBox(this);
    cmbRefund->setObjectName(u"cmbRefund"_s);
    cmbRefund->addItems({u"YES"_s, u"NO"_s});
    cmdDate = button("cmdDate", u"..."_s);

    grdCreditor = new QTableView(creditors);
    grdCreditor->setObjectName(u"grdCreditor"_s);
    grdCreditor->setMinimumSize(640, 220);
    // The three cell editors are children of the viewport, so their positions are in the same
    // coordinates as the cells they cover.
    txtGrid = new QLineEdit(grdCreditor->viewport());
    txtGrid->setObjectName(u"txtGrid"_s);
    cmdGrid = new QPushButton(u"..."_s, grdCreditor->viewport());
    cmdGrid->setObjectName(u"cmdGrid"_s);
    // Push buttons in a dialog are auto-default, so Enter could otherwise press this one while a
    // cell is being edited.
    cmdGrid->setAutoDefault(false);
    cmbType = new QComboBox(grdCreditor->viewport());
    cmbType->setObjectName(u"cmbType"_s);
    cmbType->addItems({u"OD"_s, u"CARD"_s});

    // These four boxes are never shown. They carry codes between loading and saving, and a change
    // in txtPartyCode is what starts loadCustomer.
    txtPartyCode = textBox("txtPartyCode");
    txtNaccode = textBox("txtNaccode");
    txtAcgrpcode = textBox("txtAcgrpcode");
    txtVoucherNo = textBox("txtVoucherNo");
    for (QLineEdit *hidden : {txtPartyCode, txtNaccode, txtAcgrpcode, txtVoucherNo})
        hidden->hide();
    BtnNext = button("BtnNext", u"&Next"_s);
    BtnBack = button("BtnBack", u"&Back"_s);
    cmdFinish = button("cmdFinish", u"&Finish"_s);
    cmdCancel = button("cmdCancel", u"&Cancel"_s);

    auto *f = new QGridLayout(details);
    int line = 0;
    // The row counter is captured by reference and moves on with each call, so the order of the
    // calls is the order on screen: Customer Name lands in row 0 and Due Amount, the thirteenth,
    // in row 12. An extra widget goes to the right of the field.
    const auto put = [&](const QString &label, QWidget *w, QWidget *extra = nullptr) {
        f->addWidget(new QLabel(label, details), line, 0);
        f->addWidget(w, line, 1);
        if (extra)
            f->addWidget(extra, line, 2);
        ++line;
    };
    put(u"Customer Name"_s, txtCustomerName, cmdCustomerName);
    put(u"Customer Code"_s, txtCustUCode);
    put(u"Ref No"_s, txtRefNo);
    put(u"Address"_s, txtAddress1);
    put(u"Joining Date"_s, txtJoiningDate, cmdDate);
    put(u"SetUp Date"_s, txtSetupDate);
    put(u"Setup Fee"_s, txtSetupFee);
    put(u"Status"_s, cmbStatus, Label13);
    put(u"Cancelled Date"_s, txtCancelDate);
    put(u"Refund Y/N"_s, cmbRefund);
    put(u"Refund Date"_s, txtRefundDate);
    put(u"Refund Amount"_s, txtRefundAmount);
    put(u"Due Amount"_s, txtDue);
    (new QVBoxLayout(creditors))->addWidget(grdCreditor);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1, 1);
    for (QLineEdit *hidden : {txtPartyCode, txtNaccode, txtAcgrpcode, txtVoucherNo})
        layout->addWidget(hidden);
    layout->addLayout(buttonRow({BtnBack, BtnNext, cmdFinish, cmdCancel}));

    binding_ = new core::forms::GridBinding(Gx, this);
    binding_->SetAllObjects(grdCreditor, txtGrid, nullptr, cmbType, nullptr);
    binding_->SetPickerButton(cmdGrid);
    // One entry per column from the line number on. The line number has an empty entry and is also
    // left out of the move list below, since it is filled in by BeforeStart and not typed.
    Gx.SetObjToArray({QString(), u"T"_s, u"T"_s, u"L"_s, u"T"_s, u"T"_s});
    Gx.SetMoveCols({BankCol, NumberCol, TypeCol, DateCol, AmountCol, -1});
    Gx.ArrowRule = core::STDGRID::Arrows::Adjacent;
    Gx.TheIDRow = NaccodeCol;
    Gx.TheFormatString = kHeading + u"|"_s;
    Gx.TheResizes = {8, 30, 18, 12, 16, 16, 0};
    core::GridColumn &bank = Gx.column(BankCol);
    bank.picker = core::GridPicker::Lookup;
    bank.focusPickerWhenEmpty = true;
    Gx.column(TypeCol).items = {u"OD"_s, u"CARD"_s};
    core::GridColumn &date = Gx.column(DateCol);
    date.picker = core::GridPicker::Calendar;
    date.focusPickerWhenEmpty = true;
    core::GridColumn &amount = Gx.column(AmountCol);
    amount.picker = core::GridPicker::Calculator;
    amount.keyFilter = core::GridKeyFilter::Numeric;
    Gx.BeforeStart = [this](core::GridEditor, int row, int col, bool &) {
        if (row < 1)
            return;
        firstTab_ = false;
        // A line with a bank takes the next line number when its account number is entered.
        if (col == NumberCol && wholeNumberOf(Gx.Grd(row, NaccodeCol)) != 0 &&
            wholeNumberOf(Gx.Grd(row, SlNoCol)) == 0)
            Gx.setGrd(row, SlNoCol, QString::number(largestLine() + 1));
    };
    // Lookup and calculator requests are sent to cmdGrid_Click and marked as handled. A calendar
    // request is left unhandled and goes back to the grid.
    Gx.WhenPick = [this](core::GridPicker picker, int, int, bool &handled) {
        if (picker == core::GridPicker::Lookup || picker == core::GridPicker::Calculator) {
            handled = true;
            cmdGrid_Click();
        }
    };

    connect(cmdCustomerName, &QPushButton::clicked, this, &FMemberDetails::cmdCustomerName_Click);
    connect(cmdDate, &QPushButton::clicked, this, &FMemberDetails::cmdDate_Click);
    connect(cmdFinish, &QPushButton::clicked, this, &FMemberDetails::cmdFinish_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &FMemberDetails::cmdCancel_Click);
    connect(BtnNext, &QPushButton::clicked, this, &FMemberDetails::BtnNext_Click);
    connect(BtnBack, &QPushButton::clicked, this, &FMemberDetails::BtnBack_Click);
    // textChanged also fires when code sets the box, which a hidden box depends on. It doesn't
    // fire when the same text is set again, so repeating a code doesn't reload the customer.
    connect(txtPartyCode, &QLineEdit::textChanged, this, &FMemberDetails::loadCustomer);
    // textEdited fires only for the user's typing, so filling or clearing this box in code starts
    // no lookup.
    connect(txtCustUCode, &QLineEdit::textEdited, this, &FMemberDetails::lookupTypedCode);
    connect(cmbStatus, &QComboBox::currentIndexChanged, this, &FMemberDetails::statusChanged);
    connect(cmbRefund, &QComboBox::currentIndexChanged, this, &FMemberDetails::refundChanged);
    // Fires for tab changes made in code as well as by the user. Opening the creditor tab starts
    // editing at the bank cell of the first line, provided there is a row below the heading.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int tab) {
        firstTab_ = tab == 0;
        if (tab == 1 && Gx.Rows() > 1)
            Gx.StartEdit(1, BankCol);
    });
    addShortcut(QKeySequence(u"Alt+N"_s), [this] { BtnNext_Click(); });
    addShortcut(QKeySequence(u"Alt+B"_s), [this] { BtnBack_Click(); });
    addShortcut(QKeySequence(u"Alt+F"_s), [this] { cmdFinish_Click(); });
    addShortcut(QKeySequence(u"Alt+C"_s), [this] { cmdCancel_Click(); });
    // eventFilter sees only the boxes registered here, so a new date box must be added here, in
    // setDates and in the table in eventFilter.
    for (QLineEdit *box : {txtJoiningDate, txtSetupDate, txtCancelDate, txtRefundDate})
        box->installEventFilter(this);

    // As loaded: the program date in the date boxes, active, no refund.
    setDates(programDateText());
    // A combo box already stands at index 0 once its items are added, so this call emits no
    // signal. That is why statusChanged is called directly below, to set the colour and the cancel
    // date box.
    cmbStatus->setCurrentIndex(0);
    cmbRefund->setCurrentIndex(1);
    statusChanged();
    refundChanged();
    clearGrid();
}

FMemberDetails::~FMemberDetails() = default;

void FMemberDetails::setDates(const QString &text) {
    for (QLineEdit *box : {txtJoiningDate, txtSetupDate, txtCancelDate, txtRefundDate})
        box->setText(text);
}

// Leaves two rows, the heading and one blank line to type in. The editors are hidden first so that
// none stays open over a cell being emptied. The code column is hidden last, after headings and
// widths are set again; its cells still hold values that entry() reads.
void FMemberDetails::clearGrid() {
    Gx.HideAll();
    Gx.cells().clearTexts();
    Gx.cells().setRows(2);
    Gx.DoFString();
    Gx.DoResize();
    grdCreditor->setColumnHidden(NaccodeCol, true);
}

// Clearing the text boxes comes first because it would also wipe the default dates set further
// down.
void FMemberDetails::ClearControl() {
    core::ClearAllTextBoxes(this);
    // Drops the copy of the last record, so that the next save isn't compared with another
    // customer's.
    copy_ = {};
    SSTab1->setCurrentIndex(0);
    // Set by hand because currentChanged stays silent when the first tab is already showing.
    firstTab_ = true;
    setDates(programDateText());
    cmbRefund->setCurrentIndex(1);
    cmbStatus->setCurrentIndex(0);
    statusChanged();
    refundChanged();
    clearGrid();
}

// Fills the form for the code in txtPartyCode; code 0 means no customer is chosen and nothing is
// touched. Customer and membership are separate reads, so a customer without a membership still
// gets name, address and codes filled in.
void FMemberDetails::loadCustomer() {
    const qint64 code = wholeNumberOf(txtPartyCode->text());
    if (code == 0)
        return;
    std::optional<MemberCustomer> customer;
    std::optional<Membership> member;
    platform::StoredCopy copy;
    // The reads go into locals and reach the form only when all three succeed, so a failure leaves
    // the screen and copy_ as they were. The copy is taken before the values are read, so it can't
    // be newer than what is shown.
    if (!core::runGuarded(this, [&] {
            copy = membershipCopy(rt().voConData, code);
            customer = readMemberCustomer(rt().voConData, code, rt().vbExtCustomer);
            member = readMembership(rt().voConData, code);
        }))
        return;
    copy_ = std::move(copy);
    if (customer) {
        txtRefNo->setText(customer->userCode);
        txtCustomerName->setText(customer->name);
        txtNaccode->setText(QString::number(customer->naccode));
        txtAddress1->setText(customer->address1);
        txtAcgrpcode->setText(QString::number(customer->acgrpcode));
    }
    existing_ = member.has_value();
    if (!member)
        return;
    txtJoiningDate->setText(member->joiningDate);
    txtSetupDate->setText(member->setupDate);
    txtSetupFee->setText(member->setupFee);
    // A new index here also fires statusChanged, and cmbRefund likewise fires refundChanged, so
    // the enabled boxes follow the loaded record.
    cmbStatus->setCurrentText(member->status);
    txtCancelDate->setText(member->cancelDate);
    cmbRefund->setCurrentText(member->refund);
    txtRefundDate->setText(member->refundDate);
    txtRefundAmount->setText(member->refundAmount);
    txtDue->setText(member->due);
    txtVoucherNo->setText(QString::number(member->voucherNo));
    Gx.HideAll();
    Gx.cells().clearTexts();
    // Room for the heading, the stored lines and one blank line for a new creditor: three lines
    // give five rows, with row 4 blank.
    Gx.cells().setRows(int(member->lines.size()) + 2);
    int r = 1;
    for (const CreditorLine &l : member->lines) {
        // Written by position, 0 to 6, while entry() reads by column constant. A change to the
        // column order must be made in both, and in the heading.
        const QString cells[] = {
            l.slno, l.bank, l.number, l.type, l.date, l.amount, QString::number(l.naccode)};
        for (int c = 0; c < 7; ++c)
            Gx.setGrd(r, c, cells[c]);
        ++r;
    }
    // Called once all the rows are in place, because the cells were filled directly and not
    // through the editors.
    binding_->gridChanged();
}

// Runs on each edit of the customer code. The name box is passed as the target for the result, and
// the code returned is kept in its Tag property. If the lookup fails, Tag keeps its former value.
void FMemberDetails::lookupTypedCode() {
    core::runGuarded(this, [&] {
        const QString code = core::LookupParty(rt().voConData, rt().vbExtCustomer, u"PRTYUSRCODE"_s,
                                               txtCustUCode->text(), {},
                                               core::controlTarget(txtCustomerName), u"C"_s);
        txtCustomerName->setProperty("Tag", code);
    });
}

// The cancel date can be typed only for CANCEL. Disabling the box doesn't empty it and entry()
// still reads it, so a date there doesn't by itself mean the member has cancelled. The colour
// frame turns blue for INACTIVE, red for CANCEL and black otherwise.
void FMemberDetails::statusChanged() {
    const QString s = cmbStatus->currentText();
    txtCancelDate->setEnabled(s == u"CANCEL"_s);
    QPalette p = Label13->palette();
    p.setColor(QPalette::Window, s == u"INACTIVE"_s ? Qt::blue
                                 : s == u"CANCEL"_s ? Qt::red
                                                    : Qt::black);
    Label13->setPalette(p);
}

// As with the cancel date, NO only locks the two boxes; their contents stay and are still passed
// on by entry().
void FMemberDetails::refundChanged() {
    const bool yes = cmbRefund->currentText() == u"YES"_s;
    txtRefundDate->setEnabled(yes);
    txtRefundAmount->setEnabled(yes);
}

int FMemberDetails::largestLine() const {
    qint64 largest = 0;
    for (int r = 1; r < Gx.Rows(); ++r)
        largest = std::max(largest, wholeNumberOf(Gx.Grd(r, SlNoCol)));
    return int(largest);
}

// Entering a date box stores its key in dateKey_; leaving it checks the text, with blank allowed.
// The key outlives the focus, so after txtSetupDate is entered and cmdDate is clicked, the
// calendar still gets "Setup". Events go on to the base class in either case.
bool FMemberDetails::eventFilter(QObject *watched, QEvent *event) {
    auto *box = qobject_cast<QLineEdit *>(watched);
    static const std::pair<const char *, const char *> keys[] = {{"txtJoiningDate", "Join"},
                                                                 {"txtSetupDate", "Setup"},
                                                                 {"txtCancelDate", "Cancel"},
                                                                 {"txtRefundDate", "Refund"}};
    if (box && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        for (const auto &[name, key] : keys) {
            if (box->objectName() != QLatin1String(name))
                continue;
            if (event->type() == QEvent::FocusIn) {
                dateKey_ = QString::fromLatin1(key);
            } else if (!box->text().trimmed().isEmpty() &&
                       !platform::dates::parseDisplay(box->text().trimmed()).isValid()) {
                say(this, u"Invalid Date "_s);
                box->setFocus();
            }
        }
    }
    return ReferenceDialog::eventFilter(watched, event);
}

// firstTab_ is kept by the tab handler, by ClearControl and by BeforeStart, so Enter changes its
// meaning as soon as a grid cell opens.
bool FMemberDetails::enterPressed(QWidget *) {
    // On the creditor tab Enter belongs to the grid.
    return !firstTab_;
}

// The pickers overwrite panel 4 with "Customer" or "Bank", so the member kind is written back both
// on show and on hide.
void FMemberDetails::showEvent(QShowEvent *event) {
    ReferenceDialog::showEvent(event);
    if (rt().mainWindow)
        rt().mainWindow->setPanelText(4, rt().vsMemberKind);
}

void FMemberDetails::hideEvent(QHideEvent *event) {
    if (rt().mainWindow)
        rt().mainWindow->setPanelText(4, rt().vsMemberKind);
    ReferenceDialog::hideEvent(event);
}

void FMemberDetails::cmdCustomerName_Click() {
    if (rt().mainWindow)
        rt().mainWindow->setPanelText(4, u"Customer"_s);
    // The same query runs on either of two sources, chosen by vbExtCustomer; arg() replaces every
    // %1 in the text. Both sources must therefore offer the same column names.
    const QString parties = rt().vbExtCustomer ? u"CQEL0002"_s : u"QEL0002"_s;
    const QString sql = u"SELECT %1.PRTYNAME, %1.PRTYUSRCODE,%1.NACCODE, %1.PRTYCODE,%1.PRTYADD1 "
                        u"FROM %1 WHERE %1.PRTYCUSTORSUPP=0 ;"_s.arg(parties);
    const QString heading =
        u"<Party Name"_s + QString(70, u' ') + u"   |<Party Code                   |"_s;
    // Places the list below the button: with y 40 and height 25, 65 * 15 + 3000 gives 3975.
    const qint64 top = qint64(cmdCustomerName->y() + cmdCustomerName->height()) * 15 + 3000;
    lookup::showSubList(this, lookup::LookupQuery(sql), {}, heading, u"CustomerName"_s, top, 800);
}

// Opens the calendar for the date box entered last. The calendar goes above the button for the
// cancel date and below it for the others: with the button at y 100 the base is 1500, giving 80
// for "Cancel" and 2960 otherwise.
void FMemberDetails::cmdDate_Click() {
    const qint64 base = qint64(cmdDate->y()) * 15;
    const qint64 top = dateKey_ == u"Cancel"_s ? base - 1420 : base + 1460;
    const qint64 left = qint64(x() + cmdDate->x()) * 15 - 2350;
    core::forms::ClassFormSeting::shared().SetMonthView(top, left, this, dateKey_);
}

// Opens the picker that suits the current column; columns other than bank, date and amount do
// nothing. With the form at y 100 and the button at y 60, top is 160 * 15 + 1100 = 3500, and the
// bank list opens at 4400.
void FMemberDetails::cmdGrid_Click() {
    const int col = Gx.Col();
    const qint64 top = qint64(y() + cmdGrid->y()) * 15 + 1100;
    const qint64 left = qint64(x() + cmdGrid->x()) * 15;
    if (col == BankCol) {
        if (rt().mainWindow)
            rt().mainWindow->setPanelText(4, u"Bank"_s);
        const QString heading =
            u"<Bank Name"_s + QString(70, u' ') + u"   |<Bank Code                   |"_s;
        // The inner join offers only accounts that have a matching row in QEL0020.
        lookup::showSubList(
            this,
            lookup::LookupQuery(u"SELECT QEL0011.NANAME,QEL0011.NACCUSRCODE,QEL0011.NACCODE,"
                                u"QEL0020.BNKACCNO FROM QEL0011 INNER JOIN QEL0020 ON "
                                u"QEL0011.NACCODE = QEL0020.NACCODE"_s),
            {}, heading, u"CreditName"_s, top + 900, qint64(x()) * 15 - 800);
    } else if (col == DateCol) {
        core::forms::ClassFormSeting::shared().SetMonthView(top, left - 2350, this, u"txtGrid"_s);
    } else if (col == AmountCol) {
        rt().vsPopupControl = u"Amount"_s;
        core::forms::ClassFormSeting::shared().SetCalculator(top, left - 700, this, u"Amount"_s);
    }
}

void FMemberDetails::grdCreditor_LeaveCell() {
    binding_->LeaveCell();
}

void FMemberDetails::grdCreditor_EnterCell() {
    binding_->EnterCell();
}

// Builds the record from both tabs. It isn't const because closing the open cell changes the grid.
Membership FMemberDetails::entry() {
    binding_->LeaveCell(); // the cell being edited counts
    Membership m;
    m.prtycode = wholeNumberOf(txtPartyCode->text());
    m.joiningDate = txtJoiningDate->text();
    m.setupDate = txtSetupDate->text();
    m.setupFee = txtSetupFee->text();
    m.status = cmbStatus->currentText();
    m.cancelDate = txtCancelDate->text();
    m.refund = cmbRefund->currentText();
    m.refundDate = txtRefundDate->text();
    m.refundAmount = txtRefundAmount->text();
    m.due = txtDue->text();
    m.voucherNo = wholeNumberOf(txtVoucherNo->text());
    // Rows below the heading are taken as they stand, the blank last one included, so five grid
    // rows give four lines. The check and the save must cope with empty lines.
    for (int r = 1; r < Gx.Rows(); ++r)
        m.lines.push_back({Gx.Grd(r, SlNoCol), Gx.Grd(r, BankCol), Gx.Grd(r, NumberCol),
                           Gx.Grd(r, TypeCol), Gx.Grd(r, DateCol), Gx.Grd(r, AmountCol),
                           wholeNumberOf(Gx.Grd(r, NaccodeCol))});
    return m;
}

// Rights come first, then the check, then the save. Any of them can stop the process, and the form
// is cleared only after a successful save, so what was typed is kept. The same record and year go
// to both check and save, so what is stored is what was checked.
void FMemberDetails::cmdFinish_Click() {
    if (!core::CheckUserRights(u"02.08"_s))
        return;
    const Membership m = entry();
    const auto year = core::YearContext::fromRunTime();
    if (const auto refusal = checkMembership(m, year)) {
        const bool creditorBox = refusal->focus == u"grdCreditor"_s;
        // The tab is switched before the refusal is shown, because a widget on a hidden page can't
        // take the focus.
        SSTab1->setCurrentIndex(creditorBox ? 1 : 0);
        core::showRefusal(this, {refusal->message, refusal->focus}, core::familyTitle());
        return;
    }
    if (!core::runGuarded(this, [&] {
            // The copy taken by loadCustomer goes along with the save, which is passed as a
            // callback and run by saveUnchanged.
            platform::saveUnchanged(rt().voConData, copy_,
                                    [&] { saveMembership(rt().voConData, year, m); });
        }))
        return;
    ClearControl();
}

void FMemberDetails::cmdCancel_Click() {
    closeForm();
}

// Changing the tab runs the currentChanged handler, which starts editing the first line. On the
// creditor tab already, nothing fires and the cell being edited is left alone.
void FMemberDetails::BtnNext_Click() {
    SSTab1->setCurrentIndex(1);
}

void FMemberDetails::BtnBack_Click() {
    SSTab1->setCurrentIndex(0);
}

} // namespace tarvik::accounts::masters::forms
