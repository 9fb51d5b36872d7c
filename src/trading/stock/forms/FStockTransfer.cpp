/*
 * Lets the user enter, look up, change and delete stock transfers, one at a time. The chosen
 * transfer type sets the party caption and the next number. Entry runs from the grid cells through
 * gridLines() into a TransferRecord, which is checked and then saved; loading runs the other way,
 * through DisplayTransferDetail() and showLines(). mTransFind and mTransferId decide whether a
 * save adds a transfer or changes the loaded one. Openers set mTransferType before the window is
 * first shown or a transfer is loaded, because the list of types comes from its family.
 */
#include "trading/stock/forms/FStockTransfer.h"

#include "core/forms/GridBinding.h"
#include "core/posting/NumberSeries.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/session/TextFormat.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/Guarded.h"
#include "core/ui/UserRights.h"
#include "lookup/FInvSubList.h"
#include "platform/Dates.h"
#include "platform/Messages.h"
#include "trading/common/LineFigures.h"
#include "trading/stock/forms/ItemListPanel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>

namespace tarvik::trading::stock::forms {

using core::rt;
using platform::Messages;
using platform::Money;
using platform::Quantity;

namespace {

constexpr int TransferGridRows = 13; // the heading and 12 lines

// Two decimals and a trailing space, so a quantity of 5 shows as "5.00 ". Code that reads the cell
// back has to accept that space.
QString transferQtyCell(const Quantity &q) {
    return q.toString(2) + QLatin1Char(' ');
}

// Asked for afresh at each database call, so the window holds no year of its own.
core::YearContext transferYear() {
    return core::YearContext::fromRunTime();
}

} // namespace

FStockTransfer::FStockTransfer(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FStockTransfer"));
    if (rt().mainWindow && rt().mainWindow->widget())
        setWindowIcon(rt().mainWindow->widget()->windowIcon());
    // The object names given to the controls matter beyond layout: warn() finds the control to
    // focus by its name. Renaming one here means renaming it in the refusals too.
    lblName = core::namedChildAt<QLabel>(this, QStringLiteral("lblName"), 700, 120, 4000, 400);
    imgName = core::namedChildAt<QLabel>(this, QStringLiteral("imgName"), 120, 120, 480, 400);
    QFont heading = lblName->font();
    heading.setBold(true);
    heading.setPointSize(heading.pointSize() + 4);
    lblName->setFont(heading);

    SSTab1 = core::namedChildAt<QTabWidget>(this, QStringLiteral("SSTab1"), 120, 600, 11000, 6200);
    auto *detail = new QWidget;
    auto *other = new QWidget;
    SSTab1->addTab(detail, QStringLiteral("Transfer Detail"));
    SSTab1->addTab(other, QStringLiteral("Other Details"));

    const auto caption = [](QWidget *page, const char *name, qint64 left, qint64 top,
                            const char *text) {
        return core::namedChildAt<QLabel>(page, QString::fromLatin1(name), left, top, 1500, 285,
                                          QString::fromLatin1(text));
    };
    caption(detail, "lblType", 120, 200, " Transfer Type");
    cmInvType =
        core::namedChildAt<QComboBox>(detail, QStringLiteral("cmInvType"), 1700, 200, 3600, 285);
    // Hidden partner of cmInvType: the item at an index here holds the type number for the name at
    // the same index there. Both boxes must be filled and moved together, because currentType()
    // reads this one.
    cmTypeId = core::namedChild<QComboBox>(detail, QStringLiteral("cmTypeId"));
    cmTypeId->hide();
    caption(detail, "lblInvNo", 5600, 200, " Transfer No");
    txtInvNo =
        core::namedChildAt<QLineEdit>(detail, QStringLiteral("txtInvNo"), 7200, 200, 1800, 285);
    caption(detail, "lblDate", 120, 560, " Transfer Date");
    DtpBDate =
        core::namedChildAt<QLineEdit>(detail, QStringLiteral("DtpBDate"), 1700, 560, 1800, 285);
    // Two digits, three letters and four digits, as in 05/Mar/2024. The text from toDisplay() has
    // to fit this mask, and parseDisplay() reads it back when the record is gathered.
    DtpBDate->setInputMask(QStringLiteral("99/AAA/9999"));
    caption(detail, "lblRef", 5600, 560, " Transfer Ref");
    txtRef = core::namedChildAt<QLineEdit>(detail, QStringLiteral("txtRef"), 7200, 560, 3000, 285);
    lblSupp = caption(detail, "lblSupp", 120, 920, "  Supp.Detail");
    txtSupp =
        core::namedChildAt<QLineEdit>(detail, QStringLiteral("txtSupp"), 1700, 920, 4000, 285);
    BtnHSupp =
        core::namedChildAt<QPushButton>(detail, QStringLiteral("BtnHSupp"), 5750, 920, 330, 285);
    BtnHSupp->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // Carries the code of a picked party. It is never seen; a change of its text runs
    // partyCodeChanged(), which stores the code.
    txtRepCustSuppId = core::namedChild<QLineEdit>(detail, QStringLiteral("txtRepCustSuppId"));
    txtRepCustSuppId->hide();

    GrdTrans =
        core::namedChildAt<QTableView>(detail, QStringLiteral("GrdTrans"), 120, 1350, 10600, 3900);
    txtGrid = core::namedChild<QLineEdit>(detail, QStringLiteral("txtGrid"));
    cmbUnit = core::namedChild<QComboBox>(detail, QStringLiteral("cmbUnit"));
    BtnHGrd = core::namedChild<QPushButton>(detail, QStringLiteral("BtnHGrd"));
    BtnHGrd->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    fmeItemList = new ItemListPanel(detail);
    fmeItemList->move(core::twipsToPixels(1400), core::twipsToPixels(1700));

    caption(detail, "lblTotal", 5600, 5400, "  Total ");
    lblQtyGt =
        core::namedChildAt<QLabel>(detail, QStringLiteral("lblQtyGt"), 7200, 5400, 1500, 285);
    lblQtyGt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labAmtGt =
        core::namedChildAt<QLabel>(detail, QStringLiteral("labAmtGt"), 8800, 5400, 1500, 285);

    caption(other, "lblDesc", 120, 200, "Description");
    txtDesc1 =
        core::namedChildAt<QLineEdit>(other, QStringLiteral("txtDesc1"), 1700, 200, 7000, 285);
    txtDesc2 =
        core::namedChildAt<QLineEdit>(other, QStringLiteral("txtDesc2"), 1700, 560, 7000, 285);
    txtDesc3 =
        core::namedChildAt<QLineEdit>(other, QStringLiteral("txtDesc3"), 1700, 920, 7000, 285);
    lblRep = caption(other, "lblRep", 120, 1400, "Representative");
    txtRep = core::namedChildAt<QLineEdit>(other, QStringLiteral("txtRep"), 1700, 1400, 4000, 285);
    txtRepId = core::namedChild<QLineEdit>(other, QStringLiteral("txtRepId"));
    cmdHRep =
        core::namedChildAt<QPushButton>(other, QStringLiteral("cmdHRep"), 5750, 1400, 330, 285);
    for (QWidget *w : std::initializer_list<QWidget *>{lblRep, txtRep, txtRepId, cmdHRep})
        w->hide();

    BtnBack = core::namedChildAt<QPushButton>(this, QStringLiteral("BtnBack"), 3900, 6950, 1250,
                                              400, QStringLiteral("&Back"));
    BtnNext = core::namedChildAt<QPushButton>(this, QStringLiteral("BtnNext"), 5200, 6950, 1250,
                                              400, QStringLiteral("&Next"));
    BtnSave = core::namedChildAt<QPushButton>(this, QStringLiteral("BtnSave"), 6500, 6950, 1250,
                                              400, QStringLiteral("&Save"));
    BtnDelete = core::namedChildAt<QPushButton>(this, QStringLiteral("BtnDelete"), 7800, 6950, 1250,
                                                400, QStringLiteral("&Delete"));
    BtnCancel = core::namedChildAt<QPushButton>(this, QStringLiteral("BtnCancel"), 9100, 6950, 1250,
                                                400, QStringLiteral("&Cancel"));
    BtnNext->setToolTip(QStringLiteral("Next --> Move Forward"));
    BtnBack->setToolTip(QStringLiteral("Back --> Move Backward"));
    // With autoDefault off, a focused button leaves Enter unhandled, so the key goes up to
    // keyPressEvent(), which can move the focus on instead of clicking.
    for (QPushButton *b : {BtnBack, BtnNext, BtnSave, BtnDelete, BtnCancel, BtnHSupp})
        b->setAutoDefault(false);

    // Must come before ResetTransferForm() below, which sizes and fills the grid, and before
    // anything calls GrdTrans_EnterCell(), which uses the binding made in here.
    setUpGrid();

    connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSave_Click(); });
    connect(BtnDelete, &QPushButton::clicked, this, [this] { BtnDelete_Click(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancel_Click(); });
    connect(BtnNext, &QPushButton::clicked, this, [this] { BtnNext_Click(); });
    connect(BtnBack, &QPushButton::clicked, this, [this] { BtnBack_Click(); });
    connect(BtnHSupp, &QPushButton::clicked, this, [this] { BtnHSupp_Click(); });
    // activated comes from a choice by the user and not from setCurrentIndex(), so resetting or
    // loading can move the box without running cmInvType_Click().
    connect(cmInvType, &QComboBox::activated, this, [this](int index) { cmInvType_Click(index); });
    // textChanged also fires when code sets the text, which is how a picked code gets noticed. The
    // number box below uses textEdited instead, so writing the next number there does not count as
    // typing.
    connect(txtRepCustSuppId, &QLineEdit::textChanged, this, [this] { partyCodeChanged(); });
    connect(txtInvNo, &QLineEdit::textEdited, this, [this] { mEnterAsTab = true; });
    connect(txtInvNo, &QLineEdit::returnPressed, this, [this] {
        // Text that is not a number converts to 0 and loads nothing, so Enter on "abc" or on an
        // empty box has no effect here.
        if (txtInvNo->text().trimmed().toDouble() > 0)
            DisplayTransferDetail(currentType(), txtInvNo->text().trimmed());
    });
    connect(fmeItemList, &ItemListPanel::productChosen, this,
            [this](const ProductSearchRow &p) { productChosen(p.product, p.name); });
    connect(fmeItemList, &ItemListPanel::cancelled, this, [this] { GrdTrans_EnterCell(); });
    resize(core::twipsToPixels(11300), core::twipsToPixels(7500));
    ResetTransferForm();
}

