/*
 * Lets the user pick or start a travel commission claim, work on its lines in a grid, and hold,
 * save or delete it. A selection frame and a claim frame take turns on screen. Loading a claim
 * fills the boxes, the grid and the shared docNo_, stamp_ and mClaimLoaded, which later writes
 * send along. For a write, gathered reads the window into one input, CommissionClaim does the work
 * and showOutcome reports it, before the window is listed or reset again. Product and customer
 * codes sit in the "Tag" property of the box that shows the name, so text and Tag must change
 * together.
 */
#include "travel/supplier/forms/FTravelCommission.h"

#include "core/forms/ClassFormSeting.h"
#include "core/forms/GridBinding.h"
#include "core/lookups/CodeLookups.h"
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
#include "travel/supplier/BspBill.h"
#include "travel/supplier/forms/WriteRights.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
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

// Serves both as the name given to the base form and as the key in the form registry, so the two
// cannot drift apart.
const QString CommissionFormName = QStringLiteral("FTravelCommission");
const QString ExitQuestion = QStringLiteral("Are you sure you want to Exit this Form");

// Builds a two-column heading by padding the titles to 69 and 34 characters. "Status" has 6
// characters and so gets 28 spaces after it. A longer title is not cut; it makes its column wider.
QString columnHeading(const char *first, const char *second) {
    return QStringLiteral("<") + QString::fromLatin1(first).leftJustified(69, u' ') +
           QStringLiteral("|<") + QString::fromLatin1(second).leftJustified(34, u' ') +
           QStringLiteral("|");
}

// Any SELC other than 'R', a null included, lists as "Holded", because the case has a single test
// and an else.
const QString claimListSql = QStringLiteral(
    "SELECT QTRCOM100.INVNO,case QTRCOM100.SELC when 'R' then 'Reconciled' else 'Holded' end as "
    "Status,QTRCOM100.INVNO,QTRCOM100.INVNO From QTRCOM100 ORDER BY QTRCOM100.INVNO");
const QString productListSql =
    QStringLiteral("SELECT PMNAME,PMCODE,PMCODE,PMCODE FROM QEL0004 ORDER BY PMCODE");

} // namespace

