/*
 * Runs the BSP reconcile window, where ticket lines of a period are listed, marked and stored as a
 * bill. Lines reach the grid either from a period query or from a stored bill looked up by number;
 * showLines serves both. For storing, gathered turns the header and both grids back into a
 * BspBillInput, which BspBill holds, saves or deletes. The mBillLoaded flag and billStamp_ link
 * the window to a bill, so each path that changes what is shown must keep them in step. Database
 * calls go through runGuarded, and a false result ends the handler.
 */
#include "travel/supplier/forms/FBSPReconcile.h"

#include "core/forms/ClassFormSeting.h"
#include "core/forms/GridBinding.h"
#include "core/session/DataChecks.h"
#include "core/session/RunTimeState.h"
#include "core/session/YearContext.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "core/ui/UserRights.h"
#include "lookup/FInvSubList.h"
#include "platform/Dates.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace tarvik::travel::supplier::forms {

using core::rt;
using platform::Messages;
using platform::Money;

namespace {

// Used both for the form itself and for its registry entry, so the two names cannot drift apart.
const QString BspFormName = QStringLiteral("FBSPReconcile");

} // namespace

// Fills the header that the base form has set up, connects the buttons and ends with load. The
// order matters because the handlers and load use the boxes created here.
FBSPReconcile::FBSPReconcile(QWidget *parent)
    : ReconcileForm(BspFormName, QStringLiteral("BSP Reconcile"), bspLayout(), parent) {
    // The cast is unchecked, so the header's layout must remain a QGridLayout.
    auto *grid = static_cast<QGridLayout *>(header()->layout());
    TxtINVNO = headerBox("TxtINVNO");
    btnINVNO = headerPick("btnINVNO");
    txtIDATE = headerBox("txtIDATE");
    BtnHIDATE = headerPick("BtnHIDATE");
    txtIATANO = headerBox("txtIATANO");
    txtDateFrom = headerBox("txtDateFrom");
    BtnHDateF = headerPick("BtnHDateF");
    txtDateTo = headerBox("txtDateTo");
    BtnHDateT = headerPick("BtnHDateT");
    // Row 0 goes through the helper; the period row is placed by hand because its caption takes a
    // column of its own before the two dates.
    addHeaderRow(0, {{"Invoice No", TxtINVNO, btnINVNO},
                     {"Inv. Date", txtIDATE, BtnHIDATE},
                     {"IATA No", txtIATANO, nullptr}});
    grid->addWidget(new QLabel(QStringLiteral("Period"), header()), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Ticket From"), header()), 1, 1);
    grid->addWidget(txtDateFrom, 1, 2);
    grid->addWidget(BtnHDateF, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("To"), header()), 1, 4);
    grid->addWidget(txtDateTo, 1, 5);
    grid->addWidget(BtnHDateT, 1, 6);

    BtnSave = addButton("BtnSave", "&Save", [this] { BtnSave_Click(); });
    BtnHold = addButton("BtnHold", "&Hold", [this] { BtnHold_Click(); });
    BtnDelete = addButton("BtnDelete", "&Delete", [this] { BtnDelete_Click(); });
    BtnCancel = addButton("BtnCancel", "&Cancel", [this] { BtnCancel_Click(); });
    connect(btnINVNO, &QPushButton::clicked, this, [this] { btnINVNO_Click(); });
    // Picking the bill date moves only the focus, whereas picking either period date below also
    // lists the period's tickets again.
    connect(BtnHIDATE, &QPushButton::clicked, this, [this] {
        pickDate(txtIDATE);
        txtIATANO->setFocus();
    });
    connect(BtnHDateF, &QPushButton::clicked, this, [this] {
        pickDate(txtDateFrom);
        periodSelection();
        txtDateTo->setFocus();
    });
    connect(BtnHDateT, &QPushButton::clicked, this, [this] {
        pickDate(txtDateTo);
        periodSelection();
        TxtREPBAL->setFocus();
    });
    // As event filter, the form sees these boxes' events before the boxes do.
    for (QLineEdit *b : {TxtINVNO, txtIDATE, txtIATANO, txtDateFrom, txtDateTo})
        b->installEventFilter(this);
    // Comes last because it writes to boxes and buttons that must already exist.
    load();
}

