/*
 * Runs the dialog in which one rate contract, with its rate lines and nightly allotment, is looked
 * up, priced, edited, stored and deleted. A pick of hotel, supplier or project ends in
 * SelectRoomRate, which reads the contract and hands it to showContract; BtnSave_Click goes the
 * other way through gathered and saveContract, then reloads. The boxes show names, while their
 * "Tag" properties carry the codes that loading and saving use. rrid_ is the shown contract's id,
 * 0 for none, and filling_ silences the text handlers while code fills the boxes.
 */
#include "travel/reference/forms/FRoomRates.h"

#include "core/lookups/CodeLookups.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/session/TextFormat.h"
#include "core/session/YearContext.h"
#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/ControlTargets.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "core/ui/UserRights.h"
#include "platform/Dates.h"
#include "platform/Messages.h"
#include "travel/reference/Hotels.h"
#include "travel/reference/Projects.h"
#include "travel/reference/SupplierHotels.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>

namespace tarvik::travel::reference::forms {

using core::GridEditor;
using core::rt;
using platform::Money;

namespace {

// Rate grid columns.
enum : int {
    // These numbers index the cells, column kinds, headings and widths alike. A column added or
    // moved here needs the same change in the lists of setupRateGrid, and cPlan must stay last
    // because the loop that sizes the kinds list ends at it.
    cFrom = 0,
    cTo,
    cType,
    cRate,
    cGross,
    cComm,
    cBuy,
    cTax,
    cPFC,
    cPLC,
    cMarkup,
    cTotal,
    cLC,
    cOther,
    cSell,
    cPlan
};
// Allotment grid columns.
enum : int { aDate = 0, aType, aCommitment, aBooked, aBalance };
// Blank lines each grid offers at least. Row 0 holds the headings, so the grids are made with 12 +
// 1 = 13 rows and data runs from row 1.
constexpr int rateGridLines = 12;

// An invalid date becomes an empty cell, so a line stored without a date shows blank.
QString shownDate(const QDate &d) {
    return d.isValid() ? platform::dates::toDisplay(d) : QString();
}

// Each pair becomes one heading and a bar parts it from the next, so the order of the pairs is the
// order of the grid's columns.
QString numberHeading(std::initializer_list<std::pair<const char *, int>> entries) {
    QStringList parts;
    for (const auto &[text, width] : entries)
        parts << core::padded(text, width);
    return parts.join(u'|');
}

} // namespace

// The cycle is first built without an input box because txtCommission does not exist yet; the body
// replaces it once the box is made.
FRoomRates::FRoomRates(QWidget *parent)
    : core::ReferenceDialog(QStringLiteral("FRoomRates"), QStringLiteral("Rate Setup"), parent),
      cycle_(this, nullptr) {
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    auto *ratePage = new QWidget;
    auto *inventoryPage = new QWidget;
    SSTab1->addTab(ratePage, QStringLiteral("          Rate Setup"));
    SSTab1->addTab(inventoryPage, QStringLiteral("Inventory"));

    txtHID = textBox("txtHID", 100);
    BtnHID = button("BtnHID", QStringLiteral("..."));
    txtPartyUCode = textBox("txtPartyUCode", 20);
    txtPRTYCODE = textBox("txtPRTYCODE", 100);
    BtnPRTYCODE = button("BtnPRTYCODE", QStringLiteral("..."));
    txtPID = textBox("txtPID", 100);
    cmdPID = button("cmdPID", QStringLiteral("..."));
    txtCID = textBox("txtCID", 10);
    BtnCID = button("BtnCID", QStringLiteral("..."));
    txtExRate = new core::NumericBox(this);
    txtExRate->setObjectName(QStringLiteral("txtExRate"));
    txtCommission = new core::NumericBox(this);
    txtCommission->setObjectName(QStringLiteral("txtCommission"));
    txtRep = textBox("txtRep", 100);
    cmdRep = button("cmdRep", QStringLiteral("..."));
    // Names come from the pick lists, which also set the codes in the Tags.
    for (QLineEdit *box : {txtHID, txtPRTYCODE, txtPID, txtRep})
        box->setReadOnly(true);

    GrdTrans = new QTableView(this);
    GrdTrans->setObjectName(QStringLiteral("GrdTrans"));
    GrdTrans->setMinimumSize(760, 240);
    // The in-cell editors and their buttons are children of the viewport, so they are placed in
    // the same coordinates as the cells and are clipped with them.
    txtGrid = new QLineEdit(GrdTrans->viewport());
    txtGrid->setObjectName(QStringLiteral("txtGrid"));
    chkGrid = new QCheckBox(GrdTrans->viewport());
    chkGrid->setObjectName(QStringLiteral("chkGrid"));
    BtnHDDATE = new QPushButton(QStringLiteral("..."), GrdTrans->viewport());
    BtnHDDATE->setObjectName(QStringLiteral("BtnHDDATE"));
    cmdType = new QPushButton(QStringLiteral("..."), GrdTrans->viewport());
    cmdType->setObjectName(QStringLiteral("cmdType"));
    GrdInvTrans = new QTableView(this);
    GrdInvTrans->setObjectName(QStringLiteral("GrdInvTrans"));
    GrdInvTrans->setMinimumSize(600, 240);
    txtInvGrid = new QLineEdit(GrdInvTrans->viewport());
    txtInvGrid->setObjectName(QStringLiteral("txtInvGrid"));
    BtnInvDATE = new QPushButton(QStringLiteral("..."), GrdInvTrans->viewport());
    BtnInvDATE->setObjectName(QStringLiteral("BtnInvDATE"));
    cmdInvType = new QPushButton(QStringLiteral("..."), GrdInvTrans->viewport());
    cmdInvType->setObjectName(QStringLiteral("cmdInvType"));

    BtnNew = button("BtnNew", QStringLiteral("New"));
    BtnEdit = button("BtnEdit", QStringLiteral("Edit"));
    BtnSave = button("BtnSave", QStringLiteral("Save"));
    BtnDelete = button("BtnDelete", QStringLiteral("Delete"));
    BtnCancel = button("BtnCancel", QStringLiteral("Cancel"));
    // Hotel, supplier and project come from their lists; the commission box stands for the inputs.
    cycle_ = core::RecordCycle(this, txtCommission);

    auto *supplier = new QHBoxLayout;
    supplier->addWidget(txtPartyUCode);
    supplier->addWidget(txtPRTYCODE, 1);
    supplier->addWidget(BtnPRTYCODE);
    auto *commission = new QHBoxLayout;
    commission->addWidget(txtCommission, 1);
    commission->addWidget(new QLabel(QStringLiteral("%"), this));
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Hotel"), withButton(txtHID, BtnHID));
    fields->addRow(QStringLiteral("Supplier"), supplier);
    fields->addRow(QStringLiteral("Project"), withButton(txtPID, cmdPID));
    fields->addRow(QStringLiteral("Currency"), withButton(txtCID, BtnCID));
    fields->addRow(QStringLiteral("Exchange Rate"), txtExRate);
    fields->addRow(QStringLiteral("Commission"), commission);
    fields->addRow(QStringLiteral("Rep"), withButton(txtRep, cmdRep));
    auto *rateLayout = new QVBoxLayout(ratePage);
    rateLayout->addLayout(fields);
    rateLayout->addWidget(GrdTrans, 1);
    auto *inventoryLayout = new QVBoxLayout(inventoryPage);
    inventoryLayout->addWidget(GrdInvTrans, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1, 1);
    layout->addLayout(buttonRow({BtnNew, BtnEdit, BtnSave, BtnDelete, BtnCancel}));

    // Both bindings must exist before startOver below, since ClearGrid calls gridChanged on them.
    setupRateGrid();
    setupAllotmentGrid();

    connect(BtnHID, &QPushButton::clicked, this, &FRoomRates::BtnHID_Click);
    connect(BtnPRTYCODE, &QPushButton::clicked, this, &FRoomRates::BtnPRTYCODE_Click);
    connect(cmdPID, &QPushButton::clicked, this, &FRoomRates::cmdPID_Click);
    connect(BtnCID, &QPushButton::clicked, this, &FRoomRates::BtnCID_Click);
    connect(cmdRep, &QPushButton::clicked, this, &FRoomRates::cmdRep_Click);
    connect(BtnNew, &QPushButton::clicked, this, &FRoomRates::BtnNew_Click);
    connect(BtnEdit, &QPushButton::clicked, this, &FRoomRates::BtnEdit_Click);
    connect(BtnSave, &QPushButton::clicked, this, &FRoomRates::BtnSave_Click);
    connect(BtnDelete, &QPushButton::clicked, this, &FRoomRates::BtnDelete_Click);
    connect(BtnCancel, &QPushButton::clicked, this, &FRoomRates::BtnCancel_Click);
    // A new exchange rate reprices the lines at once. showContract fills this box with filling_
    // set and works out each row itself, so the handler stays out of that.
    connect(txtExRate, &QLineEdit::textChanged, this, [this] {
        if (!filling_)
            recalculateAll();
    });
    // A typed user code finds its supplier; one that is no supplier's clears it.
    connect(txtPartyUCode, &QLineEdit::textChanged, this, [this] {
        if (filling_)
            return;
        // Stays empty if the guarded lookup stops before it assigns, so the Tag is then emptied
        // and no earlier supplier's code lingers behind the new text.
        QString code;
        core::runGuarded(this, [&] {
            code = core::LookupParty(rt().voConData, rt().vbExtCustomer,
                                     QStringLiteral("PRTYUSRCODE"), txtPartyUCode->text(), {},
                                     core::controlTarget(txtPRTYCODE), QStringLiteral("S"));
        });
        txtPRTYCODE->setProperty("Tag", code);
    });
    // Both grids put their editors away first, so none stays open on the page being left. Tab 1 is
    // the inventory page; it opens the first night's date cell, but only while the inputs are
    // open.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int tab) {
        Gx.HideAll();
        Gi.HideAll();
        rates->gridChanged();
        allotment->gridChanged();
        if (tab == 1 && cycle_.inputsOpen()) {
            Gi.StartEdit(1, aDate);
            allotment->gridChanged();
        }
    });
    // A click on the gross flag takes it and moves on to Comm %.
    connect(chkGrid, &QCheckBox::clicked, this, [this] {
        if (Gx.Col() == cGross && Gx.editor().visible) {
            Gx.MoveNext();
            rates->gridChanged();
        }
    });
    // Tooltip events over the cells arrive at the viewport and not at the table itself, so the
    // filter sits there.
    GrdTrans->viewport()->installEventFilter(this);
    txtInvGrid->installEventFilter(this);
    // Comes last because it needs the boxes, the final cycle and both grid bindings. Called from a
    // constructor, it runs this class's own startOver, not that of a derived class.
    startOver();
}