// The base form supplies the body, the header and the shared boxes, so they can be renamed and
// filled here. Widgets are created first, then laid out, then connected, and load comes last
// because it writes to nearly all of them.
FTravelCommission::FTravelCommission(QWidget *parent)
    : ReconcileForm(CommissionFormName, QStringLiteral("Travel Commission"), commissionLayout(),
                    parent) {
    FraRecon = body();
    FraRecon->setObjectName(QStringLiteral("FraRecon"));
    SSTab1->setTabText(0, QStringLiteral("Travel Commission Reconcile"));
    SSTab1->setTabVisible(1, false);
    // The order of the entries counts: load selects one by its position, and the empty entry holds
    // position 0.
    cmbSearch->clear();
    cmbSearch->addItems({QString(), QStringLiteral("Folder"), QStringLiteral("Date"),
                         QStringLiteral("Passenger"), QStringLiteral("Description"),
                         QStringLiteral("Invoice No"), QStringLiteral("Product"),
                         QStringLiteral("Comm %"), QStringLiteral("Comm Amt")});
    // Balance takes the place of Difference.
    TxtBALANCE = TxtDIFFERENCE;
    // TxtBALANCE and TxtDIFFERENCE now point to the same widget. After the rename a search by
    // object name finds it only as "TxtBALANCE", which matters to showOutcome, since it looks up
    // the box to focus by name.
    TxtBALANCE->setObjectName(QStringLiteral("TxtBALANCE"));
    // The caption is found through its buddy link, so it is matched by the box it belongs to and
    // not by its text.
    for (QLabel *label : findChildren<QLabel *>())
        if (label->buddy() == TxtBALANCE)
            label->setText(QStringLiteral("Balance"));

    // The selection frame.
    FraSelection = core::namedChild<QGroupBox>(this, QStringLiteral("FraSelection"));
    FraSelection->setTitle(QStringLiteral("Selection"));
    auto *sel = new QGridLayout(FraSelection);
    // Object names are part of the working here: the pick lists, the date picker and showOutcome
    // all refer to a box by its name.
    const auto selBox = [&](const char *name) {
        return core::namedChild<QLineEdit>(FraSelection, QString::fromLatin1(name));
    };
    const auto selButton = [&](const char *name, const char *text = "...") {
        return core::namedChild<QPushButton>(FraSelection, QString::fromLatin1(name),
                                             QString::fromLatin1(text));
    };
    txtSelINVNO = selBox("txtSelINVNO");
    cmdSelINVNO = selButton("cmdSelINVNO");
    txtPFrom = selBox("txtPFrom");
    cmdPFrom = selButton("cmdPFrom");
    txtPTo = selBox("txtPTo");
    cmdPTo = selButton("cmdPTo");
    txtDateFrom = selBox("txtDateFrom");
    BtnHDateF = selButton("BtnHDateF");
    txtDateTo = selBox("txtDateTo");
    BtnHDateT = selButton("BtnHDateT");
    cmdSelOK = selButton("cmdSelOK", "&OK");
    BtnSelCancel = selButton("BtnSelCancel", "&Cancel");
    // The product boxes show a name while the code sits in Tag. Typing would change the name and
    // leave the old code behind, so they are filled only by a pick or by loading a claim.
    for (QLineEdit *b : {txtPFrom, txtPTo})
        b->setReadOnly(true);
    sel->addWidget(new QLabel(QStringLiteral("Inv No"), FraSelection), 0, 0);
    sel->addWidget(txtSelINVNO, 0, 2);
    sel->addWidget(cmdSelINVNO, 0, 3);
    sel->addWidget(new QLabel(QStringLiteral("Product"), FraSelection), 1, 0);
    sel->addWidget(new QLabel(QStringLiteral("From"), FraSelection), 1, 1);
    sel->addWidget(txtPFrom, 1, 2);
    sel->addWidget(cmdPFrom, 1, 3);
    sel->addWidget(new QLabel(QStringLiteral("To"), FraSelection), 2, 1);
    sel->addWidget(txtPTo, 2, 2);
    sel->addWidget(cmdPTo, 2, 3);
    sel->addWidget(new QLabel(QStringLiteral("Date"), FraSelection), 3, 0);
    sel->addWidget(new QLabel(QStringLiteral("From"), FraSelection), 3, 1);
    sel->addWidget(txtDateFrom, 3, 2);
    sel->addWidget(BtnHDateF, 3, 3);
    sel->addWidget(new QLabel(QStringLiteral("To"), FraSelection), 4, 1);
    sel->addWidget(txtDateTo, 4, 2);
    sel->addWidget(BtnHDateT, 4, 3);
    sel->addWidget(cmdSelOK, 5, 2);
    sel->addWidget(BtnSelCancel, 5, 3);
    // The cast is unchecked, so the form's own layout must be a box layout. Position 0 puts the
    // selection frame above the rest.
    static_cast<QBoxLayout *>(layout())->insertWidget(0, FraSelection, 0, Qt::AlignHCenter);

    // The claim frame's header.
    auto *grid = static_cast<QGridLayout *>(header()->layout());
    TxtINVNO = headerBox("TxtINVNO");
    btnINVNO = headerPick("btnINVNO");
    txtIDATE = headerBox("txtIDATE");
    BtnHIDATE = headerPick("BtnHIDATE");
    txtDocNo = headerBox("txtDocNo");
    txtDocNo->setReadOnly(true);
    txtNetAmt = headerBox("txtNetAmt");
    txtTaxNo = headerBox("txtTaxNo");
    cmdTaxNo = headerPick("cmdTaxNo");
    txtTaxPer = headerBox("txtTaxPer");
    txtTaxAmt = headerBox("txtTaxAmt");
    txtTotal = headerBox("txtTotal");
    txtCUSTPRTYUCODE = headerBox("txtCUSTPRTYUCODE");
    cmdCUSTPRTYUCODE = headerPick("cmdCUSTPRTYUCODE");
    txtCUSTPRTYCODE = headerBox("txtCUSTPRTYCODE");
    // Read-only because the customer code in Tag has to match the name shown; the user types in
    // txtCUSTPRTYUCODE instead, and customerCodeTyped sets both.
    txtCUSTPRTYCODE->setReadOnly(true);
    addHeaderRow(0, {{"Invoice No", TxtINVNO, btnINVNO},
                     {"Inv. Date", txtIDATE, BtnHIDATE},
                     {"Doc No", txtDocNo, nullptr}});
    addHeaderRow(1, {{"Net Amt", txtNetAmt, nullptr},
                     {"Tax Code", txtTaxNo, cmdTaxNo},
                     {"%", txtTaxPer, nullptr},
                     {"Tax", txtTaxAmt, nullptr},
                     {"Total", txtTotal, nullptr}});
    grid->addWidget(new QLabel(QStringLiteral("Customer"), header()), 2, 0);
    grid->addWidget(txtCUSTPRTYUCODE, 2, 1);
    grid->addWidget(cmdCUSTPRTYUCODE, 2, 2);
    grid->addWidget(txtCUSTPRTYCODE, 2, 3, 1, 5);

    BtnSave = addButton("BtnSave", "&Save", [this] { BtnSave_Click(); });
    BtnHold = addButton("BtnHold", "&Hold", [this] { BtnHold_Click(); });
    BtnDelete = addButton("BtnDelete", "&Delete", [this] { BtnDelete_Click(); });
    BtnCancel = addButton("BtnCancel", "&Cancel", [this] { BtnCancel_Click(); });
    connect(cmdSelOK, &QPushButton::clicked, this, [this] { cmdSelOK_Click(); });
    connect(BtnSelCancel, &QPushButton::clicked, this, [this] { BtnSelCancel_Click(); });
    connect(cmdSelINVNO, &QPushButton::clicked, this, [this] { cmdSelINVNO_Click(); });
    connect(btnINVNO, &QPushButton::clicked, this, [this] { btnINVNO_Click(); });
    connect(cmdPFrom, &QPushButton::clicked, this, [this] { cmdPFrom_Click(); });
    connect(cmdPTo, &QPushButton::clicked, this, [this] { cmdPTo_Click(); });
    connect(cmdTaxNo, &QPushButton::clicked, this, [this] { cmdTaxNo_Click(); });
    connect(cmdCUSTPRTYUCODE, &QPushButton::clicked, this, [this] { cmdCUSTPRTYUCODE_Click(); });
    // editingFinished and textEdited come from the user's own editing, not from setText. Code that
    // fills these boxes must therefore bring the tax, total, customer name and Tag up to date
    // itself.
    connect(txtNetAmt, &QLineEdit::editingFinished, this, [this] { txtNetAmt_Validate(); });
    connect(txtCUSTPRTYUCODE, &QLineEdit::textEdited, this, [this] { customerCodeTyped(); });
    // A const integer set from a constant can be read inside the lambdas below without being
    // captured, as long as it is passed by value, as pickDate takes it.
    const qint64 selTop = 2000;
    connect(BtnHDateF, &QPushButton::clicked, this, [this] {
        pickDate(txtDateFrom, selTop);
        txtDateTo->setFocus();
    });
    connect(BtnHDateT, &QPushButton::clicked, this, [this] {
        pickDate(txtDateTo, selTop);
        txtPFrom->setFocus();
    });
    connect(BtnHIDATE, &QPushButton::clicked, this, [this] {
        pickDate(txtIDATE, 3000);
        txtNetAmt->setFocus();
    });
    // The search covers the boxes that exist at this moment, so a box added to either frame after
    // these loops would not get the event filter.
    for (QLineEdit *b : FraSelection->findChildren<QLineEdit *>())
        b->installEventFilter(this);
    for (QLineEdit *b : header()->findChildren<QLineEdit *>())
        b->installEventFilter(this);
    load();
    showSelection(true);
}