FStockTransfer::~FStockTransfer() = default;

// Describes the columns, hangs the form's own steps on the grid's hooks, and then binds the grid
// to its view and editors. The hooks use lineProduct_, fmeItemList and the column item lists, so
// the panel must exist by the time they run.
void FStockTransfer::setUpGrid() {
    // One entry per column from the left, empty where the user does not edit. The filled places 0,
    // 1, 3, 5 and 8 are the same columns that get a width in ResetTransferForm(), so change the
    // two lists together.
    Gx.SetObjToArray({QStringLiteral("T"), QStringLiteral("T"), QString(), QStringLiteral("L"),
                      QString(), QStringLiteral("T"), QString(), QString(), QStringLiteral("T")});
    // The order in which the cursor visits the cells, closed by -1. Rate, Amount, Group and
    // ProductCode are left out because the code fills them.
    Gx.SetMoveCols({Code, Product, Unit, Qty, Text, -1});
    Gx.InitialRows = TransferGridRows;
    Gx.AllowDeleteRow = false;
    Gx.column(Code).maxLength = 25;
    Gx.column(Product).picker = core::GridPicker::Lookup;
    Gx.column(Product).enterClicksPicker = core::GridColumn::EnterClicks::Always;
    Gx.column(Product).maxLength = 50;
    Gx.column(Qty).keyFilter = core::GridKeyFilter::Numeric;
    // A cell that holds no number, or more places than it shows, keeps its text, so the save
    // names it.
    Gx.column(Qty).formatOnLeave = [](const QString &text) {
        const auto qty = core::readLeadingQuantity(text);
        // "5" becomes "5.00 ", while "abc" stays as typed for the save check to report.
        return qty && !core::hasDecimalsBeyond(text, common::lineCellDecimals)
                   ? transferQtyCell(*qty)
                   : text;
    };
    Gx.column(Text).maxLength = 200;
    // The item list belongs to the column and not to a row, so it is rebuilt for the row's own
    // product each time a unit cell opens.
    Gx.BeforeStart = [this](core::GridEditor, int row, int col, bool &) {
        if (col == Unit)
            fillUnitBox(row);
    };
    Gx.BeforeFinish = [this](core::GridEditor, int row, int col, QVariant &value, bool &) {
        // A line's rate is the purchase rate of the unit chosen.
        if (col != Unit)
            return;
        const QStringList &units = Gx.column(Unit).items;
        // For the unit column the value is a position in the item list, not the unit's text. A
        // position outside the list leaves the old rate in place.
        const int index = value.toInt();
        if (index < 0 || index >= units.size())
            return;
        if (const auto p = productForLine(rt().voConData, Gx.Grd(row, ProductCode).toLongLong()))
            Gx.setGrd(row, Rate, unitRate(*p, units.at(index)).toString(4));
    };
    Gx.WhenFinish = [this](core::GridEditor, int, int, bool &) { RecalculateTransferLines(); };
    // Marking the pick as handled lets the form show its own item list. mEnterAsTab goes off so
    // that an Enter reaching the form while the list is in use does not move the focus.
    Gx.WhenPick = [this](core::GridPicker, int, int, bool &handled) {
        handled = true;
        mEnterAsTab = false;
        fmeItemList->open();
    };
    // Rows() counts the heading, so with 13 rows the last line is row 12; leaving its text cell
    // adds a row and entry can go on. For a typed code the hook takes over the move itself: to
    // Unit when the code is known, otherwise to Product, where the item list can be opened.
    Gx.BeforeEnter = [this](int row, int col, bool &handled) {
        if (col == Text && row == Gx.Rows() - 1)
            Gx.cells().appendRow();
        if (col != Code)
            return;
        const QString typed = Gx.editor().text.trimmed();
        if (typed.isEmpty())
            return;
        handled = true;
        // Stays empty for an unknown code and also when the read fails, so both cases end on the
        // Product cell.
        std::optional<qint64> product;
        core::runGuarded(this, [&] { product = productByUserCode(rt().voConData, typed); });
        if (product) {
            lineProduct_ = *product;
            LoadProductIntoLine(*product);
            // LoadProductIntoLine() has just put the product's own code in the cell. It is kept
            // across the move and written again, so the cell ends with that code whatever the move
            // does with the typed text.
            const QString userCode = Gx.Grd(row, Code);
            Gx.gridCellChanged(row, Unit);
            Gx.setGrd(row, Code, userCode);
        } else {
            Gx.gridCellChanged(row, Product);
        }
    };
    binding_ = new core::forms::GridBinding(Gx, this);
    binding_->SetAllObjects(GrdTrans, txtGrid, nullptr, cmbUnit, nullptr);
    binding_->SetPickerButton(BtnHGrd);
    // After the binding's own filters, so that Delete is seen here first.
    txtGrid->installEventFilter(this);
    // Qt calls the filter installed last first, so moving these two calls above the binding would
    // let it see the key before eventFilter() does.
    GrdTrans->installEventFilter(this);
}