void FRoomRates::setupRateGrid() {
    rates = new core::forms::GridBinding(Gx, this);
    rates->SetAllObjects(GrdTrans, txtGrid, nullptr, nullptr, chkGrid);
    rates->SetColumnPicker(cFrom, BtnHDDATE);
    rates->SetColumnPicker(cTo, BtnHDDATE);
    rates->SetColumnPicker(cType, cmdType);
    // The list starts with an empty kind for each column, and only the ten input columns are then
    // marked. The six computed ones (Buy, PFC, PLC, Total, LC and Sell) keep the empty kind.
    QStringList kinds;
    for (int c = 0; c <= cPlan; ++c)
        kinds << QString();
    for (int c : {cFrom, cTo, cType, cRate, cComm, cTax, cMarkup, cOther, cPlan})
        kinds[c] = QStringLiteral("T");
    kinds[cGross] = QStringLiteral("H");
    Gx.SetObjToArray(kinds);
    // Enter skips the computed columns: Buy after Comm %, PFC and PLC after Tax, Total and LC
    // after 1st Markup, Sell after Other Chr.
    Gx.SetMoveCols({cFrom, cTo, cType, cRate, cGross, cComm, cTax, cMarkup, cOther, cPlan, -1});
    for (int c : {cFrom, cTo}) {
        Gx.column(c).picker = core::GridPicker::Calendar;
        Gx.column(c).enterClicksPicker = core::GridColumn::EnterClicks::Always;
    }
    Gx.column(cType).picker = core::GridPicker::Lookup;
    Gx.column(cType).enterClicksPicker = core::GridColumn::EnterClicks::Always;
    for (int c : {cRate, cComm, cTax, cMarkup, cOther}) {
        Gx.column(c).keyFilter = core::GridKeyFilter::Numeric;
        // A half-typed amount is not committed key by key; it is taken up and shown with two
        // decimals when the cell is left. BtnSave_Click therefore has to leave an open cell before
        // it reads the grid.
        Gx.column(c).commitEachKeystroke = false;
        Gx.column(c).formatOnLeave = core::formatNumber(2);
    }
    // The flag is kept as the text "Y" or as nothing. calculateRow and gatheredLines compare with
    // exactly "Y" and showContract writes the same, so these places must change together.
    Gx.column(cGross).checkTrue = QStringLiteral("Y");
    Gx.column(cGross).checkFalse = QString();
    Gx.column(cPlan).maxLength = 255;
    // "From" keeps its date when the editor is left empty.
    Gx.BeforeFinish = [this](GridEditor, int row, int col, QVariant &value, bool &) {
        // The cell still holds its old date at this point, so putting it into value writes the
        // same date back.
        if (col == cFrom && value.toString().trimmed().isEmpty())
            value = Gx.Grd(row, col);
    };
    // Freezing the start of an edit makes the grid read-only whenever the cycle has its inputs
    // closed, as when a stored contract is only shown.
    Gx.BeforeStart = [this](GridEditor, int, int, bool &freeze) { freeze = !cycle_.inputsOpen(); };
    // Only the six columns that feed the price start a calculation; dates, room type and plan do
    // not affect it. The results go to other columns than these.
    Gx.WhenFinish = [this](GridEditor, int row, int col, bool &) {
        if (col == cRate || col == cGross || col == cComm || col == cTax || col == cMarkup ||
            col == cOther)
            calculateRow(row);
    };
    // Setting handled tells the grid that the room-type list was dealt with here. Calendar picks
    // leave it unset and stay with the grid's own handling.
    Gx.WhenPick = [this](core::GridPicker picker, int, int col, bool &handled) {
        if (picker == core::GridPicker::Lookup && col == cType) {
            handled = true;
            cmdType_Click();
        }
    };
    Gx.Delete = core::STDGRID::DeletePolicy::KeepRowCount;
    Gx.DeleteTestColumn = cFrom;
    Gx.DeleteMovesTo = cFrom;
    Gx.ArrowRule = core::STDGRID::Arrows::Adjacent;
    Gx.InitialRows = rateGridLines + 1;
    Gx.TheFormatString = numberHeading({{"<From", 20},
                                        {"<To", 20},
                                        {"<Room Type", 21},
                                        {">Rate", 19},
                                        {"^Gross", 6},
                                        {">Comm %", 12},
                                        {">Buy", 21},
                                        {">Tax", 13},
                                        {">PFC", 19},
                                        {">PLC", 20},
                                        {">1st Markup", 11},
                                        {">Total", 24},
                                        {">LC", 21},
                                        {">Other Chr", 20},
                                        {">Sell", 17},
                                        {"<Plan", 38}});
    // One width for each column, in the order of the column numbers. They add up to 100, so
    // widening one means narrowing another to keep that total.
    Gx.TheResizes = {8, 8, 7, 6, 4, 5, 6, 5, 6, 6, 5, 6, 6, 6, 6, 10};
}

