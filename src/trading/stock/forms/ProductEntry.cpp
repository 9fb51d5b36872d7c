/*
 * Builds the product controls on the pages a form supplies and moves a product between them and a
 * record. The entered units live in units, and refreshUnits() redraws the grid and the opening
 * total from it, so a change to units must be followed by that call. A button opens a list through
 * pick(), and the chosen row comes back through the steps in ReturnRows.cpp, which write to the
 * boxes by object name. show() fills the controls and gather() reads them back; the opening passes
 * between the two in shownOpening_, not through its box.
 */
#include "trading/stock/forms/ProductEntry.h"

#include "core/forms/GridBinding.h"
#include "core/grid/KeyFilters.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/session/TextFormat.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "core/ui/InputFilters.h"
#include "lookup/FInvSubList.h"
#include "platform/Messages.h"
#include "trading/stock/CodeTables.h"
#include "trading/stock/forms/FormSteps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>

namespace tarvik::trading::stock::forms {

using core::rt;
using platform::Messages;

namespace {

const QStringList DefaultUnits{QStringLiteral("NOS"), QStringLiteral("Packet"),
                               QStringLiteral("Tone"), QStringLiteral("K.G")};

// NACCODE comes twice so that cell 3 holds the account number, which the return steps store as the
// code. Cell 1 is NACCUSRCODE, so moving a column here means changing ReturnRows.cpp too.
QString accountPick(int group) {
    return QStringLiteral("SELECT QEL0011.NANAME, QEL0011.NACCUSRCODE, QEL0011.ACGRPCODE, "
                          "QEL0011.NACCODE, QEL0011.NACCODE FROM QEL0011 WHERE NACCODE <> 1 AND "
                          "CTRLACC = 'F' AND ACGRPCODE =%1")
        .arg(group);
}

const QString AccountHeading = QStringLiteral(
    "<Nominal A/c                                                        |<Code       "
    "                  |");

template <typename W>
W *at(QWidget *page, const char *name, qint64 left, qint64 top, qint64 width, qint64 height = 285) {
    return core::namedChildAt<W>(page, QString::fromLatin1(name), left, top, width, height);
}

QLabel *caption(QWidget *page, const char *name, const QString &text, qint64 left, qint64 top) {
    return core::namedChildAt<QLabel>(page, QString::fromLatin1(name), left, top, 1500, 285, text);
}

QPushButton *pickButton(QWidget *page, const char *name, qint64 left, qint64 top) {
    auto *b = at<QPushButton>(page, name, left, top, 330);
    b->setIcon(b->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    return b;
}

// Integer division drops the fraction, so 12.75 in the box gives 12.
qint64 wholeOf(const QLineEdit *box) {
    return quantityOf(box->text()).units() / platform::Quantity::Scale;
}

} // namespace

// The pages must lie inside owner: blank() finds the boxes among the form's children and pick()
// maps a button's place to the form. initialUnitRows does not count the heading row.
ProductEntry::ProductEntry(QWidget *owner, const Pages &p, bool recordRules, int initialUnitRows,
                           const QString &taxPickName)
    : QObject(owner), form(owner), recordRules_(recordRules), initialUnitRows_(initialUnitRows) {
    // Code and name.
    caption(p.codeAndName, "lblCode", QStringLiteral(" Code"), 120, 360);
    TxtCode = at<QLineEdit>(p.codeAndName, "TxtCode", 1700, 360, 2400);
    TxtCode->setMaxLength(15);
    caption(p.codeAndName, "lblName", QStringLiteral(" Name"), 120, 720);
    txtName = at<QLineEdit>(p.codeAndName, "txtName", 1700, 720, 4000);
    txtName->setMaxLength(50);
    caption(p.codeAndName, "lblAlias", QStringLiteral(" Alias "), 120, 1080);
    txtAlias = at<QLineEdit>(p.codeAndName, "txtAlias", 1700, 1080, 4000);
    txtAlias->setMaxLength(50);

    // Group, accounts and the brand, which is kept but never shown.
    QWidget *g = p.groupAndAccounts;
    caption(g, "lblGroup", QStringLiteral("Group"), 120, 1440);
    txtGroupName = at<QLineEdit>(g, "txtGroupName", 1700, 1440, 3600);
    // The hidden box holds the number that belongs to the visible name. A pick writes both, and
    // gather() takes the number from here.
    txtGroupCode = hiddenBox(g, "txtGroupCode");
    cmdH2Grd = pickButton(g, "cmdH2Grd", 5350, 1440);
    caption(g, "lblSales", QStringLiteral("Sales A/c"), 120, 1800);
    txtAccountName = at<QLineEdit>(g, "txtAccountName", 1700, 1800, 3600);
    txtAccountCode = hiddenBox(g, "txtAccountCode");
    CmdH3Account = pickButton(g, "CmdH3Account", 5350, 1800);
    caption(g, "lblPurchase", QStringLiteral("Purchase A/c"), 120, 2160);
    txtPMPURAC = at<QLineEdit>(g, "txtPMPURAC", 1700, 2160, 3600);
    txtPMPURACCode = hiddenBox(g, "txtPMPURACCode");
    cmdPMPURAC = pickButton(g, "cmdPMPURAC", 5350, 2160);
    caption(g, "lblComm", QStringLiteral("Comm. A/c"), 120, 2520);
    txtPMCOMMAC = at<QLineEdit>(g, "txtPMCOMMAC", 1700, 2520, 3600);
    txtPMCOMMACCode = hiddenBox(g, "txtPMCOMMACCode");
    cmdPMCOMMAC = pickButton(g, "cmdPMCOMMAC", 5350, 2520);
    txtBrandName = hiddenBox(g, "txtBrandName");
    txtBrandCode = hiddenBox(g, "txtBrandCode");
    cmdH2Brand = core::namedChild<QPushButton>(g, QStringLiteral("cmdH2Brand"));
    cmdH2Brand->hide();
    core::namedChild<QLabel>(g, QStringLiteral("lblBrand"), QStringLiteral(" Brand Name"))->hide();
    for (QLineEdit *box : {txtGroupName, txtAccountName, txtPMPURAC, txtPMCOMMAC})
        box->setMaxLength(80);
    caption(g, "lblItemType", QStringLiteral("Item Type"), 120, 2880);
    cmbItemType = at<QComboBox>(g, "cmbItemType", 1700, 2880, 2400);
    // The index is the stored item type: 0, 1 and, with recordRules, 2. Reordering the items would
    // change the type of saved products.
    cmbItemType->addItems({QStringLiteral("Stock Item"), QStringLiteral("Non-Stock Item")});
    if (recordRules)
        cmbItemType->addItem(QStringLiteral("Service Item"));

    // Additional details.
    QWidget *a = p.additional;
    caption(a, "lblBaseUnit", QStringLiteral("Base Unit"), 6000, 360);
    txtBaseUnit = at<QComboBox>(a, "txtBaseUnit", 7500, 360, 1800);
    txtBaseUnit->setEditable(true);
    caption(a, "lblOpening", QStringLiteral("Op. Balance"), 6000, 720);
    txtTotalOpening = at<QLineEdit>(a, "txtTotalOpening", 7500, 720, 1800);
    txtTotalOpening->setEnabled(false);
    caption(a, "lblTaxNo", QStringLiteral("Tax No"), 6000, 1080);
    txttaxNo = at<QLineEdit>(a, "txttaxNo", 7500, 1080, 1400);
    taxPick = pickButton(a, taxPickName.toLatin1().constData(), 8950, 1080);
    caption(a, "lblTaxRate", QStringLiteral("Tax Rate"), 6000, 1440);
    txtTaxRate = at<QLineEdit>(a, "txtTaxRate", 7500, 1440, 1400);
    caption(a, "lblReorder", QStringLiteral("Reorder Level"), 6000, 1800);
    txtReorder = at<QLineEdit>(a, "txtReorder", 7500, 1800, 1400);
    caption(a, "lblReorderQty", QStringLiteral("Reorder Qty"), 6000, 2160);
    txtReorderQty = at<QLineEdit>(a, "txtReorderQty", 7500, 2160, 1400);
    for (QLineEdit *box : {txttaxNo, txtTaxRate, txtReorder, txtReorderQty})
        box->setMaxLength(12);
    lblChemical = caption(a, "lblChemical", QStringLiteral("Chemical"), 6000, 2520);
    txtChemical = at<QLineEdit>(a, "txtChemical", 7500, 2520, 1400);
    txtChemical->setMaxLength(80);
    txtChemCode = hiddenBox(a, "txtChemCode");
    cmdH2Chemecl = pickButton(a, "cmdH2Chemecl", 8950, 2520);
    BtnBatch = core::namedChildAt<QPushButton>(a, QStringLiteral("BtnBatch"), 7500, 2880, 1800, 360,
                                               QStringLiteral("Ba&tch Detail..."));
    // Read once, when the controls are built. With batch stock off the four controls are hidden
    // but still exist, so show() and gather() use the chemical boxes without a test.
    const bool batches = rt().vbBatchStock;
    for (QWidget *w :
         std::initializer_list<QWidget *>{lblChemical, txtChemical, cmdH2Chemecl, BtnBatch})
        w->setVisible(batches);

    // Units.
    QWidget *u = p.units;
    cmbUnit = at<QComboBox>(u, "cmbUnit", 120, 3360, 1200);
    cmbUnit->setEditable(true);
    txtUnitValue = at<QLineEdit>(u, "txtUnitValue", 1350, 3360, 1000);
    txtSalesRate = at<QLineEdit>(u, "txtSalesRate", 2380, 3360, 1000);
    txtssRate = at<QLineEdit>(u, "txtssRate", 3410, 3360, 1000);
    txtPurRate = at<QLineEdit>(u, "txtPurRate", 4440, 3360, 1000);
    txtOpeningBal = at<QLineEdit>(u, "txtOpeningBal", 5470, 3360, 1000);
    for (QLineEdit *box : {txtUnitValue, txtSalesRate, txtssRate, txtPurRate, txtOpeningBal})
        box->setMaxLength(8);
    cmdAdd = at<QPushButton>(u, "cmdAdd", 6500, 3360, 400);
    cmdAdd->setText(QStringLiteral("^"));
    chkMultiUnits = core::namedChildAt<QCheckBox>(u, QStringLiteral("chkMultiUnits"), 7000, 3360,
                                                  1800, 285, QStringLiteral("Multiple Units"));
    grdUnits = at<QTableView>(u, "grdUnits", 120, 3720, 6800, 1800);
    // One entry for each of the six columns; the heading string and the texts in refreshUnits()
    // must keep the same count and order.
    Gx.SetObjToArray({QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"),
                      QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N")});
    Gx.AllowDeleteRow = false;
    Gx.TheFormatString =
        recordRules
            ? QStringLiteral(
                  "<Unit      |<Unit Value |<Sales Rate |<S.Spec. Rate|<Pur.Rate   |<Opp. Balance")
            : QStringLiteral(
                  "<Unit      |<Unit Value |<Sales Rate |<S.Spec. Rate|<Pur.Rate   |<Opp Balance");
    Gx.InitialRows = initialUnitRows + 1;
    binding_ = new core::forms::GridBinding(Gx, this);
    binding_->SetAllObjects(grdUnits, nullptr, nullptr, nullptr, nullptr);
    Gx.Clear();

    // Runs on setText() too, so a changed name replaces the alias with its trimmed first 50
    // characters. Code that sets both must set the name first.
    connect(txtName, &QLineEdit::textChanged, this,
            [this](const QString &name) { txtAlias->setText(name.trimmed().left(50)); });
    // A brand number is not kept without a name. The signal needs a real change, so an empty name
    // set on an empty box does not come here.
    connect(txtBrandName, &QLineEdit::textChanged, this, [this](const QString &name) {
        if (name.isEmpty())
            txtBrandCode->clear();
    });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    for (QPushButton *b : {cmdH2Grd, CmdH3Account, cmdPMPURAC, cmdPMCOMMAC, cmdH2Chemecl, taxPick})
        connect(b, &QPushButton::clicked, this, [this, b] { pick(b); });
    // The view counts from 0 below the heading, while takeBack() counts the heading as row 0, so
    // view row 0 becomes 1.
    connect(grdUnits, &QTableView::doubleClicked, this,
            [this](const QModelIndex &index) { takeBack(index.row() + 1); });
    for (QLineEdit *box : {txtUnitValue, txtSalesRate, txtssRate, txtPurRate, txtOpeningBal,
                           txttaxNo, txtTaxRate, txtReorder, txtReorderQty})
        box->installEventFilter(this);
}

QString ProductEntry::formName() const {
    return form->objectName();
}

// Returning true swallows the key before the box sees it. Backspace, arrows and other keys without
// a printable character pass. The filter also gets the text already in the box, so its answer can
// depend on it.
bool ProductEntry::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        auto *box = qobject_cast<QLineEdit *>(watched);
        if (box && !key->text().isEmpty() && key->text().at(0).isPrint() &&
            core::NumericKeyFilter(key->text().at(0).unicode(), box->text()) == 0)
            return true;
    }
    return QObject::eventFilter(watched, event);
}

// Both lists get the same entries, so one lookup in txtBaseUnit settles both. The defaults are
// added outside the guarded read and remain when it fails. The match is case sensitive: Nos from
// the data is listed beside NOS.
void ProductEntry::fillUnitLists() {
    for (QComboBox *list : {txtBaseUnit, cmbUnit}) {
        list->clear();
        list->addItems(DefaultUnits);
    }
    core::runGuarded(form, [this] {
        for (const QString &unit : unitsInUse(rt().voConData)) {
            if (txtBaseUnit->findText(unit, Qt::MatchExactly) >= 0)
                continue;
            txtBaseUnit->addItem(unit);
            cmbUnit->addItem(unit);
        }
    });
    // Filling an empty combo box selects its first item, so the entry box is emptied again; the
    // base unit starts on NOS.
    cmbUnit->setCurrentIndex(-1);
    cmbUnit->setEditText(QString());
    txtBaseUnit->setCurrentIndex(0);
}

// findChildren() goes down the whole form, so it also clears the hidden code boxes, the edit lines
// of the editable combo boxes and boxes the form itself added. The user code and the combo
// defaults are therefore set after it.
void ProductEntry::blank(const QString &userCode) {
    for (QLineEdit *box : form->findChildren<QLineEdit *>())
        box->clear();
    units.clear();
    refreshUnits();
    cmbItemType->setCurrentIndex(0);
    chkMultiUnits->setChecked(false);
    fillUnitLists();
    TxtCode->setText(userCode);
}

// The grid keeps at least initialUnitRows_ rows under the heading and a blank row after the last
// unit. With initialUnitRows_ 5, two units give max(5, 3) + 1 = 6 rows and seven give max(5, 8) +
// 1 = 9.
void ProductEntry::refreshUnits() {
    core::GridCells &cells = Gx.cells();
    cells.setRows(std::max(initialUnitRows_, units.size() + 1) + 1);
    cells.clearTexts();
    // Clearing took the headings too.
    Gx.DoFString();
    for (int r = 0; r < units.size(); ++r) {
        const UnitEntry &e = units.rows()[size_t(r)];
        // In the order of the column headings; row 0 is the heading, so unit r goes to row r + 1.
        const QString texts[] = {e.unit,        e.factor,       e.salesRate,
                                 e.specialRate, e.purchaseRate, e.opening};
        for (int c = 0; c < 6; ++c)
            cells.setText(r + 1, c, texts[c]);
    }
    shownOpening_ = units.totalOpening();
    txtTotalOpening->setText(openingText(shownOpening_));
}

// units.add() decides whether the entry is taken, and the grid is redrawn after Added alone.
// EmptyUnit and SingleUnit leave without a message, with the boxes as they were.
void ProductEntry::cmdAdd_Click() {
    const UnitEntry entry{cmbUnit->currentText(), txtUnitValue->text(), txtSalesRate->text(),
                          txtssRate->text(),      txtPurRate->text(),   txtOpeningBal->text()};
    const auto result = units.add(entry, chkMultiUnits->isChecked(), recordRules_);
    switch (result) {
    case ProductUnits::AddResult::ZeroFactor:
        Messages::show(ProductUnits::AddMessage(result), core::programTitle(),
                       platform::Buttons::Ok, platform::Icon::None, form);
        txtUnitValue->setFocus();
        return;
    case ProductUnits::AddResult::SameUnit:
        Messages::show(ProductUnits::AddMessage(result), core::programTitle(),
                       platform::Buttons::Ok, platform::Icon::None, form);
        // Clears the unit, factor and sales rate; the special rate, purchase rate and opening stay
        // as typed.
        cmbUnit->setEditText(QString());
        txtUnitValue->clear();
        txtSalesRate->clear();
        cmbUnit->setFocus();
        return;
    case ProductUnits::AddResult::EmptyUnit:
    case ProductUnits::AddResult::SingleUnit:
        return;
    case ProductUnits::AddResult::Added:
        break;
    }
    cmbUnit->setCurrentIndex(-1);
    cmbUnit->setEditText(QString());
    for (QLineEdit *box : {txtUnitValue, txtSalesRate, txtssRate, txtPurRate, txtOpeningBal})
        box->clear();
    cmbUnit->setFocus();
    refreshUnits();
}

// Puts a unit into the entry boxes for editing, over whatever was typed there; cmdAdd_Click()
// enters it again. Row 3 is index 2 in units, and the heading and the blank rows do nothing.
void ProductEntry::takeBack(int row) {
    if (row < 1 || row > units.size())
        return;
    const UnitEntry e = units.takeBack(row - 1);
    cmbUnit->setEditText(e.unit);
    txtUnitValue->setText(e.factor);
    txtSalesRate->setText(e.salesRate);
    txtssRate->setText(e.specialRate);
    txtPurRate->setText(e.purchaseRate);
    txtOpeningBal->setText(e.opening);
    refreshUnits();
}

// Rows count as in takeBack(). A product number of 0 or less skips the query, so its units can be
// removed at once. When the query fails, the guarded call returns false and the unit stays.
void ProductEntry::deleteUnit(int row, qint64 product) {
    if (row < 1 || row > units.size())
        return;
    bool used = true;
    if (!core::runGuarded(form, [&] {
            used = product > 0 && unitInUse(rt().voConData, core::YearContext::fromRunTime(),
                                            product, units.rows()[size_t(row - 1)].unit);
        }))
        return;
    if (used) {
        Messages::show(QStringLiteral("Permission denied, Related entry found"),
                       core::programTitle(), platform::Buttons::Ok, platform::Icon::None, form);
        return;
    }
    units.remove(row - 1);
    refreshUnits();
}

// toLongLong() gives 0 for blank text and for 12.5, so both return false without a query. A known
// number is written back in plain form, 007 as 7. An unknown number or a failed read leaves both
// boxes alone.
bool ProductEntry::lookUpTax() {
    const qint64 number = txttaxNo->text().trimmed().toLongLong();
    if (number <= 0)
        return false;
    bool found = false;
    core::runGuarded(form, [&] {
        if (const auto rate = taxRateOf(rt().voConData, number)) {
            txttaxNo->setText(QString::number(number));
            txtTaxRate->setText(rate->toString(2));
            found = true;
        }
    });
    return found;
}

// The key selects the return steps in ReturnRows.cpp, and those read cells by column position, so
// the column order of a SELECT must match them. The account branches keep the default heading; an
// unknown button opens nothing.
void ProductEntry::pick(QPushButton *button) {
    QString sql;
    QString heading = AccountHeading;
    QString key;
    if (button == cmdH2Grd) {
        sql = QStringLiteral("SELECT PGRROUP,PGRCODE,PGRCODE,PGRCODE FROM QEL0016");
        heading = QStringLiteral("<Group Name                                                   "
                                 "       |<Code                        |");
        key = QStringLiteral("GroupName");
    } else if (button == CmdH3Account) {
        sql = accountPick(13);
        key = QStringLiteral("AccountName");
    } else if (button == cmdPMPURAC) {
        sql = accountPick(10);
        key = QStringLiteral("PMPURAC");
    } else if (button == cmdPMCOMMAC) {
        // Selected by the type of the account's group, not by one group code. The WHERE test on
        // QEL0010 drops accounts without a group row, in spite of the LEFT JOIN. Cell 3 is the
        // number, as in accountPick().
        sql = QStringLiteral(
            "SELECT QEL0011.NANAME, QEL0011.NACCUSRCODE, QEL0011.ACGRPCODE, QEL0011.NACCODE, "
            "QEL0011.NACCODE FROM QEL0011 LEFT JOIN QEL0010 ON QEL0011.ACGRPCODE = "
            "QEL0010.ACGRPCODE WHERE (QEL0011.NACCODE <> 1) AND (QEL0011.CTRLACC = 'F') AND "
            "(QEL0010.TYPEOFGRP = 4)");
        key = QStringLiteral("PMCOMMAC");
    } else if (button == cmdH2Chemecl) {
        sql = QStringLiteral("SELECT CHEMICALNAME,CHEMCODE,CHEMDESC,CHEMCODE FROM QEL0004CHEMICAL");
        heading = QStringLiteral("<Chemical Name                                                 "
                                 "      |<Code                                    |");
        key = QStringLiteral("CHEMICAL");
    } else if (button == taxPick) {
        sql = QStringLiteral("SELECT TAXNAME,TAXRATE,TAXTYPE,TAXNO FROM QEL0012");
        heading = QStringLiteral("<Tax Name                         |<Rate         |<Type      "
                                 "|<Tax No        |");
        key = QStringLiteral("TaxNo");
    } else {
        return;
    }
    const QPoint place = button->mapTo(form, QPoint(0, button->height()));
    // Fifteen units to the pixel, plus an offset. With the form at y 100 and the button's lower
    // edge at 200 inside it, top is 300 * 15 + 2300 = 6800.
    const qint64 top = qint64(form->y() + place.y()) * 15 + 2300;
    // Near the left edge this falls below zero, as in 60 * 15 - 1100 = -200, and the call then
    // passes 0.
    const qint64 left = qint64(form->x() + place.x()) * 15 - 1100;
    core::runGuarded(form, [&] {
        lookup::showInvList(form, lookup::LookupQuery(sql), heading, key, top,
                            std::max<qint64>(left, 0));
    });
}

// The units are shown even when the header was not found; the name, account and tax boxes then
// keep what they held.
void ProductEntry::show(const LoadedProduct &l) {
    units.load(l.units);
    refreshUnits();
    chkMultiUnits->setChecked(l.units.size() > 1);
    if (!l.headerFound)
        return;
    const ProductRecord &r = l.record;
    TxtCode->setText(r.userCode);
    txtName->setText(r.name);
    // Must follow the name, whose change handler has just overwritten the alias.
    txtAlias->setText(r.alias);
    txtGroupCode->setText(QString::number(r.groupCode));
    txtBrandCode->setText(QString::number(r.brandCode));
    txtBaseUnit->setEditText(r.baseUnit);
    txttaxNo->setText(QString::number(r.taxNo));
    txtTaxRate->setText(r.taxRate.toString(2));
    txtReorder->setText(r.reorder.toString(2));
    txtReorderQty->setText(r.reorderQty.toString(2));
    txtBrandName->setText(l.brandName);
    // Needed when the brand box was already empty: no change signal fires then, and the number set
    // above would stay.
    if (l.brandName.isEmpty())
        txtBrandCode->clear();
    txtGroupName->setText(l.groupName);
    // A number of 0 or less means none, and the name then stays blank whatever the text says.
    const auto account = [](QLineEdit *name, QLineEdit *code, qint64 number, const QString &text) {
        name->clear();
        code->clear();
        if (number > 0) {
            code->setText(QString::number(number));
            name->setText(text);
        }
    };
    account(txtAccountName, txtAccountCode, r.salesAccount, l.salesAccountName);
    account(txtPMPURAC, txtPMPURACCode, r.purchaseAccount, l.purchaseAccountName);
    account(txtPMCOMMAC, txtPMCOMMACCode, r.commissionAccount, l.commissionAccountName);
    account(txtChemical, txtChemCode, r.chemCode, l.chemicalName);
    // The loaded opening replaces the total refreshUnits() took from the units.
    shownOpening_ = l.opening;
    txtTotalOpening->setText(openingText(shownOpening_));
    // Without recordRules the list has two items, so a type of 2 shows as index 1; a negative type
    // shows as 0.
    cmbItemType->setCurrentIndex(std::clamp(r.itemType, 0, cmbItemType->count() - 1));
}

// Reads the controls without saving anything. A blank code box gives 0, which show() treats as no
// account.
ProductRecord ProductEntry::gather() const {
    ProductRecord p;
    p.userCode = TxtCode->text();
    p.name = txtName->text();
    p.alias = txtAlias->text();
    p.groupCode = txtGroupCode->text().trimmed().toLongLong();
    p.brandCode = txtBrandCode->text().trimmed().toLongLong();
    p.baseUnit = txtBaseUnit->currentText();
    // This box is typed by hand, so a fraction is cut: 12.5 gives 12, where toLongLong() would
    // give 0.
    p.taxNo = wholeOf(txttaxNo);
    p.taxRate =
        p.cells.typed(QStringLiteral("Tax rate"), txtTaxRate->text(), core::anyColumnAmount);
    p.salesAccount = txtAccountCode->text().trimmed().toLongLong();
    p.purchaseAccount = txtPMPURACCode->text().trimmed().toLongLong();
    p.commissionAccount = txtPMCOMMACCode->text().trimmed().toLongLong();
    p.salesAccountName = txtAccountName->text();
    p.purchaseAccountName = txtPMPURAC->text();
    p.commissionAccountName = txtPMCOMMAC->text();
    // With nothing selected the index is -1, which is saved as 0.
    p.itemType = std::max(cmbItemType->currentIndex(), 0);
    p.reorder = p.cells.typedQuantity(QStringLiteral("Reorder Level"), txtReorder->text());
    p.reorderQty = p.cells.typedQuantity(QStringLiteral("Reorder Qty"), txtReorderQty->text());
    p.chemCode = txtChemCode->text().trimmed().toLongLong();
    p.units = units.units(p.cells);
    // The box shows two decimals; the opening keeps all six.
    p.totalOpening = shownOpening_;
    return p;
}

} // namespace tarvik::trading::stock::forms