// The load steps: dates at the program date, amounts at zero, no claim number, customer or status.
void FTravelCommission::load() {
    const QString date = platform::dates::toDisplay(rt().workingDate());
    for (QLineEdit *b : {txtDateFrom, txtDateTo, txtIDATE})
        b->setText(date);
    for (QLineEdit *b : {txtNetAmt, txtTaxPer, txtTaxAmt, txtTotal, TxtREPBAL, TxtASSIGNED,
                         TxtBALANCE, txtSumPayable})
        b->setText(QStringLiteral("0.00"));
    txtTaxNo->setText(QStringLiteral("1"));
    txtCUSTPRTYUCODE->clear();
    txtCUSTPRTYCODE->clear();
    // Cleared along with the name, so that gathered reads customer 0 and not the code of an
    // earlier claim.
    txtCUSTPRTYCODE->setProperty("Tag", QString());
    TxtINVNO->clear();
    setStatus({});
    w_.mEnterAsTab = 1;
    SSTab1->setCurrentIndex(0);
    txtSearchTicket->setProperty("Tag", QStringLiteral("False"));
    cmdSearchNext->setProperty("Tag", QStringLiteral("False"));
    // Position 3 is "Passenger": the empty entry is 0, "Folder" 1 and "Date" 2.
    cmbSearch->setCurrentIndex(3);
    showSelection(true);
}