void FRoomRates::setupAllotmentGrid() {
    allotment = new core::forms::GridBinding(Gi, this);
    allotment->SetAllObjects(GrdInvTrans, txtInvGrid, nullptr, nullptr, nullptr);
    allotment->SetColumnPicker(aDate, BtnInvDATE);
    allotment->SetColumnPicker(aType, cmdInvType);
    // Only Date, Room Type and Commitment get an editor kind. Booked and Balance have none, since
    // the one comes from the stored contract and the other is worked out below.
    Gi.SetObjToArray({QStringLiteral("T"), QStringLiteral("T"), QStringLiteral("T")});
    Gi.SetMoveCols({aDate, aType, aCommitment, -1});
    Gi.column(aDate).picker = core::GridPicker::Calendar;
    Gi.column(aDate).enterClicksPicker = core::GridColumn::EnterClicks::Always;
    Gi.column(aType).picker = core::GridPicker::Lookup;
    Gi.column(aType).enterClicksPicker = core::GridColumn::EnterClicks::Always;
    // Commitment takes numeric keys; the room type any.
    Gi.column(aCommitment).keyFilter = core::GridKeyFilter::Numeric;
    Gi.column(aCommitment).commitEachKeystroke = false;
    Gi.column(aCommitment).formatOnLeave = core::formatNumber(2);
    Gi.BeforeStart = [this](GridEditor, int, int, bool &freeze) { freeze = !cycle_.inputsOpen(); };
    // Balance is Commitment less Booked: 10 committed with 4 booked gives 6.00, and 3 committed
    // with 4 booked gives -1.00. Only a change of Commitment sets it; the other columns leave it
    // as it is.
    Gi.WhenFinish = [this](GridEditor, int row, int col, bool &) {
        if (col == aCommitment)
            Gi.setGrd(row, aBalance,
                      (core::leadingAmount(Gi.Grd(row, aCommitment)) -
                       core::leadingAmount(Gi.Grd(row, aBooked)))
                          .toString(2));
    };
    Gi.WhenPick = [this](core::GridPicker picker, int, int col, bool &handled) {
        if (picker == core::GridPicker::Lookup && col == aType) {
            handled = true;
            cmdInvType_Click();
        }
    };
    Gi.Delete = core::STDGRID::DeletePolicy::KeepRowCount;
    Gi.DeleteTestColumn = aDate;
    Gi.DeleteMovesTo = aDate;
    Gi.ArrowRule = core::STDGRID::Arrows::Adjacent;
    Gi.InitialRows = rateGridLines + 1;
    Gi.TheFormatString = numberHeading(
        {{"<Date", 45}, {"Room Type", 37}, {"Commitment", 39}, {"Booked", 40}, {"Balance", 40}});
    // Five widths that again add up to 100.
    Gi.TheResizes = {25, 20, 20, 17, 18};
}