// Fills the unit choices for the product on this row. The list is emptied first, so a row without
// a product, or a failed read, shows no units left over from another row.
void FStockTransfer::fillUnitBox(int row) {
    auto &items = Gx.column(Unit).items;
    items.clear();
    std::optional<LineProduct> p;
    core::runGuarded(
        this, [&] { p = productForLine(rt().voConData, Gx.Grd(row, ProductCode).toLongLong()); });
    if (!p)
        return;
    for (const LineUnit &u : p->units)
        items << u.unit;
    // An empty cell gets the product's selected unit; a unit already chosen is kept.
    // LoadProductIntoLine() blanks the cell, so a new product gets its default here. selectedUnit
    // must be a valid position in units.
    if (Gx.Grd(row, Unit).isEmpty())
        Gx.setGrd(row, Unit, p->units[size_t(p->selectedUnit)].unit);
}

// Writes a product into the current row, so the cursor must already be on the line meant. Returns
// false and leaves the line as it was when the code is not positive, the product is unknown or the
// read fails.
bool FStockTransfer::LoadProductIntoLine(qint64 product) {
    if (product <= 0)
        return false;
    std::optional<LineProduct> p;
    core::runGuarded(this, [&] { p = productForLine(rt().voConData, product); });
    if (!p)
        return false;
    const int row = Gx.Row();
    Gx.setGrd(row, Code, p->userCode);
    Gx.setGrd(row, Product, p->name);
    Gx.setGrd(row, ProductCode, QString::number(p->product));
    Gx.setGrd(row, Group, QString::number(p->groupCode));
    const LineUnit &unit = p->units[size_t(p->selectedUnit)];
    // Left blank for fillUnitBox() to fill when the cell opens. The rate written next is already
    // that of the selected unit, so the two agree.
    Gx.setGrd(row, Unit, QString());
    Gx.setGrd(row, Rate, unit.purchaseRate.toString(4));
    Gx.column(Unit).items.clear();
    for (const LineUnit &u : p->units)
        Gx.column(Unit).items << u.unit;
    return true;
}