// Keeps exactly one of the two frames switched on. BtnCancel_Click relies on this when it tells
// from FraRecon which frame the user is in.
void FTravelCommission::showSelection(bool on) {
    FraSelection->setVisible(on);
    FraRecon->setVisible(!on);
}

// Enter in the selection's claim number copies the number to the claim header and loads that
// claim. True is returned for that box alone; for other boxes the result is false and nothing is
// done. cmdSelINVNO_Click calls this directly to get the same effect after a pick.
bool FTravelCommission::headerEnter(QWidget *box) {
    if (box == txtSelINVNO) {
        TxtINVNO->setText(txtSelINVNO->text());
        SelectINVNO();
        return true;
    }
    return false;
}

void FTravelCommission::cmdSelOK_Click() {
    showSelection(false);
    // A blank claim number means a new claim. What an earlier load left behind is forgotten here,
    // or the next write would carry that claim's document number and stamp.
    if (txtSelINVNO->text().trimmed().isEmpty()) {
        mClaimLoaded = false;
        docNo_ = 0;
        stamp_ = 0;
    }
    SelectCardReconciliation();
    w_.GrdCard.GoRow(1);
    txtDocNo->setFocus();
}

// Lists the lines for the chosen dates and products. It serves both the OK button and afterStore,
// so it reads the selection boxes afresh each time. The first date that fails its check gets the
// focus, and the grid is left as it was.
void FTravelCommission::SelectCardReconciliation() {
    // Each date test shows its own message.
    for (QLineEdit *b : {txtDateFrom, txtDateTo})
        if (!core::IsValidDate(b->text())) {
            b->setFocus();
            return;
        }
    const bool claimNumber = !txtSelINVNO->text().trimmed().isEmpty();
    // Cleared before the read, so a failed read leaves an empty grid and not lines from an earlier
    // selection.
    ClearGrid();
    // An empty box gives 0 even when its Tag still holds a code from an earlier pick.
    const auto code = [](QLineEdit *b) {
        return b->text().trimmed().isEmpty() ? 0 : b->property("Tag").toString().toLongLong();
    };
    std::vector<CommissionLine> lines;
    if (!core::runGuarded(this, [&] {
            const core::YearContext year = core::YearContext::fromRunTime();
            // A typed claim number lists the loaded claim's lines beside the open ones; a
            // reconciled claim its own lines only.
            const qint64 doc = claimNumber && mClaimLoaded ? docNo_ : 0;
            if (doc > 0 && w_.reconciled()) {
                // Header text that is not a number becomes 0 here. If no claim is found, lines
                // stays empty; the return below ends only the lambda, so showLines still runs.
                if (const auto claim =
                        loadCommissionClaim(rt().voConData, year, TxtINVNO->text().toLongLong()))
                    lines = claim->lines;
                return;
            }
            lines = listCommissionLines(rt().voConData, year.yearId,
                                        {platform::dates::parseDisplay(txtDateFrom->text()),
                                         platform::dates::parseDisplay(txtDateTo->text()),
                                         code(txtPFrom), code(txtPTo)},
                                        doc);
        }))
        return;
    showLines(lines, claimNumber);
    chkGrid->setChecked(false);
    // Without a claim number the lines are shown unmarked, so the balances and the status go back
    // to their starting state to agree with the grid.
    if (!claimNumber) {
        for (QLineEdit *b : {TxtREPBAL, TxtASSIGNED, TxtBALANCE})
            b->setText(QStringLiteral("0.00"));
        setStatus({});
    }
}

