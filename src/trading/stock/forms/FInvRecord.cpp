/*
 * Shows, creates and changes one product on four tabs; ProductEntry holds the main fields,
 * ProductActivityPanel the activity, and the monthly sales are drawn here. The session decides the
 * mode: vbEditProduct says that a stored product is being changed and vnPMCODE says which, so both
 * must be set before the window is constructed. fnSelectRecord loads the product and keeps a copy
 * of its stored rows, against which AddNewProduct later saves. After a save, BtnFinish_Click
 * passes through BtnCancel_Click, which empties the window for the next product. mNewEntry decides
 * whether Cancel clears or asks to exit.
 */
#include "trading/stock/forms/FInvRecord.h"

#include "core/grid/KeyFilters.h"
#include "core/posting/NumberSeries.h"
#include "core/posting/StockQuantities.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "core/ui/InputFilters.h"
#include "core/ui/MonthlyChartView.h"
#include "core/ui/UserRights.h"
#include "lookup/FInvSubList.h"
#include "platform/Dates.h"
#include "platform/Messages.h"
#include "trading/stock/forms/FBatchMaster.h"
#include "trading/stock/forms/FormSteps.h"
#include "trading/stock/forms/ProductActivityPanel.h"
#include "trading/stock/forms/ProductEntry.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>