// Takes the choice from the item list. The stock text for the main window is read under its own
// guard, so a failure there still lets the cursor go on to the unit cell.
void FStockTransfer::productChosen(qint64 product, const QString &name) {
    lineProduct_ = product;
    if (LoadProductIntoLine(product) && rt().mainWindow) {
        core::runGuarded(this, [&] {
            rt().mainWindow->setPanelText(
                2, currentStockText(rt().voConData, transferYear(), product, name));
        });
    }
    Gx.gridCellChanged(Gx.Row(), Unit);
    GrdTrans->setFocus();
}

// The type number behind the chosen name, or 0 when no type is listed or selected. Callers treat 0
// as having no type.
int FStockTransfer::currentType() const {
    const int i = cmTypeId->currentIndex();
    return i < 0 ? 0 : cmTypeId->itemText(i).toInt();
}

// Puts headings, totals, date, grid and type list back to their starting state. It leaves the
// reference, the party text and the stored ids alone; clearWindow() deals with those. With no
// known family the type boxes stay empty and currentType() gives 0.
void FStockTransfer::ResetTransferForm() {
    const auto family = transferFamily(mTransferType);
    if (family == TransferFamily::Inwards) {
        lblName->setText(QStringLiteral("Stock Inwards"));
        imgName->setPixmap(style()->standardIcon(QStyle::SP_ArrowDown).pixmap(24, 24));
    } else if (family == TransferFamily::Outwards) {
        lblName->setText(QStringLiteral("Stock Outwards"));
        imgName->setPixmap(style()->standardIcon(QStyle::SP_ArrowUp).pixmap(24, 24));
    }
    labAmtGt->clear();
    lblQtyGt->clear();
    for (QLineEdit *box : {txtDesc1, txtDesc2, txtDesc3})
        box->clear();
    DtpBDate->setText(platform::dates::toDisplay(rt().workingDate()));
    Gx.Clear();
    Gx.cells().setCols(Columns);
    Gx.cells().setRows(TransferGridRows);
    // Headings by position, with < for left and > for right alignment. Amount stands at position
    // 7, where the width below is 0: the column is calculated but hidden.
    Gx.TheFormatString =
        QStringLiteral("<Code|<Product Description||<Unit||>Qty||>Amount|<Description|||||||||||");
    Gx.DoFString();
    const QList<int> widths = {900, 4200, 0, 800, 0, 1200, 0, 0, 3600};
    for (int c = 0; c < Columns; ++c)
        GrdTrans->setColumnWidth(c, core::twipsToPixels(c < widths.size() ? widths[c] : 0));
    // A column is hidden when its width is 0 or when it lies beyond the nine widths listed, which
    // keeps the working columns out of sight.
    for (int c = 0; c < Columns; ++c)
        GrdTrans->setColumnHidden(c, c >= widths.size() || widths[c] == 0);

    cmInvType->clear();
    cmTypeId->clear();
    if (family) {
        core::runGuarded(this, [&] {
            // Name and number are added in the same pass, which keeps the two boxes in step.
            for (const TransferTypeEntry &e : transferTypesOf(rt().voConData, *family)) {
                cmInvType->addItem(e.name);
                cmTypeId->addItem(QString::number(e.type));
            }
        });
    }
    if (cmInvType->count() > 0) {
        // typeIndex_ remembers the user's last choice, so a cleared form returns to it. A position
        // that no longer fits falls back to the first: 2 is kept with three types but becomes 0
        // with two.
        const int index = typeIndex_ <= 0 || typeIndex_ >= cmInvType->count() ? 0 : typeIndex_;
        cmInvType->setCurrentIndex(index);
        cmTypeId->setCurrentIndex(index);
    }
    applyTransferType();
    fmeItemList->close();
    Gx.HideAll();
}