// Writes the lines into the grid from row 1 down and does not blank the rows below them, so
// callers clear the grid first. With withMarks false the mark column is emptied, whatever the line
// itself holds.
void FTravelCommission::showLines(const std::vector<CommissionLine> &lines, bool withMarks) {
    core::STDGRID &g = w_.GrdCard;
    // The grid must have enough rows before the loop writes to them.
    w_.growCardRows(int(lines.size()));
    for (int i = 0; i < int(lines.size()); ++i) {
        const CommissionLine &l = lines[size_t(i)];
        const int r = i + 1;
        g.setGrd(r, ClaimCol::Mark, withMarks ? l.mark : QString());
        g.setGrd(r, ClaimCol::Folder, l.folder);
        g.setGrd(r, ClaimCol::Date,
                 l.date.isValid() ? platform::dates::toDisplay(l.date) : QString());
        g.setGrd(r, ClaimCol::Passenger, l.passenger);
        g.setGrd(r, ClaimCol::Description, l.description);
        g.setGrd(r, ClaimCol::InvoiceNo, QString::number(l.invoiceNo));
        g.setGrd(r, ClaimCol::Product, l.productName);
        // Percentages and amounts are stored in the grid as text with two decimals, and gathered
        // reads them back from it, so a finer fraction would not survive the trip.
        g.setGrd(r, ClaimCol::CommPer, l.commPer.toString(2));
        g.setGrd(r, ClaimCol::CommAmt, l.commAmt.toString(2));
        g.setGrd(r, ClaimCol::Receivable, l.receivable.toString(2));
        g.setGrd(r, ClaimCol::Branch, l.branch);
        g.setGrd(r, ClaimCol::ProfitCentre, l.profitCentre);
        // The product code and item number are kept in the row because gathered rebuilds each line
        // from the grid alone; the name in the Product column would not give the code back.
        g.setGrd(r, ClaimCol::ProductCode, QString::number(l.product));
        g.setGrd(r, ClaimCol::ItemNo, QString::number(l.itemNo));
    }
}

// Loads the claim whose number stands in TxtINVNO. Text that billNumber does not accept, or a
// failed read, ends the method with the window untouched. The sums and the first row are brought
// up to date whether or not a claim was found.
void FTravelCommission::SelectINVNO() {
    const auto number = billNumber(TxtINVNO->text());
    if (!number)
        return;
    std::optional<StoredClaim> claim;
    if (!core::runGuarded(this, [&] {
            claim = loadCommissionClaim(rt().voConData, core::YearContext::fromRunTime(), *number);
        }))
        return;
    if (!claim) {
        setStatus({}); // not stored: the window keeps what it shows
    } else {
        // These three belong together: gathered sends them with each write, so they must all come
        // from the same stored claim.
        mClaimLoaded = true;
        docNo_ = claim->docNo;
        stamp_ = claim->stamp;
        txtDocNo->setText(QString::number(claim->docNo));
        TxtINVNO->setText(QString::number(claim->invNo));
        const auto date = [](const QDate &d) {
            return d.isValid() ? platform::dates::toDisplay(d) : QString();
        };
        txtIDATE->setText(date(claim->invDate));
        txtDateFrom->setText(date(claim->dateFrom));
        txtDateTo->setText(date(claim->dateTo));
        // The code goes into Tag because SelectCardReconciliation and gathered take it from there.
        // An empty name makes both of them read 0, whatever the Tag says.
        txtPFrom->setProperty("Tag", QString::number(claim->productFrom));
        txtPFrom->setText(claim->productFromName);
        txtPTo->setProperty("Tag", QString::number(claim->productTo));
        txtPTo->setText(claim->productToName);
        txtNetAmt->setText(claim->net.toString(2));
        txtTaxNo->setText(QString::number(claim->taxNo));
        txtTaxPer->setText(claim->taxPer.toString(2));
        txtTaxAmt->setText(claim->taxAmt.toString(2));
        txtTotal->setText(claim->total.toString(2));
        QString userCode, name;
        // The lookup goes from the stored customer code to the user code and name, the reverse of
        // customerCodeTyped. Its result goes into Tag, which is where gathered finds the customer.
        const QString party = core::LookupParty(
            rt().voConData, rt().vbExtCustomer, QStringLiteral("PRTYCODE"),
            QString::number(claim->customer),
            core::LookupTarget::custom([&](const QString &t) { userCode = t; }),
            core::LookupTarget::custom([&](const QString &t) { name = t; }), QStringLiteral("C"));
        txtCUSTPRTYUCODE->setText(userCode);
        txtCUSTPRTYCODE->setText(name);
        txtCUSTPRTYCODE->setProperty("Tag", party);
        TxtREPBAL->setText(claim->reportBalance.toString(2));
        TxtASSIGNED->setText(claim->assigned.toString(2));
        TxtBALANCE->setText(claim->balance.toString(2));
        setStatus(claim->reconciled() ? QStringLiteral("R") : QStringLiteral("H"));
        // The grid may hold a longer list than this claim has lines; without the clearing, the
        // extra rows would stay and be gathered as part of the claim.
        ClearGrid();
        showLines(claim->lines, true);
    }
    fnCalculateSumOther();
    w_.GrdCard.GoRow(1);
    markClicked(1);
}