bool FRoomRates::eventFilter(QObject *watched, QEvent *event) {
    if (watched == GrdTrans->viewport() && event->type() == QEvent::ToolTip) {
        // Only the x position is used, so the tip belongs to the whole column, whatever row the
        // mouse is over.
        const auto *help = static_cast<QHelpEvent *>(event);
        const int col = GrdTrans->columnAt(help->pos().x());
        const QString tip = col == cPFC   ? QStringLiteral("Purchase price in foreign currency")
                            : col == cPLC ? QStringLiteral("Purchase price in local currency")
                            : col == cLC  ? QStringLiteral("Total in local currency")
                                          : QString();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, GrdTrans);
        // The event counts as handled even without a tip; a tip left from another column is hidden
        // and the table's own tooltip handling is not reached.
        return true;
    }
    // The night comes from the calendar: typing in the date cell is refused.
    if (watched == txtInvGrid && event->type() == QEvent::KeyPress && Gi.Col() == aDate) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only keys whose text starts with a printable character are swallowed. Backspace, Tab,
        // Enter and the arrows go on to the base class, so moving through the grid still works.
        if (!key->text().isEmpty() && key->text().at(0).isPrint())
            return true;
    }
    return core::ReferenceDialog::eventFilter(watched, event);
}

// Leaves an empty contract ready for input. Opening the inputs also frees both grids, as their
// BeforeStart hooks ask the cycle each time.
void FRoomRates::startOver() {
    ClearText();
    ClearGrid();
    cycle_.openInputs(true);
}