// The load steps: dates at the program date, sums at zero, no bill number or status.
void FBSPReconcile::load() {
    // One formatted text fills all three dates, so a fresh window covers a period of a single day.
    const QString date = platform::dates::toDisplay(rt().workingDate());
    txtDateFrom->setText(date);
    txtDateTo->setText(date);
    txtIDATE->setText(date);
    TxtREPBAL->setText(QStringLiteral("0.00"));
    TxtASSIGNED->setText(QStringLiteral("0.00"));
    TxtDIFFERENCE->setText(QStringLiteral("0.00"));
    TxtINVNO->clear();
    setStatus({});
    w_.mEnterAsTab = 1;
    SSTab1->setCurrentIndex(0);
    // The tags hold the text "False", not a bool, so code that reads them must compare text.
    txtSearchTicket->setProperty("Tag", QStringLiteral("False"));
    cmdSearchNext->setProperty("Tag", QStringLiteral("False"));
    // Indexes start at 0, so this selects the fourth entry.
    cmbSearch->setCurrentIndex(3);
}

// Returns true for the boxes whose Enter is dealt with here and false for the others, which leaves
// those to the caller.
bool FBSPReconcile::headerEnter(QWidget *box) {
    if (box == txtDateFrom || box == txtDateTo) {
        periodSelection();
        return true;
    }
    if (box == TxtINVNO) {
        // 13 is the one key code that the handler acts on.
        txtInvNo_KeyDown(13, 0);
        return true;
    }
    return false;
}

// Lines listed by period belong to no loaded bill, so the flag and the stamp are dropped. Without
// this, BtnDelete_Click would still pass its loaded check. The reset also runs when the listing
// stopped early at a bad date.
void FBSPReconcile::periodSelection() {
    SelectCardReconciliation();
    w_.GrdCard.GoRow(1);
    w_.mBillLoaded = false;
    billStamp_.reset();
}

void FBSPReconcile::SelectCardReconciliation() {
    // Each date test shows its own message.
    for (QLineEdit *b : {txtDateFrom, txtDateTo})
        if (!core::IsValidDate(b->text())) {
            // Leaves before the grid is cleared, so a mistyped date does not cost the user the
            // lines on show.
            b->setFocus();
            return;
        }
    // Cleared ahead of the query, so the earlier lines are not kept when the query fails.
    ClearGrid();
    BspListing listing;
    if (!core::runGuarded(this, [&] {
            // The supplier:: qualifier is needed: inside the class the bare name finds this
            // member, which takes no arguments.
            listing = supplier::SelectCardReconciliation(
                rt().voConData, platform::dates::parseDisplay(txtDateFrom->text()),
                platform::dates::parseDisplay(txtDateTo->text()));
        }))
        return;
    showLines(listing.lines, false);
    // Without an IATA number in the listing, the box keeps its present text.
    if (listing.iata)
        txtIATANO->setText(*listing.iata);
    chkGrid->setChecked(false);
    TxtREPBAL->setText(QStringLiteral("0.00"));
    TxtASSIGNED->setText(QStringLiteral("0.00"));
    TxtDIFFERENCE->setText(QStringLiteral("0.00"));
    setStatus({});
    // Runs after the boxes are set to zero; in the other order the zeros would overwrite its
    // results.
    fnCalculateSumOther();
}

// Writes listed and stored lines into the same columns. Only stored lines show their mark, and
// their amounts use toPlainText, while listed lines start unmarked with amounts from toString(2).
void FBSPReconcile::showLines(const std::vector<BspLine> &lines, bool stored) {
    core::STDGRID &g = w_.GrdCard;
    // The rows must exist before the loop writes to them.
    w_.growCardRows(int(lines.size()));
    const auto amount = [stored](const Money &m) {
        return stored ? m.toPlainText() : m.toString(2);
    };
    for (int i = 0; i < int(lines.size()); ++i) {
        const BspLine &l = lines[size_t(i)];
        // Ticket rows start at 1, so lines[0] goes to row 1 and lines[4] to row 5.
        const int r = i + 1;
        g.setGrd(r, CardCol::Mark, stored ? l.mark : QString());
        g.setGrd(r, CardCol::Folder, l.folder);
        g.setGrd(r, CardCol::Date,
                 l.date.isValid() ? platform::dates::toDisplay(l.date) : QString());
        g.setGrd(r, CardCol::Ticket, l.ticket);
        g.setGrd(r, CardCol::Fare, amount(l.fare));
        g.setGrd(r, CardCol::Taxes, amount(l.tax));
        g.setGrd(r, CardCol::Comm, amount(l.comm));
        g.setGrd(r, CardCol::CC, l.cc);
        g.setGrd(r, CardCol::PO, amount(l.po));
        g.setGrd(r, CardCol::Payable, amount(l.payable));
        g.setGrd(r, CardCol::Type, l.type);
        g.setGrd(r, CardCol::Passenger, l.passenger);
        // Party 0 is shown as blank, and gathered reads a blank back as 0, so the value survives
        // the round trip.
        g.setGrd(r, CardCol::Party, l.party ? QString::number(l.party) : QString());
        g.setGrd(r, CardCol::Branch, l.branch);
        g.setGrd(r, CardCol::ProfitCentre, l.profitCentre);
    }
}