// Works out tax and total from the net amount and the percentage, overwriting whatever those two
// boxes held. No signal of the percentage box leads here, so a changed percentage takes effect
// when the net amount is left, a tax code is picked or gathered runs.
void FTravelCommission::txtNetAmt_Validate() {
    const ClaimAmounts a = claimAmounts(ReconcileWindow::amount(txtNetAmt->text()),
                                        ReconcileWindow::amount(txtTaxPer->text()));
    txtTaxAmt->setText(a.tax.toString(2));
    txtTotal->setText(a.total.toString(2));
}

// Runs on every edit of the code, partly typed ones included. The name starts out empty, so unless
// the lookup supplies one, the name of the previous customer disappears.
void FTravelCommission::customerCodeTyped() {
    QString name;
    const QString party = core::LookupParty(
        rt().voConData, rt().vbExtCustomer, QStringLiteral("PRTYUSRCODE"), txtCUSTPRTYUCODE->text(),
        {}, core::LookupTarget::custom([&name](const QString &t) { name = t; }),
        QStringLiteral("C"));
    txtCUSTPRTYCODE->setText(name);
    txtCUSTPRTYCODE->setProperty("Tag", party);
}

// Turns the window into the input for Hold, Save and Delete. It also changes the window, since it
// ends a cell edit and recalculates the figures before reading them. Tax amount and total are not
// handed over, only the net amount, tax number and percentage.
CommissionClaimInput FTravelCommission::gathered() {
    // An open editor may hold a value that is not yet in the grid, so the cell is left before the
    // sums and the lines are read.
    if (w_.GrdCard.editor().visible)
        cardBinding_->LeaveCell();
    txtNetAmt_Validate();
    fnCalculateSumOther();
    CommissionClaimInput in;
    in.invNo = TxtINVNO->text();
    in.claimLoaded = mClaimLoaded;
    in.statusTag = w_.statusTag;
    in.docNo = docNo_;
    in.stamp = stamp_;
    in.claimDate = txtIDATE->text();
    in.dateFrom = txtDateFrom->text();
    in.dateTo = txtDateTo->text();
    const auto code = [](QLineEdit *b) {
        return b->text().trimmed().isEmpty() ? 0 : b->property("Tag").toString().toLongLong();
    };
    in.productFrom = code(txtPFrom);
    in.productTo = code(txtPTo);
    in.net = ReconcileWindow::amount(txtNetAmt->text());
    in.taxNo = txtTaxNo->text().trimmed().toLongLong();
    in.taxPer = ReconcileWindow::amount(txtTaxPer->text());
    in.customer = txtCUSTPRTYCODE->property("Tag").toString().toLongLong();
    in.customerName = txtCUSTPRTYCODE->text();
    in.reportBalance = ReconcileWindow::amount(TxtREPBAL->text());
    in.assigned = ReconcileWindow::amount(TxtASSIGNED->text());
    in.balance = ReconcileWindow::amount(TxtBALANCE->text());
    const core::STDGRID &g = w_.GrdCard;
    for (int r = 1; r < g.Rows(); ++r) {
        // Rows without a folder are taken as unused and skipped. Unmarked rows with a folder do go
        // in, each with its own mark.
        if (g.Grd(r, ClaimCol::Folder).trimmed().isEmpty())
            continue;
        CommissionLine l;
        l.mark = g.Grd(r, ClaimCol::Mark);
        l.folder = g.Grd(r, ClaimCol::Folder);
        l.date = platform::dates::parseDisplay(g.Grd(r, ClaimCol::Date));
        l.passenger = g.Grd(r, ClaimCol::Passenger);
        l.description = g.Grd(r, ClaimCol::Description);
        l.invoiceNo = g.Grd(r, ClaimCol::InvoiceNo).toLongLong();
        l.productName = g.Grd(r, ClaimCol::Product);
        l.commPer = ReconcileWindow::amount(g.Grd(r, ClaimCol::CommPer));
        l.commAmt = ReconcileWindow::amount(g.Grd(r, ClaimCol::CommAmt));
        l.receivable = ReconcileWindow::amount(g.Grd(r, ClaimCol::Receivable));
        l.branch = g.Grd(r, ClaimCol::Branch);
        l.profitCentre = g.Grd(r, ClaimCol::ProfitCentre);
        l.product = g.Grd(r, ClaimCol::ProductCode).toLongLong();
        l.itemNo = g.Grd(r, ClaimCol::ItemNo).toLongLong();
        in.lines.push_back(std::move(l));
    }
    return in;
}