// Fits the party field to the current type and shows the next number of its series. It overwrites
// txtInvNo, so a loaded transfer's own number must be written after this call.
void FStockTransfer::applyTransferType() {
    lblRep->hide();
    txtRep->hide();
    cmdHRep->hide();
    txtSupp->setReadOnly(true);
    const int type = currentType();
    const auto t = transferType(type);
    if (!t)
        return;
    lblSupp->setText(t->caption);
    // A vehicle is typed in by hand. For the other parties the box stays read-only and
    // BtnHSupp_Click() offers a list, which it does not do for a vehicle.
    if (t->party == TransferParty::Vehicle) {
        txtSupp->setReadOnly(false);
        if (type == 33)
            txtSupp->clear();
    }
    // This number is for display while entering; after a save, the number returned by the save is
    // the one that counts.
    core::runGuarded(this, [&] {
        txtInvNo->setText(
            QString::number(core::PeekNextNumber(rt().voConData, transferYear(), t->series())));
    });
}

void FStockTransfer::cmInvType_Click(int index) {
    if (index < 0)
        return;
    // The hidden box has to move before applyTransferType(), which reads the type from it.
    cmTypeId->setCurrentIndex(index);
    typeIndex_ = index;
    applyTransferType();
    mEnterAsTab = true;
    focusNextChild();
}

// Stores a picked code as either a party or a representative. Both are zeroed first, so a pick
// never leaves the other kind behind. An empty or zero text is ignored, so emptying the box does
// not reset the codes; clearWindow() does that itself.
void FStockTransfer::partyCodeChanged() {
    const qint64 value = txtRepCustSuppId->text().trimmed().toLongLong();
    if (value <= 0)
        return;
    partyCode_ = 0;
    repId_ = 0;
    const auto t = transferType(currentType());
    if (!t)
        return;
    if (t->party == TransferParty::Customer || t->party == TransferParty::Supplier)
        partyCode_ = value;
    else if (t->party == TransferParty::Representative)
        repId_ = value;
}