namespace tarvik::trading::stock::forms {

using core::rt;
using platform::Messages;

namespace {

// Builds one caption and box pair of the additional page. Rows are 360 twips apart, so row 10 sits
// at 300 + 10 * 360 = 3900, the same sum BtnH2Comm uses to line up with its box.
QLineEdit *attribute(QWidget *page, const char *name, const char *caption, int row, int length) {
    core::namedChildAt<QLabel>(page, QStringLiteral("lbl_%1").arg(QLatin1String(name)), 120,
                               300 + row * 360, 2200, 285, QString::fromLatin1(caption));
    auto *box = core::namedChildAt<QLineEdit>(page, QString::fromLatin1(name), 2400,
                                              300 + row * 360, 2400, 285);
    box->setMaxLength(length);
    return box;
}

} // namespace

FInvRecord::FInvRecord(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FInvRecord"));
    if (rt().mainWindow && rt().mainWindow->widget())
        setWindowIcon(rt().mainWindow->widget()->windowIcon());
    STab = core::namedChildAt<QTabWidget>(this, QStringLiteral("STab"), 120, 120, 9600, 5900);
    auto *general = new QWidget;
    auto *additional = new QWidget;
    STab->addTab(general, QStringLiteral("General Details"));
    STab->addTab(additional, QStringLiteral("Add. Details"));
    activity_ = new ProductActivityPanel;
    STab->addTab(activity_, QStringLiteral("Activity . . . "));
    // The graph must stay at index 3, which refreshShownTab tests by number. Other windows also
    // select tabs of STab by index, so the order of the pages is part of the contract.
    STab->addTab(graphPage(), QStringLiteral("Graph"));
    // Connected only after the pages are in: adding the first tab already emits currentChanged,
    // and refreshShownTab would then run before the graph exists.
    connect(STab, &QTabWidget::currentChanged, this, [this] { refreshShownTab(); });
    // The entry takes four pages for its fields; here the general tab stands for all four.
    entry_ = new ProductEntry(this, {general, general, general, general}, true, 7,
                              QStringLiteral("Command4"));

    txtType = attribute(additional, "txtType", " Type", 0, 8);
    txtDescription = attribute(additional, "txtDescription", " Description ", 1, 25);
    txtVatable = attribute(additional, "txtVatable", " Vatable", 2, 2);
    txtCCRateCode = attribute(additional, "txtCCRateCode", " CC Rate Code", 3, 2);
    txtDinersCode = attribute(additional, "txtDinersCode", " Diners Code", 4, 8);
    txtAllowCRS = attribute(additional, "txtAllowCRS", " Allow via CRS", 5, 2);
    txtCRSCode = attribute(additional, "txtCRSCode", " CRS Code", 6, 2);
    txtAllowRouting = attribute(additional, "txtAllowRouting", " Allow routing", 7, 2);
    txtPayConCom = attribute(additional, "txtPayConCom", " Pay Consultant Comm", 8, 2);
    txtBsp = attribute(additional, "txtBsp", " Defult to BSP", 9, 2);
    txtCommNom = attribute(additional, "txtCommNom", " Defult Comm. Nominal", 10, 10);
    // The account's code stays in this hidden box beside the visible name, and AddNewProduct reads
    // it back as a number.
    txtCommNomCode = core::namedChild<QLineEdit>(additional, QStringLiteral("txtCommNomCode"));
    txtCommNomCode->hide();
    BtnH2Comm = core::namedChildAt<QPushButton>(additional, QStringLiteral("BtnH2Comm"), 4850,
                                                300 + 10 * 360, 330, 285);
    BtnH2Comm->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // eventFilter limits what can be typed here: the first three take Y or N, txtCommNom goes
    // through the numeric filter.
    for (QLineEdit *box : {txtAllowRouting, txtPayConCom, txtBsp, txtCommNom})
        box->installEventFilter(this);

    lblLast = core::namedChildAt<QLabel>(this, QStringLiteral("lblLast"), 120, 6100, 3600, 285);
    labUserName =
        core::namedChildAt<QLabel>(this, QStringLiteral("labUserName"), 3800, 6100, 3600, 285);
    lblGtCrr = core::namedChildAt<QLabel>(this, QStringLiteral("lblGtCrr"), 120, 6450, 4000, 285);
    BtnBack = core::namedChildAt<QPushButton>(this, QStringLiteral("BtnBack"), 4500, 6450, 1250,
                                              400, QStringLiteral("&Back"));
    BtnNext = core::namedChildAt<QPushButton>(this, QStringLiteral("BtnNext"), 5800, 6450, 1250,
                                              400, QStringLiteral("&Next"));
    BtnFinish = core::namedChildAt<QPushButton>(this, QStringLiteral("BtnFinish"), 7100, 6450, 1250,
                                                400, QStringLiteral("&Finish"));
    BtnCancel = core::namedChildAt<QPushButton>(this, QStringLiteral("BtnCancel"), 8400, 6450, 1250,
                                                400, QStringLiteral("&Cancel"));
    BtnNext->setToolTip(QStringLiteral("Next --> Move Forward"));
    BtnBack->setToolTip(QStringLiteral("Back --> Move Backward"));
    Command8 =
        core::namedChild<QPushButton>(this, QStringLiteral("Command8"), QStringLiteral("&Finish"));
    Command5 =
        core::namedChild<QPushButton>(this, QStringLiteral("Command5"), QStringLiteral("&Cancel"));
    Command7 =
        core::namedChild<QPushButton>(this, QStringLiteral("Command7"), QStringLiteral("&Next"));
    Command6 =
        core::namedChild<QPushButton>(this, QStringLiteral("Command6"), QStringLiteral("&Back"));
    // A second set of the four buttons stays hidden but shares the handlers, so triggering either
    // set by name has the same effect.
    for (QPushButton *b : {Command5, Command6, Command7, Command8})
        b->hide();
    connect(BtnFinish, &QPushButton::clicked, this, [this] { BtnFinish_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { BtnFinish_Click(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancel_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { BtnCancel_Click(); });
    connect(BtnNext, &QPushButton::clicked, this, [this] { BtnNext_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { BtnNext_Click(); });
    connect(BtnBack, &QPushButton::clicked, this, [this] { BtnBack_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { BtnBack_Click(); });
    connect(entry_->BtnBatch, &QPushButton::clicked, this, [this] { BtnBatch_Click(); });
    connect(BtnH2Comm, &QPushButton::clicked, this, [this] {
        core::runGuarded(this, [&] {
            lookup::showInvList(
                this,
                lookup::LookupQuery(
                    "SELECT QEL0011.NANAME, QEL0011.NACCUSRCODE, QEL0011.ACGRPCODE, "
                    "QEL0011.NACCODE, QEL0011.NACCODE FROM QEL0011 WHERE NACCODE <> 1 AND "
                    "CTRLACC = 'F' AND ACGRPCODE =13"),
                QStringLiteral("<Nominal A/c                                          |<Code    "
                               "        |"),
                QStringLiteral("CommAccountName"),
                qint64(y() + BtnH2Comm->y() + BtnH2Comm->height()) * 15 - 1000,
                qint64(x() + txtCommNom->x()) * 15 + 2650);
        });
    });
    // These four need keys or focus handled before the widget itself sees them; eventFilter tells
    // them apart by pointer.
    for (QWidget *w : std::initializer_list<QWidget *>{entry_->grdUnits, entry_->txttaxNo,
                                                       entry_->cmbItemType, entry_->cmbUnit})
        w->installEventFilter(this);
    setMinimumSize(core::twipsToPixels(9870), core::twipsToPixels(5715));
    resize(core::twipsToPixels(9900), core::twipsToPixels(7100));

    // The window is first set up as an empty new product. If a product is to be edited,
    // fnSelectRecord then fills it and turns mNewEntry off, but only when the product's header is
    // found.
    mNewEntry = true;
    BtnBack->setEnabled(true);
    CleareText();
    setWindowTitle(kind() + QStringLiteral(" Record"));
    entry_->cmbItemType->setCurrentIndex(0);
    if (rt().vbEditProduct)
        fnSelectRecord();
}

// The panel text names the kind of product in the title, as in "Product Record", and goes to
// showNewProduct after a save. Without a main window it is empty.
QString FInvRecord::kind() const {
    return rt().mainWindow ? rt().mainWindow->panelText(6) : QString();
}

void FInvRecord::ClearGrid() {
    // units is the data and the grid only displays it, so a change to units is followed by
    // refreshUnits.
    entry_->units.clear();
    entry_->refreshUnits();
    entry_->cmbItemType->setCurrentIndex(0);
}

void FInvRecord::CleareText() {
    // If reading the number fails, next stays 0 and the entry is blanked with "0".
    qint64 next = 0;
    core::runGuarded(this, [&] {
        next = core::PeekNextNumber(rt().voConData, core::YearContext::fromRunTime(),
                                    QStringLiteral("PMNO"));
    });
    entry_->blank(QString::number(next));
    // Forgets the last saved product, so a later opening batch cannot be attached to it.
    mSavedCode = 0;
    lblLast->clear();
}

void FInvRecord::fnSelectRecord() {
    entry_->units.clear();
    entry_->refreshUnits();
    // These boxes are filled further down only if the product has travel attributes; without
    // clearing them, the previous product's values would stay and be saved with this one.
    for (QLineEdit *box :
         {txtType, txtDescription, txtVatable, txtCCRateCode, txtDinersCode, txtAllowCRS,
          txtCRSCode, txtAllowRouting, txtPayConCom, txtBsp, txtCommNom, txtCommNomCode})
        box->clear();
    labUserName->clear();
    const qint64 code = rt().vnPMCODE;
    // Emptied outside the guarded block, so a load that fails does not leave the copy of an
    // earlier product behind.
    copy_ = {};
    core::runGuarded(this, [&] {
        const core::YearContext year = core::YearContext::fromRunTime();
        // Taken before the values are read: a change made in between then shows up as a difference
        // at the save instead of being overwritten.
        copy_ = productCopy(rt().voConData, year, code);
        const LoadedProduct l = loadProduct(rt().voConData, year, code);
        entry_->show(l);
        if (l.headerFound) {
            mNewEntry = false;
            lblLast->setText(QStringLiteral("Last Modified : ") +
                             platform::dates::toDisplay(l.lastUpdate));
            // The user's name comes from voConSystem, not from the connection that holds the
            // products, and is asked for only when a user id is recorded.
            if (l.uid > 0) {
                const QVariant name = rt().voConSystem.scalar(
                    QStringLiteral("SELECT UName FROM USERS WHERE UID = ?"), {l.uid});
                labUserName->setText(QStringLiteral("User Name    :        ") +
                                     platform::toText(name));
            }
        }
        if (l.travel) {
            const TravelAttributes &t = *l.travel;
            txtType->setText(t.type);
            txtDescription->setText(t.description);
            txtVatable->setText(t.vatable);
            txtCCRateCode->setText(t.ccRateCode);
            txtDinersCode->setText(t.dinersCode);
            txtAllowCRS->setText(t.allowCrs);
            txtCRSCode->setText(t.crsCode);
            txtAllowRouting->setText(t.allowRouting);
            txtPayConCom->setText(t.payConsultantComm);
            txtBsp->setText(t.defaultBsp);
            txtCommNom->setText(t.defaultCommNominal);
            txtCommNomCode->setText(QString::number(t.defaultCommCode));
        }
        // Stock is the year's receipts less its issues: 120 in and 45.5 out leave 74.5.
        const platform::Quantity stock = core::StockInQty(rt().voConData, year, code) -
                                         core::StockOutQty(rt().voConData, year, code);
        lblGtCrr->setText(QStringLiteral(" Current Stock :") + stock.toString(2) +
                          QLatin1Char(' '));
    });
    // Loading does not switch tabs, so currentChanged does not fire; an activity or graph tab
    // already in front has to be refreshed here.
    refreshShownTab();
}

// Gathers the fields, checks them, then saves. False means that nothing further should happen: the
// callers stop and the typed values stay on screen.
bool FInvRecord::AddNewProduct() {
    ProductRecord p = entry_->gather();
    // Only a change carries a code in editing. It selects the copy to save against below and
    // decides whether the product is announced as new.
    if (rt().vbEditProduct)
        p.editing = rt().vnPMCODE;
    p.travel =
        TravelAttributes{txtType->text(),       txtDescription->text(),
                         txtVatable->text(),    txtCCRateCode->text(),
                         txtDinersCode->text(), txtAllowCRS->text(),
                         txtCRSCode->text(),    txtAllowRouting->text(),
                         txtPayConCom->text(),  txtBsp->text(),
                         txtCommNom->text(),    txtCommNomCode->text().trimmed().toLongLong()};
    const auto refuse = [this](const StockRefusal &r) { showRefusal(this, r); };
    std::optional<StockRefusal> refusal;
    // Two different failures: false from runGuarded means the check could not be carried out,
    // while a filled refusal means it ran and turned the product down.
    if (!core::runGuarded(this, [&] { refusal = checkRecordProduct(rt().voConData, p); }))
        return false;
    if (refusal) {
        refuse(*refusal);
        return false;
    }
    try {
        qint64 code = 0;
        platform::StoredCopy none;
        // A new product has no stored rows to compare, so it is saved against an empty copy. copy_
        // would not do, because BtnCancel_Click leaves in it the rows of the product loaded last.
        platform::saveUnchanged(rt().voConData, p.editing ? copy_ : none, [&] {
            code = saveProduct(rt().voConData, core::YearContext::fromRunTime(), p,
                               {rt().viUID, rt().vdProgramDate});
        });
        // Kept for BtnFinish_Click, which needs the new code to open the batch window.
        if (rt().vbBatchStock)
            mSavedCode = code;
        if (!p.editing)
            showNewProduct(kind(), code);
    } catch (const StockRefused &e) {
        // The save can still refuse after the check has passed, so this ends in the same message
        // as a refusal by the check.
        refuse(e.refusal());
        return false;
    } catch (const platform::UserError &e) {
        Messages::show(e.message(), core::programTitle(), platform::Buttons::Ok,
                       platform::Icon::Critical, this);
        return false;
    }
    return true;
}

void FInvRecord::BtnFinish_Click() {
    const bool editing = rt().vbEditProduct;
    // Changing and creating are separate rights, chosen by the mode the window is in.
    if (!core::CheckUserRights(editing ? QStringLiteral("07.02.02") : QStringLiteral("07.02.01")))
        return;
    rt().vbRefreshOnActivate = true;
    if (!AddNewProduct())
        return;
    if (!editing && rt().vbBatchStock &&
        Messages::yes(QStringLiteral("Do you wants to create opening batch"),
                      QStringLiteral("Morvane"), this)) {
        // BtnBatch_Click takes the product from vnPMCODE, which does not yet hold the new code.
        // This must also come before the window is cleared, since the batch window is given the
        // name and code from the boxes.
        rt().vnPMCODE = mSavedCode;
        BtnBatch_Click();
    }
    // Makes the call below take its clearing path; with mNewEntry still true it would ask whether
    // to exit.
    mNewEntry = false;
    BtnCancel_Click();
    entry_->txtName->setFocus();
}

void FInvRecord::BtnCancel_Click() {
    // An untouched or new entry leads to the exit question. A loaded or just saved product is
    // cleared instead, so leaving after viewing one takes two Cancels.
    if (mNewEntry) {
        if (Messages::yes(QStringLiteral("Are you sure you want to Exit this Form"),
                          QStringLiteral("Morvane"), this))
            close();
        return;
    }
    // Clearing would turn the window into a new entry, which needs the right to create. Without it
    // the product stays on screen, and mNewEntry is set so that the next Cancel offers to close.
    if (!core::CheckUserRights(QStringLiteral("07.02.01"))) {
        mNewEntry = true;
        return;
    }
    // findChildren searches all levels, so the edit fields inside editable combo boxes are emptied
    // too. CleareText must come afterwards, because it passes the next product number to the entry
    // and this loop would wipe it.
    for (QLineEdit *box : findChildren<QLineEdit *>())
        box->clear();
    CleareText();
    ClearGrid();
    for (QLabel *label : {labUserName, lblLast, lblGtCrr})
        label->clear();
    rt().vnPMCODE = 0;
    mNewEntry = true;
    rt().vbEditRecord = false;
    STab->setCurrentIndex(0);
    entry_->cmbItemType->setCurrentIndex(0);
    entry_->chkMultiUnits->setChecked(false);
    // BtnFinish_Click and AddNewProduct read this flag, so dropping it makes the next save a new
    // product.
    rt().vbEditProduct = false;
    entry_->txtName->setFocus();
}

// Next goes off not on arrival at the last tab but on the click after it: with four tabs, the
// click from 2 to 3 leaves it on and one more turns it off. BtnBack_Click mirrors this at tab 0.
void FInvRecord::BtnNext_Click() {
    const int last = STab->count() - 1;
    if (STab->currentIndex() >= last) {
        BtnNext->setEnabled(false);
        BtnBack->setEnabled(true);
        return;
    }
    BtnNext->setEnabled(true);
    BtnBack->setEnabled(true);
    // Changing the index emits currentChanged, which loads the activity or the graph if that tab
    // comes up.
    STab->setCurrentIndex(STab->currentIndex() + 1);
}

void FInvRecord::BtnBack_Click() {
    BtnNext->setEnabled(true);
    if (STab->currentIndex() <= 0) {
        BtnBack->setEnabled(false);
        return;
    }
    STab->setCurrentIndex(STab->currentIndex() - 1);
}

void FInvRecord::BtnBatch_Click() {
    // A batch belongs to a stored product, so a positive code is required as well as a filled name
    // and code.
    if (rt().vnPMCODE <= 0 || entry_->txtName->text().isEmpty() ||
        entry_->TxtCode->text().isEmpty()) {
        Messages::show(
            QStringLiteral("Process is not compleated, please save the data then continue..."),
            core::programTitle(), platform::Buttons::Ok, platform::Icon::None, this);
        return;
    }
    openBatchMaster(rt().vnPMCODE, entry_->txtName->text(), entry_->TxtCode->text(),
                    entry_->txtChemical->text());
}

void FInvRecord::FRecordTransactionSummary(double product) {
    // Once activity has been shown, Cancel clears the window rather than asking to exit.
    mNewEntry = false;
    activity_->build(qint64(product));
}

// Builds the graph tab without data; SelectChartProduct fills it when the tab is shown. The page
// has no parent here, and addTab takes ownership of it.
QWidget *FInvRecord::graphPage() {
    auto *page = new QWidget;
    auto *frame = core::namedChildAt<QGroupBox>(page, QStringLiteral("fmeMonthly"), 120, 120, 3000,
                                                4600, QStringLiteral("Monthly Sales"));
    GrM = core::namedChildAt<QTableWidget>(frame, QStringLiteral("GrM"), 60, 300, 2880, 4200);
    // Row 0 is the heading and rows 1 to 12 are the months. The columns are month, previous year
    // and current year.
    GrM->setRowCount(13);
    GrM->setColumnCount(3);
    GrM->horizontalHeader()->hide();
    GrM->verticalHeader()->hide();
    GrM->setEditTriggers(QAbstractItemView::NoEditTriggers);
    core::namedChildAt<QLabel>(page, QStringLiteral("lblCrr"), 3300, 120, 1400, 285,
                               QStringLiteral("Current Year"));
    labCrr = core::namedChildAt<QLabel>(page, QStringLiteral("labCrr"), 4700, 120, 800, 285);
    lblPre = core::namedChildAt<QLabel>(page, QStringLiteral("lblPre"), 5700, 120, 1400, 285,
                                        QStringLiteral("Previous year"));
    labPre = core::namedChildAt<QLabel>(page, QStringLiteral("labPre"), 7100, 120, 800, 285);
    const auto colour = [](QLabel *l, const QColor &c) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, c);
        l->setPalette(p);
    };
    // The year labels take their colours from the chart, so they serve as its legend.
    colour(labCrr, core::MonthlyChartView::currentColour());
    colour(labPre, core::MonthlyChartView::previousColour());
    MSChart1 = new core::MonthlyChartView(page);
    MSChart1->setGeometry(core::twipsToPixels(3300), core::twipsToPixels(500),
                          core::twipsToPixels(6000), core::twipsToPixels(4200));
    return page;
}

void FInvRecord::SelectChartProduct() {
    GrM->setColumnWidth(0, core::twipsToPixels(900));
    GrM->setColumnWidth(1, core::twipsToPixels(1050));
    GrM->setColumnWidth(2, core::twipsToPixels(1150));
    GrM->clearContents();
    // Hidden on each refresh and shown again only if the previous year has sales; otherwise the
    // year of the product shown before would remain.
    lblPre->hide();
    labPre->hide();
    const core::YearContext year = core::YearContext::fromRunTime();
    labCrr->setText(year.yearId);
    const auto cell = [this](int row, int col, const QString &text, const QColor &colour,
                             Qt::Alignment align) {
        // setItem hands the item to the table, which deletes it on the next clearContents.
        auto *item = new QTableWidgetItem(text);
        item->setForeground(colour);
        item->setTextAlignment(align | Qt::AlignVCenter);
        GrM->setItem(row, col, item);
    };
    const QColor text = palette().color(QPalette::Text);
    cell(0, 0, QStringLiteral("Month"), text, Qt::AlignLeft);
    cell(0, 2, QStringLiteral(" ") + year.yearId, text, Qt::AlignRight);
    // If the read fails, this keeps its initial state and the grid shows the month names without
    // figures.
    ProductMonthlySales sales;
    core::runGuarded(this, [&] { sales = readMonthlySales(rt().voConData, year, rt().vnPMCODE); });
    std::array<QString, 12> labels;
    // Table rows count months from 1 and the arrays from 0: January is row 1 but element 0.
    for (int m = 1; m <= 12; ++m) {
        const QString name = QLocale().standaloneMonthName(m);
        cell(m, 0, name, text, Qt::AlignLeft);
        labels[size_t(m - 1)] = name.left(3);
        // A month without a figure leaves its cell blank instead of showing a zero.
        if (const auto &q = sales.current[size_t(m - 1)])
            cell(m, 2, q->toString(2) + QLatin1Char(' '), Qt::red, Qt::AlignRight);
    }
    if (sales.previousHasSales) {
        labPre->setText(sales.previousYearId);
        lblPre->show();
        labPre->show();
        cell(0, 1, sales.previousYearId, text, Qt::AlignRight);
        for (int m = 1; m <= 12; ++m)
            if (const auto &q = sales.previous[size_t(m - 1)])
                cell(m, 1, q->toString(2), Qt::blue, Qt::AlignRight);
    }
    MSChart1->setChart(core::ChartMonths::of(labels, sales.current, sales.previous));
    GrM->setCurrentCell(12, 0);
}

// Activity and graph are read only while their tab is in front. The activity also needs a product;
// with vnPMCODE at 0 its tab is left as it is.
void FInvRecord::refreshShownTab() {
    if (STab->currentWidget() == activity_ && rt().vnPMCODE > 0)
        FRecordTransactionSummary(double(rt().vnPMCODE));
    else if (STab->currentIndex() == 3)
        SelectChartProduct();
}

// Returning true swallows the key, so the watched widget never sees it; whatever is not handled
// goes to the base class.
bool FInvRecord::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (watched == entry_->grdUnits && key->key() == Qt::Key_Delete) {
            // deleteUnit counts from 1: the first row, index 0, is passed as 1. With no current
            // cell the row is -1 and 0 is passed.
            entry_->deleteUnit(entry_->grdUnits->currentIndex().row() + 1, rt().vnPMCODE);
            return true;
        }
        if (watched == entry_->txttaxNo && enter) {
            entry_->lookUpTax();
            entry_->txtTaxRate->setFocus();
            return true;
        }
        if (watched == entry_->cmbItemType && enter) {
            // Enter on the item type presets a unit value of 1 and moves the focus on by two,
            // passing over the control in between.
            entry_->txtUnitValue->setText(QStringLiteral("1"));
            focusNextChild();
            focusNextChild();
            return true;
        }
        auto *box = qobject_cast<QLineEdit *>(watched);
        if (box && (box == txtAllowRouting || box == txtPayConCom || box == txtBsp)) {
            const QString t = key->text().toUpper();
            if (t == QLatin1String("Y") || t == QLatin1String("N")) {
                // The letter replaces the whole text, so the box holds a single capital although
                // its length limit is 2: "y" gives "Y".
                box->setText(t);
                return true;
            }
            // Other characters are swallowed, "x" for example. Backspace and keys that carry no
            // text go through to the box.
            return key->key() != Qt::Key_Backspace && !key->text().isEmpty();
        }
        // Only printable characters are put to the numeric filter, where 0 means refused. Control
        // characters skip the test, so Backspace still works.
        if (box == txtCommNom && !key->text().isEmpty() && key->text().at(0).isPrint() &&
            core::NumericKeyFilter(key->text().at(0).unicode(), box->text()) == 0)
            return true;
    }
    if (watched == entry_->cmbUnit && event->type() == QEvent::FocusIn) {
        QComboBox *base = entry_->txtBaseUnit;
        // True when the base unit's text is not the list entry it points to, as after typing
        // "Drum" into a list without it.
        const bool typed =
            base->currentIndex() < 0 || base->itemText(base->currentIndex()) != base->currentText();
        // A typed unit, or a product with several units, is carried over as text. Otherwise the
        // index is copied, which relies on both combo boxes listing the units in the same order.
        if (entry_->chkMultiUnits->isChecked() || entry_->units.size() > 0 || typed)
            entry_->cmbUnit->setEditText(base->currentText());
        else
            entry_->cmbUnit->setCurrentIndex(base->currentIndex());
    }
    return QWidget::eventFilter(watched, event);
}

void FInvRecord::keyPressEvent(QKeyEvent *event) {
    // Escape first closes an open voucher frame; only when there was none to hide does the key go
    // on to windowKey and the Cancel handler.
    if (event->key() == Qt::Key_Escape && activity_->hideVoucherFrame())
        return;
    if (!windowKey(this, event, [this] { BtnCancel_Click(); }))
        QWidget::keyPressEvent(event);
}

void FInvRecord::closeEvent(QCloseEvent *event) {
    // The flag lives in the session and outlasts the window. Left on, it would make the next
    // record window load a product instead of starting empty.
    rt().vbEditProduct = false;
    QWidget::closeEvent(event);
}

} // namespace tarvik::trading::stock::forms