// Shows the messages in order, then moves the focus, so that the user lands in the named box once
// the last message is closed. False tells the caller to stop and leave the window as it is. The
// document number is replaced only after success and only by a number above 0.
bool FTravelCommission::showOutcome(const ClaimOutcome &outcome) {
    for (const ClaimMessage &m : outcome.messages)
        Messages::inform(m.text, m.title, this);
    if (!outcome.focus.isEmpty())
        if (auto *w = findChild<QWidget *>(outcome.focus))
            w->setFocus();
    if (outcome.done && outcome.docNo > 0)
        txtDocNo->setText(QString::number(outcome.docNo));
    return outcome.done;
}

// Lists from the database again, so the grid shows what was stored and not what was typed.
void FTravelCommission::afterStore() {
    SelectCardReconciliation();
    w_.GrdCard.GoRow(1);
    markClicked(1);
}

// Rights are tested first, and a reconciled claim is left alone. A failed or refused Hold returns
// before stamp_ is touched, so the user can correct the entries and try again.
void FTravelCommission::BtnHold_Click() {
    if (!mayWrite(QStringLiteral("01.16.02"), this) || w_.reconciled())
        return;
    const CommissionClaimInput in = gathered();
    ClaimOutcome outcome;
    if (!core::runGuarded(this, [&] {
            outcome = CommissionClaim::Hold(rt().voConData, core::YearContext::fromRunTime(), in,
                                            rt().viUID);
        }))
        return;
    if (!showOutcome(outcome))
        return;
    stamp_ = outcome.stamp; // a second Hold stores the claim this one left
    afterStore();
}

void FTravelCommission::BtnSave_Click() {
    if (!mayWrite(QStringLiteral("01.16.03"), this) || w_.reconciled())
        return;
    const CommissionClaimInput in = gathered();
    ClaimOutcome outcome;
    if (!core::runGuarded(this, [&] {
            outcome = CommissionClaim::Save(rt().voConData, core::YearContext::fromRunTime(), in,
                                            rt().viUID);
        }))
        return;
    if (showOutcome(outcome))
        afterStore();
}

// The question comes before the test for a loaded claim, so with none loaded a Yes simply ends
// here. Unlike Hold and Save, this method does not test for a reconciled claim; the status goes
// along in the input.
void FTravelCommission::BtnDelete_Click() {
    if (!mayWrite(QStringLiteral("01.16.01"), this))
        return;
    if (!Messages::yes(QStringLiteral("Are you sure you want to Delete?"),
                       QStringLiteral("Morvane"), this))
        return;
    if (!mClaimLoaded)
        return;
    const CommissionClaimInput in = gathered();
    ClaimOutcome outcome;
    if (!core::runGuarded(this, [&] {
            outcome = CommissionClaim::Delete(rt().voConData, core::YearContext::fromRunTime(), in);
        }))
        return;
    if (!showOutcome(outcome))
        return;
    stamp_ = outcome.stamp; // what is left of a held claim: as this delete left it
    // The lines are cleared separately because load resets the boxes and the status but not the
    // grid. load also brings back the selection frame.
    ClearGrid();
    load();
    w_.GrdCard.GoRow(1);
    markClicked(1);
}

// Steps back one level: from the claim frame to the selection, and from the selection out of the
// form. Returning to the selection keeps the boxes and the loaded claim as they are.
void FTravelCommission::BtnCancel_Click() {
    if (!FraRecon->isVisible()) {
        BtnSelCancel_Click();
        return;
    }
    if (Messages::yes(ExitQuestion, QStringLiteral("Morvane"), this))
        showSelection(true);
}

void FTravelCommission::BtnSelCancel_Click() {
    if (Messages::yes(ExitQuestion, QStringLiteral("Morvane"), this))
        close();
}