void FStockTransfer::BtnHSupp_Click() {
    if (cmInvType->count() == 0)
        return;
    const auto t = transferType(currentType());
    if (!t || t->party == TransferParty::Vehicle)
        return;
    lookup::LookupQuery query;
    QString heading;
    if (t->party == TransferParty::Representative) {
        heading = QStringLiteral("<Representative Name                                           "
                                 "        |<Code                               |");
        query = lookup::LookupQuery(QStringLiteral(
            "SELECT REPNAME, REPUCODE, REPALIAS, REPID FROM QEL0002_REP ORDER BY REPNAME"));
    } else {
        // Customers and suppliers share one query and differ in the bound value, 0 for customers
        // and 1 for suppliers.
        const bool customer = t->party == TransferParty::Customer;
        heading = customer ? QStringLiteral("<Customer Name                                     "
                                            "                    |<Code                          "
                                            "     |")
                           : QStringLiteral("<Supplier Name                                     "
                                            "                    |<Code                          "
                                            "     |");
        // A customer list can come from a second table, depending on vbExtCustomer; suppliers have
        // one source. The name goes in through arg() because a bound parameter cannot stand for a
        // table.
        const QString table =
            customer && rt().vbExtCustomer ? QStringLiteral("CQEL0002") : QStringLiteral("QEL0002");
        query = lookup::LookupQuery(
            QStringLiteral("SELECT P.PRTYNAME, P.PRTYUSRCODE, N.ACGRPCODE, P.PRTYCODE FROM %1 P "
                           "INNER JOIN QEL0011 N ON N.NACCODE = P.NACCODE INNER JOIN QEL0010 G ON "
                           "G.ACGRPCODE = N.ACGRPCODE WHERE P.PRTYCUSTORSUPP = ? ORDER BY "
                           "P.PRTYNAME")
                .arg(table),
            {customer ? 0 : 1});
    }
    // Built from the layout above: tab top 600, txtSupp top 920 and height 285, plus 1400, gives
    // 3205. The left is 120 + 1700 - 1750 = 70. If those controls move, these sums must follow.
    const qint64 top = 600 + 920 + 285 + 1400;
    const qint64 left = 120 + 1700 - 1750;
    core::runGuarded(this, [&] {
        lookup::showInvList(this, query, heading, QStringLiteral("TransferCS"), top, left, false);
    });
}

// Reads each row below the heading, blank ones included, so lines[row - 1] belongs to grid row
// "row"; eventFilter() relies on that. With cells given, the figures are read through it, so the
// record carries the readings to the check. Without it, a quantity that cannot be read counts as
// zero, which suits running totals.
std::vector<TransferLine> FStockTransfer::gridLines(core::GatheredCells *cells) const {
    std::vector<TransferLine> lines;
    for (int row = 1; row < Gx.Rows(); ++row) {
        TransferLine l;
        l.row = row;
        l.userCode = Gx.Grd(row, Code);
        l.productName = Gx.Grd(row, Product);
        l.unit = Gx.Grd(row, Unit);
        const QString qty = Gx.Grd(row, Qty);
        l.qty = cells ? cells->quantity(row, "Qty", qty, common::lineCellDecimals)
                      : core::readLeadingQuantity(qty).value_or(Quantity());
        const QString rate = Gx.Grd(row, Rate);
        l.rate = cells ? cells->typed(core::rowField(row, "Rate"), rate, core::anyColumnAmount)
                       : core::readTypedAmount(rate, 4).amount;
        // Worked out from quantity and rate rather than read from the Amount cell, so an outdated
        // cell cannot reach the record.
        l.amount = lineAmount(l.qty, l.rate);
        l.text = Gx.Grd(row, Text);
        l.groupCode = Gx.Grd(row, Group).toLongLong();
        l.product = Gx.Grd(row, ProductCode).toLongLong();
        lines.push_back(l);
    }
    return lines;
}

// Rewrites the amounts and the total quantity from what the grid holds now. Lines that are not
// complete are passed over, so blank rows do not fill up with zero amounts.
void FStockTransfer::RecalculateTransferLines() {
    lblQtyGt->clear();
    std::vector<TransferLine> lines = gridLines();
    for (const TransferLine &l : lines)
        if (isCompleteLine(l))
            Gx.setGrd(l.row, Amount, lineAmount(l.qty, l.rate).toString(2));
    lblQtyGt->setText(totalQuantity(lines).toString(2));
}

TransferRecord FStockTransfer::gatheredRecord() const {
    TransferRecord t;
    // The id is set just for a loaded transfer; a new one is gathered without it.
    if (mTransFind && mTransferId > 0)
        t.tranId = qint64(mTransferId);
    t.type = currentType();
    t.number = txtInvNo->text().trimmed();
    t.date = platform::dates::parseDisplay(DtpBDate->text());
    t.reference = txtRef->text();
    t.partyText = txtSupp->text();
    t.partyCode = partyCode_;
    t.repId = repId_;
    t.description1 = txtDesc1->text();
    t.description2 = txtDesc2->text();
    t.description3 = txtDesc3->text();
    t.lines = gridLines(&t.cells);
    return t;
}

bool FStockTransfer::rightGranted(TransferAction action) {
    // Rights go by the family of the type shown, whoever opened the window.
    const int type = currentType() > 0 ? currentType() : mTransferType;
    // An empty name means that no right is needed for this action, so it is granted.
    const QString right = transferRight(type, action);
    return right.isEmpty() || core::CheckUserRights(right);
}