// Emptying the boxes fires their textChanged handlers, so filling_ is set around it to prevent a
// supplier lookup and a repricing. The Tags are cleared by hand because a box's text and its Tag
// are separate. The grids are not touched, which is why callers here run ClearGrid next.
void FRoomRates::ClearText() {
    filling_ = true;
    cycle_.clear();
    for (QLineEdit *box : {txtHID, txtPRTYCODE, txtPID, txtRep})
        box->setProperty("Tag", QString());
    filling_ = false;
    rrid_ = 0;
    SSTab1->setCurrentIndex(0);
}

// Puts both grids back to 13 rows, also after a long contract had made them longer. The editors
// are hidden first, so none is left standing over a cell that is being emptied.
void FRoomRates::ClearGrid() {
    for (auto [g, b] : {std::pair{&Gx, rates}, std::pair{&Gi, allotment}}) {
        g->HideAll();
        g->cells().clearTexts();
        g->cells().setRows(rateGridLines + 1);
        g->DoFString();
        g->DoResize();
        b->gridChanged();
    }
}

// Reads the price inputs from the text of the cells, has buildRate work them out with the exchange
// rate in the box, and writes the six results back with two decimals. Row 0, the headings, and
// rows past the end are ignored.
void FRoomRates::calculateRow(int row) {
    if (row < 1 || row >= Gx.Rows())
        return;
    const RateBuildUp b = buildRate(
        {core::leadingAmount(Gx.Grd(row, cRate)), Gx.Grd(row, cGross) == u"Y",
         core::leadingAmount(Gx.Grd(row, cComm)), core::leadingAmount(Gx.Grd(row, cTax)),
         core::leadingAmount(Gx.Grd(row, cMarkup)), core::leadingAmount(Gx.Grd(row, cOther))},
        core::leadingAmount(txtExRate->text()));
    Gx.setGrd(row, cBuy, b.buy.toString(2));
    Gx.setGrd(row, cPFC, b.pfc.toString(2));
    Gx.setGrd(row, cPLC, b.plc.toString(2));
    Gx.setGrd(row, cTotal, b.total.toString(2));
    Gx.setGrd(row, cLC, b.lc.toString(2));
    Gx.setGrd(row, cSell, b.sell.toString(2));
}

void FRoomRates::fnCalculateTotal() {
    calculateRow(Gx.Row());
}

// Lines without a rate above zero are passed over, so blank lines stay blank when the exchange
// rate changes.
void FRoomRates::recalculateAll() {
    for (int r = 1; r < Gx.Rows(); ++r)
        if (core::leadingAmount(Gx.Grd(r, cRate)) > Money())
            calculateRow(r);
}

// Takes each grid line, blank ones too, and keeps its row number. The computed prices are left
// out: a line carries only its inputs, and showContract works the prices out again.
std::vector<RateLine> FRoomRates::gatheredLines() const {
    std::vector<RateLine> lines;
    for (int r = 1; r < Gx.Rows(); ++r) {
        RateLine l;
        l.gridRow = r;
        l.from = platform::dates::parseDisplay(Gx.Grd(r, cFrom).trimmed());
        l.to = platform::dates::parseDisplay(Gx.Grd(r, cTo).trimmed());
        l.type = Gx.Grd(r, cType);
        l.inputs = {
            core::leadingAmount(Gx.Grd(r, cRate)),   Gx.Grd(r, cGross) == u"Y",
            core::leadingAmount(Gx.Grd(r, cComm)),   core::leadingAmount(Gx.Grd(r, cTax)),
            core::leadingAmount(Gx.Grd(r, cMarkup)), core::leadingAmount(Gx.Grd(r, cOther))};
        l.plan = Gx.Grd(r, cPlan);
        lines.push_back(l);
    }
    return lines;
}