// Looks up the typed bill number. A stored bill replaces the header, the ticket lines and the
// extra lines; an unknown number clears only the status and the stamp. An unusable number or a
// failed read returns before anything changes.
void FBSPReconcile::txtInvNo_KeyDown(int KeyCode, int) {
    if (KeyCode != 13)
        return;
    const auto number = billNumber(TxtINVNO->text());
    if (!number)
        return;
    std::optional<StoredBspBill> bill;
    if (!core::runGuarded(this, [&] { bill = loadBspBill(rt().voConData, *number); }))
        return;
    // The stamp read with the bill goes back to BspBill through gathered. It is empty when no bill
    // was found, so an earlier bill's stamp cannot stay behind.
    billStamp_ = bill ? std::optional<qint64>(bill->stamp) : std::nullopt;
    if (!bill) {
        setStatus({}); // a new bill under this number: the window keeps what it shows
    } else {
        txtIDATE->setText(platform::dates::toDisplay(bill->billDate));
        txtIATANO->setText(bill->iata);
        txtDateFrom->setText(platform::dates::toDisplay(bill->dateFrom));
        txtDateTo->setText(platform::dates::toDisplay(bill->dateTo));
        TxtREPBAL->setText(bill->reportBalance.toString(2));
        // The bill's own reconciled test comes before its stored letter, so such a bill shows "R"
        // whatever selc holds.
        setStatus(bill->reconciled() ? QStringLiteral("R") : bill->selc);
        // showLines writes only as many rows as it is given. Without clearing, a bill of 3 lines
        // shown after one of 10 would leave rows 4 to 10 standing.
        ClearGrid();
        showLines(bill->lines, true);
        core::STDGRID &o = w_.GrdCardOther;
        w_.growOtherRows(int(bill->extras.size()));
        for (int i = 0; i < int(bill->extras.size()); ++i) {
            const BspExtraLine &e = bill->extras[size_t(i)];
            const int r = i + 1;
            o.setGrd(r, OtherCol::Code, e.userCode);
            o.setGrd(r, OtherCol::Name, e.name);
            o.setGrd(r, OtherCol::Narration, e.narration);
            o.setGrd(r, OtherCol::Debit, e.debit.toString(2));
            o.setGrd(r, OtherCol::Credit, e.credit.toString(2));
            o.setGrd(r, OtherCol::Group, QString::number(e.group));
            o.setGrd(r, OtherCol::Account, QString::number(e.naccode));
        }
    }
    fnCalculateSumOther();
    w_.GrdCard.GoRow(1);
    // Set for a new number as well; the empty billStamp_ is what tells it from a stored bill.
    w_.mBillLoaded = true;
    markClicked(1);
}