void FStockTransfer::warn(const StockRefusal &refusal) {
    Messages::show(refusal.message, core::programTitle(), platform::Buttons::Ok,
                   platform::Icon::Exclamation, this);
    // The grid needs more than focus: the cursor is put on a cell and entered, so that its editor
    // opens. Any other name is looked up among the child controls, and the focus stays put if none
    // has it.
    if (refusal.focus == QLatin1String("GrdTrans")) {
        Gx.gridCellChanged(Gx.Row(), Code);
        GrdTrans->setFocus();
        GrdTrans_EnterCell();
    } else if (QWidget *w = findChild<QWidget *>(refusal.focus)) {
        w->setFocus();
    }
}

void FStockTransfer::BtnSave_Click() {
    if (!rightGranted(mTransFind ? TransferAction::Change : TransferAction::New))
        return;
    Gx.gridScrolled(); // the open cell's text into the grid
    RecalculateTransferLines();
    const TransferRecord t = gatheredRecord();
    if (const auto refusal = checkTransfer(t)) {
        warn(*refusal);
        return;
    }
    // A change without an id has no transfer to write to, so it stops here.
    if (mTransFind && mTransferId <= 0)
        return;
    const TransferSaver saver{rt().viUID, rt().workingDate()};
    bool refused = false;
    const bool saved = core::runGuarded(this, [&] {
        // A refusal is caught inside the guarded call so that warn() can also focus the control at
        // fault. The call then ends normally and reports success, which is why the separate
        // refused flag is needed.
        try {
            const SavedTransfer s =
                mTransFind ? saveChangedTransfer(rt().voConData, transferYear(), t, saver)
                           : saveNewTransfer(rt().voConData, transferYear(), t, saver);
            txtInvNo->setText(s.number);
            mTransferId = double(s.tranId);
        } catch (const StockRefused &e) {
            refused = true;
            warn(e.refusal());
        }
    });
    // After a failure or refusal the entry stays on screen to be corrected and saved again.
    if (!saved || refused)
        return;
    rt().vbRefreshOnActivate = true;
    mTransFind = false;
    clearWindow();
    cmInvType->setFocus();
}

void FStockTransfer::BtnDelete_Click() {
    if (!rightGranted(TransferAction::Delete))
        return;
    // Deleting needs a transfer that was loaded, with its id, number and type present; a new entry
    // has nothing to delete.
    if (!mTransFind || mTransferId <= 0 || txtInvNo->text().trimmed().isEmpty() ||
        currentType() <= 0)
        return;
    if (!Messages::yes(QStringLiteral("Do you Want To Delete"), QStringLiteral("Morvane"), this))
        return;
    const qint64 tranId = qint64(mTransferId);
    // When the delete fails, the transfer stays loaded and the window is not cleared.
    if (!core::runGuarded(this, [&] { deleteTransfer(rt().voConData, transferYear(), tranId); }))
        return;
    mTransFind = false;
    clearWindow();
    cmInvType->setFocus();
}

// Returns the window to a new, empty entry. The boxes are emptied before ResetTransferForm(),
// since that writes today's working date and the next number, which clearing afterwards would
// wipe.
void FStockTransfer::clearWindow() {
    for (QLineEdit *box : findChildren<QLineEdit *>())
        box->clear();
    ResetTransferForm();
    Gx.gridCellChanged(1, Code);
    Gx.HideAll();
    // Emptying the boxes does not reset these, because partyCodeChanged() ignores empty text. A
    // code left here would be saved with the next transfer.
    mTransferId = 0;
    partyCode_ = 0;
    repId_ = 0;
    lineProduct_ = 0;
    mTransFind = false;
    mEnterAsTab = true;
    mBlank = true;
    cmInvType->setEnabled(true);
    cmInvType->setFocus();
}

// Steps back one level at a time: an open item list closes first, a loaded transfer is cleared
// without a question, and a new entry asks before the window closes. Escape takes the same path.
void FStockTransfer::BtnCancel_Click() {
    if (fmeItemList->isOpen()) {
        fmeItemList->close();
        GrdTrans_EnterCell();
        return;
    }
    if (!mTransFind) {
        if (Messages::yes(QStringLiteral("Do you want to Exit this Form"),
                          QStringLiteral("Morvane"), this))
            close();
        return;
    }
    clearWindow();
}

void FStockTransfer::BtnNext_Click() {
    SSTab1->setCurrentIndex(1);
    txtDesc1->setFocus();
}

void FStockTransfer::BtnBack_Click() {
    SSTab1->setCurrentIndex(0);
    cmInvType->setFocus();
}