// The same check that BtnSave_Click makes, here on lines freshly read from the grid.
bool FRoomRates::FoundAnyDateError() {
    return reference::FoundAnyDateError(gatheredLines());
}

// Builds the contract from the screen without changing it. Codes come from the Tags and names from
// the texts, except the currency, whose box holds the code itself. An rrid of 0 goes with a
// contract not yet stored.
RateContract FRoomRates::gathered() const {
    RateContract c;
    c.rrid = rrid_;
    c.hid = txtHID->property("Tag").toString();
    c.hotelName = txtHID->text();
    // toLongLong gives 0 for an empty or non-numeric Tag, so a missing supplier arrives as party
    // code 0.
    c.partyCode = txtPRTYCODE->property("Tag").toString().toLongLong();
    c.supplierName = txtPRTYCODE->text();
    c.pid = txtPID->property("Tag").toString();
    c.projectName = txtPID->text();
    c.cid = txtCID->text();
    c.commission = core::leadingAmount(txtCommission->text());
    c.rep = txtRep->text();
    c.exRate = core::leadingAmount(txtExRate->text());
    c.lines = gatheredLines();
    // Unlike the rate lines, rows without a date are dropped. Each entry keeps its own row number,
    // so nights in rows 1 and 3 give entries numbered 1 and 3.
    for (int r = 1; r < Gi.Rows(); ++r) {
        const QString night = Gi.Grd(r, aDate).trimmed();
        if (night.isEmpty())
            continue;
        c.allotment.push_back({r, platform::dates::parseDisplay(night), Gi.Grd(r, aType),
                               core::leadingAmount(Gi.Grd(r, aCommitment)),
                               core::leadingAmount(Gi.Grd(r, aBooked)),
                               core::leadingAmount(Gi.Grd(r, aBalance))});
    }
    return c;
}

// Fills the emptied form from a contract: boxes first, then the rate lines, then the nights. It
// leaves the state of the cycle to SelectRoomRate.
void FRoomRates::showContract(const RateContract &c) {
    ClearText();
    ClearGrid();
    // Set only after ClearText, which ends by switching filling_ off again.
    filling_ = true;
    rrid_ = c.rrid;
    txtHID->setProperty("Tag", c.hid);
    txtHID->setText(c.hotelName);
    txtPRTYCODE->setProperty("Tag", QString::number(c.partyCode));
    txtPRTYCODE->setText(c.supplierName);
    // Looks the supplier up by code to fill in its user code and current name. The contract's own
    // code and name were set just before and remain if the lookup fails, since the Tag is replaced
    // inside the guarded call.
    core::runGuarded(this, [&] {
        const QString code =
            core::LookupParty(rt().voConData, rt().vbExtCustomer, QStringLiteral("PRTYCODE"),
                              QString::number(c.partyCode), core::controlTarget(txtPartyUCode),
                              core::controlTarget(txtPRTYCODE), QStringLiteral("S"));
        txtPRTYCODE->setProperty("Tag", code);
    });
    txtPID->setProperty("Tag", c.pid);
    txtPID->setText(c.projectName);
    txtRep->setText(c.rep);
    txtCID->setText(c.cid);
    // Must be in its box before the lines are filled, because calculateRow reads the exchange rate
    // from there.
    txtExRate->setText(c.exRate.toString(2));
    txtCommission->setText(c.commission.toString(2));
    filling_ = false;
    // At least 12 lines plus the heading row: 3 stored lines give 13 rows, 20 give 21.
    Gx.cells().setRows(std::max(rateGridLines, int(c.lines.size())) + 1);
    int row = 0;
    for (const RateLine &l : c.lines) {
        ++row;
        Gx.setGrd(row, cFrom, shownDate(l.from));
        Gx.setGrd(row, cTo, shownDate(l.to));
        Gx.setGrd(row, cType, l.type);
        Gx.setGrd(row, cRate, l.inputs.rate.toString(2));
        Gx.setGrd(row, cGross, l.inputs.gross ? QStringLiteral("Y") : QString());
        Gx.setGrd(row, cComm, l.inputs.comm.toString(2));
        Gx.setGrd(row, cTax, l.inputs.tax.toString(2));
        Gx.setGrd(row, cMarkup, l.inputs.markup.toString(2));
        Gx.setGrd(row, cOther, l.inputs.otherCharges.toString(2));
        Gx.setGrd(row, cPlan, l.plan);
        calculateRow(row);
    }
    Gi.cells().setRows(std::max(rateGridLines, int(c.allotment.size())) + 1);
    row = 0;
    for (const Allotment &a : c.allotment) {
        ++row;
        Gi.setGrd(row, aDate, shownDate(a.night));
        Gi.setGrd(row, aType, a.type);
        Gi.setGrd(row, aCommitment, a.commitment.toString(2));
        Gi.setGrd(row, aBooked, a.booked.toString(2));
        // The stored balance is shown as it is; it is worked out anew only when Commitment is
        // edited.
        Gi.setGrd(row, aBalance, a.balance.toString(2));
    }
    rates->gridChanged();
    allotment->gridChanged();
}