// Builds the input for Hold, Save and Delete from what the window shows, so the grid texts are the
// source and not the lines loaded earlier.
BspBillInput FBSPReconcile::gathered() {
    // Open cell editors are left first, so that an entry still being typed can reach its grid
    // before the cells are read.
    if (w_.GrdCard.editor().visible)
        cardBinding_->LeaveCell();
    if (w_.GrdCardOther.editor().visible)
        otherBinding_->LeaveCell();
    // Must come after the editors are left and before the assigned and difference boxes are read
    // below.
    fnCalculateSumOther();
    BspBillInput in;
    in.billNo = TxtINVNO->text();
    in.billLoaded = w_.mBillLoaded;
    in.statusTag = w_.statusTag;
    in.stamp = billStamp_;
    in.billDate = txtIDATE->text();
    in.iata = txtIATANO->text();
    in.dateFrom = txtDateFrom->text();
    in.dateTo = txtDateTo->text();
    in.reportBalance = ReconcileWindow::amount(TxtREPBAL->text());
    in.assigned = ReconcileWindow::amount(TxtASSIGNED->text());
    in.difference = ReconcileWindow::amount(TxtDIFFERENCE->text());
    const core::STDGRID &g = w_.GrdCard;
    for (int r = 1; r < g.Rows(); ++r) {
        BspLine l;
        l.mark = g.Grd(r, CardCol::Mark);
        l.folder = g.Grd(r, CardCol::Folder);
        l.date = platform::dates::parseDisplay(g.Grd(r, CardCol::Date));
        l.ticket = g.Grd(r, CardCol::Ticket);
        l.fare = ReconcileWindow::amount(g.Grd(r, CardCol::Fare));
        l.tax = ReconcileWindow::amount(g.Grd(r, CardCol::Taxes));
        l.comm = ReconcileWindow::amount(g.Grd(r, CardCol::Comm));
        l.cc = g.Grd(r, CardCol::CC);
        l.po = ReconcileWindow::amount(g.Grd(r, CardCol::PO));
        l.payable = ReconcileWindow::amount(g.Grd(r, CardCol::Payable));
        l.type = g.Grd(r, CardCol::Type);
        l.passenger = g.Grd(r, CardCol::Passenger);
        l.party = g.Grd(r, CardCol::Party).toLongLong();
        l.branch = g.Grd(r, CardCol::Branch);
        l.profitCentre = g.Grd(r, CardCol::ProfitCentre);
        // The bill takes its branch and profit centre from the first row, even if that row is then
        // left out as blank. The copy has to precede the std::move below.
        if (r == 1) {
            in.branch = l.branch;
            in.profitCentre = l.profitCentre;
        }
        // A row counts when its folder, ticket or mark has text; a row holding nothing but amounts
        // is skipped.
        if (!l.folder.trimmed().isEmpty() || !l.ticket.trimmed().isEmpty() ||
            !l.mark.trimmed().isEmpty())
            in.lines.push_back(std::move(l));
    }
    const core::STDGRID &o = w_.GrdCardOther;
    for (int r = 1; r < o.Rows(); ++r) {
        // Blank or non-numeric text converts to 0, so a row without a chosen account is dropped
        // even if it has a narration or amounts.
        const qint64 account = o.Grd(r, OtherCol::Account).toLongLong();
        if (account <= 0)
            continue;
        // The grid row is stored with the line, so gaps are kept: with rows 1 and 3 filled, the
        // extras carry 1 and 3.
        in.extras.push_back({r, account, o.Grd(r, OtherCol::Code), o.Grd(r, OtherCol::Name),
                             o.Grd(r, OtherCol::Narration),
                             ReconcileWindow::amount(o.Grd(r, OtherCol::Debit)),
                             ReconcileWindow::amount(o.Grd(r, OtherCol::Credit)),
                             o.Grd(r, OtherCol::Group).toLongLong()});
    }
    return in;
}

// Shows the messages in order and then moves the focus to the widget whose object name the outcome
// gives. The focus stays put if no child has that name.
void FBSPReconcile::showOutcome(const BspOutcome &outcome) {
    for (const BspMessage &m : outcome.messages)
        Messages::inform(m.text, m.title, this);
    if (!outcome.focus.isEmpty())
        if (auto *w = findChild<QWidget *>(outcome.focus))
            w->setFocus();
}

// Lists the period again after a store. It calls SelectCardReconciliation directly because
// periodSelection would also drop the loaded flag and the stamp that the caller has just set.
void FBSPReconcile::afterStore() {
    SelectCardReconciliation();
    w_.GrdCard.GoRow(1);
    markClicked(1);
}

// Holds the bill. A missing right or a reconciled bill stops it before anything is read, and when
// the outcome is not done the grid keeps the user's entries for another try.
void FBSPReconcile::BtnHold_Click() {
    if (!core::CheckUserRights(QStringLiteral("01.13.02.02")) || w_.reconciled())
        return;
    const BspBillInput in = gathered();
    BspOutcome outcome;
    if (!core::runGuarded(this, [&] {
            outcome = BspBill::Hold(rt().voConData, core::YearContext::fromRunTime(), in);
        }))
        return;
    showOutcome(outcome);
    if (!outcome.done)
        return;
    w_.mBillLoaded = true; // the bill is stored now: a second Hold replaces it
    billStamp_ = outcome.stamp;
    afterStore();
}

// Follows the same steps as Hold under its own right, passes the user id as well, and leaves
// mBillLoaded as it was.
void FBSPReconcile::BtnSave_Click() {
    if (!core::CheckUserRights(QStringLiteral("01.13.02.03")) || w_.reconciled())
        return;
    const BspBillInput in = gathered();
    BspOutcome outcome;
    if (!core::runGuarded(this, [&] {
            outcome =
                BspBill::Save(rt().voConData, core::YearContext::fromRunTime(), in, rt().viUID);
        }))
        return;
    showOutcome(outcome);
    if (!outcome.done)
        return;
    billStamp_ = outcome.stamp; // reconciled: no longer a held bill to store again
    afterStore();
}