// Opens a pick list; key is the object name of the box the pick is for. Callers use the boxes
// right after this call, so they count on the pick being over when it returns. They are not told
// whether it failed or nothing was chosen, and carry on with what the box holds.
void FTravelCommission::pickList(const QString &sql, const QString &heading, qint64 top,
                                 qint64 left, const QString &key) {
    core::runGuarded(this, [&] {
        lookup::showInvList(this, lookup::LookupQuery(sql), heading, key, top, left);
    });
}

void FTravelCommission::cmdSelINVNO_Click() {
    // The list's position grows by 15 for each unit of the box's own position: with y at 40, top
    // is 40 * 15 + 4500 = 5100.
    pickList(claimListSql, columnHeading("Invice No", "Status"), qint64(TxtINVNO->y()) * 15 + 4500,
             qint64(TxtINVNO->x()) * 15 + 3350, QStringLiteral("txtSelINVNO"));
    headerEnter(txtSelINVNO);
    cmdSelOK->setFocus();
}

void FTravelCommission::btnINVNO_Click() {
    pickList(claimListSql, columnHeading("Invice No", "Status"), qint64(TxtINVNO->y()) * 15 + 4500,
             qint64(TxtINVNO->x()) * 15 + 3350, QStringLiteral("TxtINVNO"));
    SelectINVNO();
    if (FraRecon->isVisible())
        txtIDATE->setFocus();
}

void FTravelCommission::cmdPFrom_Click() {
    pickList(productListSql, columnHeading("Product Name", "Code"), 3500, 2000,
             QStringLiteral("txtPFrom"));
    txtPTo->setFocus();
}

void FTravelCommission::cmdPTo_Click() {
    pickList(productListSql, columnHeading("Product Name", "Code"), 3500, 2000,
             QStringLiteral("txtPTo"));
    txtSelINVNO->setFocus();
}

void FTravelCommission::cmdTaxNo_Click() {
    pickList(QStringLiteral("SELECT TAXNAME,TAXNO,TAXRATE,TAXNO FROM QEL0012 ORDER BY TAXNO"),
             columnHeading("Tax Name", "Code"), qint64(txtTaxNo->y()) * 15 + 4000,
             qint64(txtTaxNo->x()) * 15 + 3350, QStringLiteral("txtTaxNo"));
    // A pick is not typing in the net amount box, so the recalculation has to be started here.
    txtNetAmt_Validate();
    txtTaxPer->setFocus();
}

void FTravelCommission::cmdCUSTPRTYUCODE_Click() {
    // The table follows the same flag that is passed to LookupParty, so the list and the lookups
    // by code draw on the same choice of customers.
    const QString table =
        rt().vbExtCustomer ? QStringLiteral("CQEL0002") : QStringLiteral("QEL0002");
    pickList(QStringLiteral("SELECT PRTYNAME,PRTYUSRCODE,PRTYCODE,PRTYCODE FROM %1 WHERE "
                            "PRTYCUSTORSUPP=0 ORDER BY PRTYNAME")
                 .arg(table),
             columnHeading("Customer Name", "Code"),
             qint64(y() + cmdCUSTPRTYUCODE->y() + cmdCUSTPRTYUCODE->height()) * 15 + 3500,
             qint64(x() + cmdCUSTPRTYUCODE->x()) * 15 + 1000, QStringLiteral("txtCUSTPRTYCODE"));
    TxtREPBAL->setFocus();
}

// Opens the calendar for the box, which is identified by its object name. The window's position is
// added to the box's position in its frame, and top shifts the result down: with the window at
// 100, the box at 30 and top 2000, it is 130 * 15 + 2000 = 3950.
void FTravelCommission::pickDate(QLineEdit *target, qint64 top) {
    core::forms::ClassFormSeting::shared().SetMonthView(qint64(y() + target->y()) * 15 + top,
                                                        qint64(x() + target->x()) * 15 - 500, this,
                                                        target->objectName());
}

// Has to run before the form can be opened by name. The registry gets a function and not a form,
// so each call builds a new one without a parent, and whoever asks for it must see to its
// lifetime.
void registerTravelCommissionForm() {
    core::FormRegistry::instance().registerForm(CommissionFormName,
                                                [] { return new FTravelCommission(); });
}

} // namespace tarvik::travel::supplier::forms