// Runs after each pick of hotel, supplier or project and again after a save. Until all three boxes
// are filled it does nothing, so the first picks on an empty form only set their own box.
void FRoomRates::SelectRoomRate() {
    const QString hid = txtHID->property("Tag").toString();
    const QString pid = txtPID->property("Tag").toString();
    const qint64 party = txtPRTYCODE->property("Tag").toString().toLongLong();
    if (txtHID->text().trimmed().isEmpty() || txtPRTYCODE->text().trimmed().isEmpty() ||
        txtPID->text().trimmed().isEmpty())
        return;
    std::optional<RateContract> found;
    platform::StoredCopy copy;
    if (!core::runGuarded(this, [&] {
            copy = contractCopy(rt().voConData, hid, party, pid);
            found = loadContract(rt().voConData, hid, party, pid);
        }))
        return;
    if (found) {
        // The copy and the stored state are handed to the cycle after this call, because
        // showContract clears the cycle through ClearText.
        showContract(*found);
        cycle_.keepCopy(rt().voConData, std::move(copy));
        cycle_.showStored(BtnHID);
        return;
    }
    // With no stored contract on screen, the user is entering a new one for these three codes, so
    // what has been typed so far is kept.
    if (!cycle_.loaded())
        return;
    // The stored contract shown before is put away; hotel and supplier stay.
    filling_ = true;
    for (QLineEdit *box : {txtCID, txtCommission, txtExRate, txtPID, txtRep}) {
        box->clear();
        box->setProperty("Tag", QString());
    }
    filling_ = false;
    ClearGrid();
    rrid_ = 0;
    // From here on the form counts as a new contract: BtnSave_Click passes loaded() to
    // saveContract as its stored flag, and rrid_ is already 0.
    cycle_.setLoaded(false);
    cycle_.openInputs(true);
}

namespace {
// Turns a box's place within its parent into the position passed to the pick list. A box at y =
// 100 gives 100 * 15 + 4500 = 6000.
qint64 pickTop(const QWidget *w) {
    return qint64(w->y()) * 15 + 4500;
}
// As pickTop, with the caller's own offset: x = 20 and offset 3350 give 3650.
qint64 pickLeft(const QWidget *w, int offset) {
    return qint64(w->x()) * 15 + offset;
}
} // namespace

// When pickFromList returns false, the form and the focus stay as they were. Otherwise the
// contract is loaded before the Tab key is sent on.
void FRoomRates::BtnHID_Click() {
    if (!pickFromList(hotelPickSql(),
                      core::padded("<Hotel Name", 71) + u'|' + core::padded("<ID", 34) + u'|',
                      pickTop(txtHID), pickLeft(txtHID, 3350), QStringLiteral("txtHID")))
        return;
    SelectRoomRate();
    core::sendKeys(QStringLiteral("{TAB}"), this);
}

void FRoomRates::BtnPRTYCODE_Click() {
    // Keeps the user-code handler quiet during the pick, so a user code written by it starts no
    // second lookup that would replace the Tag. It is switched off again even when nothing was
    // picked.
    filling_ = true;
    const bool shown = pickFromList(
        hotelSupplierPickSql(),
        core::padded("<Supplier Name", 71) + u'|' + core::padded("<Code", 36) + u'|',
        pickTop(txtPRTYCODE), pickLeft(txtPRTYCODE, 3350), QStringLiteral("txtPRTYCODE"));
    filling_ = false;
    if (!shown)
        return;
    SelectRoomRate();
    core::sendKeys(QStringLiteral("{TAB}"), this);
}

void FRoomRates::cmdPID_Click() {
    if (!pickFromList(projectPickSql(),
                      core::padded("<Project Descrption", 70) + u'|' + core::padded("<ID", 34) +
                          u'|',
                      pickTop(txtPID), pickLeft(txtPID, 3350), QStringLiteral("txtPID")))
        return;
    SelectRoomRate();
    core::sendKeys(QStringLiteral("{TAB}"), this);
}

// The currency is not one of the three codes that find a contract, so nothing is loaded after this
// pick; the same holds for the rep.
void FRoomRates::BtnCID_Click() {
    if (pickFromList(currencyPickSql(),
                     core::padded("<Currency Description", 70) + u'|' + core::padded("<CID", 36) +
                         u'|',
                     pickTop(txtCID), pickLeft(txtCID, 500), QStringLiteral("txtCID")))
        core::sendKeys(QStringLiteral("{TAB}"), this);
}