void FBSPReconcile::BtnDelete_Click() {
    if (!core::CheckUserRights(QStringLiteral("01.13.02.01")))
        return;
    if (!Messages::yes(QStringLiteral("Are you sure you want to Delete?"),
                       QStringLiteral("Morvane"), this))
        return;
    // Tested after the question, so a yes with no bill loaded ends here without touching the
    // database.
    if (!w_.mBillLoaded)
        return;
    const BspBillInput in = gathered();
    BspOutcome outcome;
    if (!core::runGuarded(this, [&] {
            outcome = BspBill::Delete(rt().voConData, core::YearContext::fromRunTime(), in);
        }))
        return;
    showOutcome(outcome);
    if (!outcome.done)
        return;
    // The bill is gone, so its stamp goes too. load then empties the bill number and resets dates
    // and sums, but the period is not listed again.
    billStamp_.reset();
    ClearGrid();
    load();
    w_.GrdCard.GoRow(1);
    markClicked(1);
}

void FBSPReconcile::btnINVNO_Click() {
    // The captions are padded with spaces to a set length, 69 and 34 characters, and each is
    // closed by a bar.
    const QString heading = QStringLiteral("<Invice No").leftJustified(69, u' ') +
                            QStringLiteral("|") + QStringLiteral("Status").leftJustified(34) +
                            QStringLiteral("|");
    core::runGuarded(this, [&] {
        // The list gets the box's object name as its target. Its position is the box's coordinate
        // times 15 plus an offset: a y of 10 gives 10 * 15 + 4500 = 4650.
        lookup::showInvList(this,
                            lookup::LookupQuery(QStringLiteral(
                                "SELECT QBSP100.INVNO,case QBSP100.SELC when 'R' then 'Reconciled' "
                                "else 'Holded' end as Status,QBSP100.INVNO,QBSP100.INVNO From "
                                "QBSP100 ORDER BY QBSP100.INVNO")),
                            heading, QStringLiteral("TxtINVNO"), qint64(TxtINVNO->y()) * 15 + 4500,
                            qint64(TxtINVNO->x()) * 15 + 3350);
    });
    // Acts as if Enter had been pressed in the number box. It runs whatever the lookup returned,
    // so a number already in the box is loaded again.
    txtInvNo_KeyDown(13, 0);
    txtIDATE->setFocus();
}

// Opens the month view for a box, which it identifies by object name, so the target must have one
// set. With the form at y 100 and the box at y 20, the position is 120 * 15 + 3000 = 4800.
void FBSPReconcile::pickDate(QLineEdit *target) {
    core::forms::ClassFormSeting::shared().SetMonthView(qint64(y() + target->y()) * 15 + 3000,
                                                        qint64(x() + target->x()) * 15 - 500, this,
                                                        target->objectName());
}

void FBSPReconcile::pickGridDate() {
    pickDate(txtGrid);
}

// Offers only accounts whose CTRLACC is 'F', sorted by name. The height of cmdAcc is added to the
// vertical position, so the list is placed from the button's lower edge.
void FBSPReconcile::pickAccount() {
    core::runGuarded(this, [&] {
        lookup::showInvList(
            this,
            lookup::LookupQuery(QStringLiteral(
                "SELECT QEL0011.NANAME, QEL0011.NACCUSRCODE, QEL0011.ACGRPCODE, "
                "QEL0011.ACGRPCODE, QEL0011.NACCODE FROM QEL0011 WHERE QEL0011.CTRLACC='F' ORDER "
                "BY QEL0011.NANAME")),
            QStringLiteral("<Account Name                                                   |<Code "
                           "                              |"),
            QStringLiteral("AccountItem"),
            qint64(SSTab1->y() + cmdAcc->y() + cmdAcc->height()) * 15 + 1370,
            qint64(SSTab1->x() + txtGridOther->x()) * 15 + 50, false);
    });
}

// Registers a factory and not a form: nothing is built until the registry calls it, and each call
// makes a new window.
void registerBspReconcileForm() {
    core::FormRegistry::instance().registerForm(BspFormName, [] { return new FBSPReconcile(); });
}

} // namespace tarvik::travel::supplier::forms