// Reads the transfer before touching the window, so an unknown number or a failed read leaves the
// present entry as it is.
void FStockTransfer::DisplayTransferDetail(int TrVrType, const QString &TrnsBillNo) {
    if (TrVrType <= 0 || TrnsBillNo.trimmed().isEmpty())
        return;
    std::optional<LoadedTransfer> loaded;
    if (!core::runGuarded(
            this,
            [&] { loaded = loadTransfer(rt().voConData, transferYear(), TrVrType, TrnsBillNo); }) ||
        !loaded)
        return;
    const TransferRecord &t = loaded->record;
    // Set so that the first showEvent() does not reset the form and wipe the transfer loaded here.
    loaded_ = true;
    ResetTransferForm();
    // The type of a loaded transfer cannot be changed; clearWindow() unlocks the box again.
    cmInvType->setEnabled(false);
    const int index = cmTypeId->findText(QString::number(t.type));
    if (index >= 0) {
        cmInvType->setCurrentIndex(index);
        cmTypeId->setCurrentIndex(index);
        // Has to run before the fields below are filled: it writes the next number into txtInvNo
        // and can empty txtSupp.
        applyTransferType();
    }
    mTransFind = true;
    mBlank = false;
    mTransferId = double(t.tranId.value_or(0));
    txtInvNo->setText(t.number);
    DtpBDate->setText(platform::dates::toDisplay(t.date));
    txtRef->setText(t.reference);
    txtSupp->setText(t.partyText);
    partyCode_ = t.partyCode;
    repId_ = t.repId;
    txtDesc1->setText(t.description1);
    txtDesc2->setText(t.description2);
    txtDesc3->setText(t.description3);
    showLines(t.lines);
}

void FStockTransfer::showLines(const std::vector<TransferLine> &lines) {
    // Room for the heading, the lines and at least two blank rows, and never fewer than 13 rows: 5
    // lines give 13 rows, 20 lines give 23.
    Gx.cells().setRows(std::max(TransferGridRows, int(lines.size()) + 3));
    int row = 1;
    for (const TransferLine &l : lines) {
        Gx.setGrd(row, Code, l.userCode);
        Gx.setGrd(row, Product, l.productName);
        Gx.setGrd(row, Unit, l.unit);
        Gx.setGrd(row, Qty, common::storedFigure(l.qty));
        Gx.setGrd(row, Amount, l.amount.toString(2));
        Gx.setGrd(row, Text, l.text);
        Gx.setGrd(row, Rate, l.rate.toString(4));
        Gx.setGrd(row, Group, QString::number(l.groupCode));
        Gx.setGrd(row, ProductCode, QString::number(l.product));
        ++row;
    }
    Gx.gridCellChanged(1, Code);
    // Complete lines get their amount worked out again from quantity and rate, replacing the one
    // written above.
    RecalculateTransferLines();
}

void FStockTransfer::GrdTrans_EnterCell() {
    binding_->EnterCell();
}

void FStockTransfer::GrdTrans_LeaveCell() {
    binding_->LeaveCell();
    // Done after the cell is left, so that the totals take in what was just typed.
    RecalculateTransferLines();
}

bool FStockTransfer::eventFilter(QObject *watched, QEvent *event) {
    if ((watched == txtGrid || watched == GrdTrans) && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        const int row = Gx.Row();
        const auto lines = gridLines();
        // Row 0 is the heading, and row 1 is lines[0]. The question is asked for complete lines
        // only.
        if (row >= 1 && row <= int(lines.size()) && isCompleteLine(lines[size_t(row - 1)]) &&
            Messages::yes(QStringLiteral("Do you Want To Remove Particular Row"),
                          QStringLiteral("Morvane"), this)) {
            // The editor is hidden before the row goes, so that it is not left open over the line
            // that moves up. The row appended afterwards keeps the row count the same.
            Gx.HideAll();
            Gx.cells().removeRowAt(row);
            Gx.cells().appendRow();
            RecalculateTransferLines();
            GrdTrans_EnterCell();
        }
        // The key ends here whatever happened above, so neither the binding nor the text box acts
        // on Delete, even when the user answers no.
        return true;
    }
    if (watched == GrdTrans && event->type() == QEvent::FocusIn)
        mEnterAsTab = false;
    if (watched == GrdTrans && event->type() == QEvent::FocusOut)
        mEnterAsTab = true;
    return QWidget::eventFilter(watched, event);
}

// Receives the keys that the focused control did not use. Enter moves to the next control while
// mEnterAsTab is on; the grid and the item list turn it off so that Enter keeps its own meaning
// there.
void FStockTransfer::keyPressEvent(QKeyEvent *event) {
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        BtnCancel_Click();
        return;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mEnterAsTab) {
        focusNextChild();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FStockTransfer::showEvent(QShowEvent *event) {
    // Openers set mTransferType after the window is made: the first showing reads it.
    if (!loaded_) {
        // Later showings skip this block, so hiding the window and showing it again keeps the
        // entry.
        loaded_ = true;
        typeIndex_ = 0;
        ResetTransferForm();
    }
    QWidget::showEvent(event);
}

} // namespace tarvik::trading::stock::forms