void FRoomRates::cmdRep_Click() {
    if (pickFromList(repPickSql(), core::padded("<User Name", 70) + u'|' + core::padded("<ID", 35),
                     4500, 3350, QStringLiteral("SelectUsers")))
        core::sendKeys(QStringLiteral("{TAB}"), this);
}

// Called from the rate grid's WhenPick. The list is placed by txtGrid, the in-cell editor, so it
// follows the cell being edited.
void FRoomRates::cmdType_Click() {
    pickFromList(roomTypeListSql(), core::padded("<Room Type", 109) + u'|', pickTop(txtGrid) + 0,
                 pickLeft(txtGrid, 50), QStringLiteral("FRRMRoomType"));
}

// The allotment grid's counterpart, with its own target name to tell the two grids' picks apart.
void FRoomRates::cmdInvType_Click() {
    pickFromList(roomTypeListSql(), core::padded("<Room Type", 109) + u'|', pickTop(txtInvGrid),
                 pickLeft(txtInvGrid, 50), QStringLiteral("FRRMRoomInvType"));
}

bool FRoomRates::enterPressed(QWidget *focused) {
    // Enter in a user code keeps the focus there, so the supplier it found shows.
    return focused == txtPartyUCode && !txtPartyUCode->text().isEmpty();
}

// BtnCancel_Click comes here too, so leaving a shown contract that way asks for the same right.
void FRoomRates::BtnNew_Click() {
    if (!core::CheckUserRights(QStringLiteral("01.14.01.01")))
        return;
    cycle_.newRecord(txtHID);
    ClearText();
    ClearGrid();
}

void FRoomRates::BtnEdit_Click() {
    if (!core::CheckUserRights(QStringLiteral("01.14.01.02")))
        return;
    // The grids need no unlocking of their own, as they follow the cycle's inputs.
    cycle_.edit(txtHID);
}

void FRoomRates::BtnSave_Click() {
    if (!core::CheckUserRights(QStringLiteral("01.14.01.03")) || !cycle_.inputsOpen())
        return;
    // An amount still in an open editor is not in its cell yet. Leaving the cell commits it and
    // reprices the line; without this, gathered would read the old value.
    if (Gx.editor().visible)
        rates->LeaveCell();
    if (Gi.editor().visible)
        allotment->LeaveCell();
    // Gathered once, so both checks and the save work on the same values.
    const RateContract c = gathered();
    if (const auto refusal = checkContract(c)) {
        cycle_.refuse(*refusal);
        return;
    }
    if (reference::FoundAnyDateError(c.lines)) {
        core::showRefusal(this, {QStringLiteral("Invalid Date"), QString()}, core::programTitle());
        return;
    }
    // Read before the save, so that it tells whether the contract was already stored when Save was
    // pressed, whatever the cycle does to its state meanwhile.
    const bool stored = cycle_.loaded();
    qint64 rrid = 0;
    if (!cycle_.save({},
                     [&] {
                         rrid = saveContract(rt().voConData, core::YearContext::fromRunTime(), c,
                                             stored, rt().viUID, QDate::currentDate());
                     },
                     {}, {}))
        return;
    // Reached only after a successful save; a failed one leaves the form and the former id as they
    // were.
    rrid_ = rrid;
    Gx.HideAll();
    Gi.HideAll();
    // The nights show what was stored: Booked as invoicing left it.
    SelectRoomRate();
    platform::Messages::inform(QStringLiteral("Saved Successfully"), core::programTitle(), this);
}

void FRoomRates::BtnDelete_Click() {
    if (!core::CheckUserRights(QStringLiteral("01.14.01.04")))
        return;
    // The form is emptied only when remove reports success, so a delete that did not go through
    // leaves the contract on screen.
    if (cycle_.remove([&] { deleteContract(rt().voConData, rrid_); })) {
        ClearText();
        ClearGrid();
        cycle_.openInputs(true);
    }
}

void FRoomRates::BtnCancel_Click() {
    // A contract that is only being shown is put away for a new one. With the inputs open, or
    // nothing loaded, Cancel asks to leave the form instead.
    if (cycle_.loaded() && !cycle_.inputsOpen()) {
        BtnNew_Click();
        return;
    }
    askToExit(QStringLiteral("Are you sure you want to Exit this Form"));
}

// Makes the form available by name; each request to the factory builds a new dialog without a
// parent.
void registerRoomRatesForm() {
    core::FormRegistry::instance().registerForm(QStringLiteral("FRoomRates"),
                                                [] { return new FRoomRates(); });
}

} // namespace tarvik::travel::reference::forms
