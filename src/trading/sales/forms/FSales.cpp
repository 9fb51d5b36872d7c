#include "trading/sales/forms/FSales.h"

#include "core/forms/ClassFormSeting.h"
#include "core/grid/KeyFilters.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/PickListPort.h"
#include "core/ui/UserRights.h"
#include "platform/Messages.h"
#include "reports/engine/TemplatePrint.h"
#include "reports/engine/WorkTable.h"
#include "trading/sales/forms/FFormula.h"
#include "trading/stock/forms/ItemListPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvik::trading::sales::forms {

using core::rt;

namespace {

const char *const kBoxes[] = {
    "txtInvNo",       "DtpBDate",     "txtCustUcode", "txtCust",  "txtCust1",     "txtCustId",
    "txtCustAd1",     "txtCustAd2",   "txtCustAd3",   "txtRef",   "txtRepId",     "txtRepCodeM",
    "txtRepNameM",    "txtDesc1",     "txtDesc2",     "txtDesc3", "txtSelection", "txtAccCode",
    "txtAccountName", "txtNarration", "txtDebit",     "txtCredit"};
const char *const kLabels[] = {
    "lblName",       "lblSalesBill", "lblTotal",       "lblQty",   "lblNetQty",      "Label9",
    "lblGrandTotal", "lblNetTaxAmt", "lblNetTax",      "lblGtCrr", "lblNetQuantity", "lblNetVAT",
    "lblNetGQty",    "lblGnetvat",   "lblGGrandTotal", "labLastM", "labLUName"};

SalesContext runTimeContext() {
    const auto &r = rt();
    return {r.voConData,        r.voConSystem,      core::YearContext::fromRunTime(),
            r.vdProgramDate,    r.vbDiscountByRate, r.vbVATMode,
            r.vbCategoryColour, r.vbExtCustomer};
}

QTableView *gridView(QWidget *parent, const QString &name, QAbstractItemModel *model) {
    auto *view = core::namedChild<QTableView>(parent, name);
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return view;
}

} // namespace

FSales::FSales(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FSales"));
    setWindowTitle(QStringLiteral("Sales Details"));
    SalesWindowPorts ports;
    ports.checkRight = [](const QString &id) { return core::CheckUserRights(id); };
    ports.closeWindow = [this] { core::FormRegistry::instance().unloadForm(objectName()); };
    // The shared product list; the line's search field is 1 for the name, 0 for the code.
    ports.openProductList = [this](int searchField) {
        fmeItemList->setSearchBy(searchField == 1 ? 2 : 1);
        fmeItemList->open();
    };
    ports.closeProductList = [this] { fmeItemList->close(); };
    ports.openLookup = [this](const QString &key) { openLookup(key); };
    // The folder window is known only by name here.
    ports.showFolder = [](const QString &folderNo) {
        if (QWidget *folder = core::FormRegistry::instance().loadedForm(QStringLiteral("FFolder")))
            core::callMember(folder, QStringLiteral("fnSelectFolderDetails"), {folderNo});
    };
    ports.openRangeDialog = [this] {
        FFormula dialog(this);
        dialog.exec();
    };
    model_ = std::make_unique<SalesWindow>(runTimeContext(), std::move(ports));
    build();
    push();
}

FSales::~FSales() = default;

void FSales::build() {
    auto *heading = core::namedChild<QLabel>(this, QStringLiteral("lblName"));
    txtVrType = core::namedChild<QLineEdit>(this, QStringLiteral("txtVrType"));
    txtVrType->hide();
    for (const char *name : kBoxes)
        core::namedChild<QLineEdit>(this, QString::fromLatin1(name));
    for (const char *name : kLabels)
        if (!findChild<QLabel *>(QString::fromLatin1(name)))
            core::namedChild<QLabel>(this, QString::fromLatin1(name));
    auto *numberLabel = core::namedChild<QLabel>(this, QStringLiteral("lab"));
    numberLabel->setProperty("Index", 0);
    const auto box = [this](const char *name) {
        return findChild<QLineEdit *>(QString::fromLatin1(name));
    };
    txtInvNo = box("txtInvNo");
    DtpBDate = box("DtpBDate");
    txtCustUcode = box("txtCustUcode");
    txtCust = box("txtCust");
    txtCust1 = box("txtCust1");
    txtCustId = box("txtCustId");
    txtRef = box("txtRef");
    txtRepId = box("txtRepId");
    txtRepCodeM = box("txtRepCodeM");
    txtRepNameM = box("txtRepNameM");
    txtAccCode = box("txtAccCode");
    txtAccountName = box("txtAccountName");
    txtNarration = box("txtNarration");
    txtDebit = box("txtDebit");
    txtCredit = box("txtCredit");
    for (QLineEdit *hidden : {txtCustId, txtRepId, box("txtSelection")})
        hidden->hide();
    lblSalesBill = findChild<QLabel *>(QStringLiteral("lblSalesBill"));
    cmMode = core::namedChild<QComboBox>(this, QStringLiteral("cmMode"));
    cmMode->addItems({QStringLiteral("Cash"), QStringLiteral("Credit")});
    Picture3 = core::namedChild<QFrame>(this, QStringLiteral("Picture3"));
    txtSalesBillNo = core::namedChild<QComboBox>(Picture3, QStringLiteral("txtSalesBillNo"));
    txtSalesBillNo->setEditable(true);
    (new QHBoxLayout(Picture3))->addWidget(txtSalesBillNo);
    BtnHDate =
        core::namedChild<QPushButton>(this, QStringLiteral("BtnHDate"), QStringLiteral("..."));
    BtnHCust =
        core::namedChild<QPushButton>(this, QStringLiteral("BtnHCust"), QStringLiteral("..."));
    btnHRep = core::namedChild<QPushButton>(this, QStringLiteral("btnHRep"), QStringLiteral("..."));

    StabGen = core::namedChild<QTabWidget>(this, QStringLiteral("StabGen"));
    fmeGeneral = core::namedChild<QFrame>(StabGen, QStringLiteral("fmeGeneral"));
    auto *accounts = new QWidget;
    auto *address = new QWidget;
    StabGen->addTab(fmeGeneral, QStringLiteral("&General"));
    StabGen->addTab(accounts, QStringLiteral("&Account Details"));
    StabGen->addTab(address, QStringLiteral("A&ddress"));

    GrdTrans = core::namedChild<QTableView>(fmeGeneral, QStringLiteral("GrdTrans"));
    txtGrid = core::namedChild<QLineEdit>(fmeGeneral, QStringLiteral("txtGrid"));
    cmbUnit = core::namedChild<QComboBox>(fmeGeneral, QStringLiteral("cmbUnit"));
    BtnHGrd =
        core::namedChild<QPushButton>(fmeGeneral, QStringLiteral("BtnHGrd"), QStringLiteral("..."));
    fmeItemList = new stock::forms::ItemListPanel(fmeGeneral);
    fmeItemList->useSwitchableSearch();
    connect(fmeItemList, &stock::forms::ItemListPanel::searchFieldChanged, this,
            [this](int searchBy) { model_->mSearchField = searchBy == 1 ? 0 : 1; });
    connect(fmeItemList, &stock::forms::ItemListPanel::productChosen, this,
            [this](const stock::ProductSearchRow &p) {
                model_->pickProduct(p.product);
                push();
                applyFocus();
            });
    connect(fmeItemList, &stock::forms::ItemListPanel::cancelled, this, [this] {
        model_->itemListVisible = false;
        model_->GrdTrans.enterCell();
        push();
        applyFocus();
    });
    fmeLastPurchase = core::namedChild<QFrame>(fmeGeneral, QStringLiteral("fmeLastPurchase"));
    GrdSal = gridView(fmeLastPurchase, QStringLiteral("GrdSal"), &model_->GrdSal);
    (new QVBoxLayout(fmeLastPurchase))->addWidget(GrdSal);
    FrameCatagory = core::namedChild<QFrame>(fmeGeneral, QStringLiteral("FrameCatagory"));
    GrdCatagory = gridView(FrameCatagory, QStringLiteral("GrdCatagory"), &model_->GrdCatagory);
    chkGrid = core::namedChild<QCheckBox>(FrameCatagory, QStringLiteral("chkGrid"));
    CmdCatagory = core::namedChild<QPushButton>(FrameCatagory, QStringLiteral("CmdCatagory"),
                                                QStringLiteral("&Ok"));
    auto *category = new QVBoxLayout(FrameCatagory);
    category->addWidget(new QLabel(QStringLiteral("Select Catagory")));
    category->addWidget(GrdCatagory);
    category->addWidget(chkGrid);
    category->addWidget(CmdCatagory);
    for (QWidget *panel :
         {static_cast<QWidget *>(fmeItemList), static_cast<QWidget *>(fmeLastPurchase),
          static_cast<QWidget *>(FrameCatagory)})
        panel->hide();
    auto *general = new QVBoxLayout(fmeGeneral);
    general->addWidget(GrdTrans);
    general->addWidget(fmeItemList);
    general->addWidget(fmeLastPurchase);
    general->addWidget(FrameCatagory);

    BtnH2Acc =
        core::namedChild<QPushButton>(accounts, QStringLiteral("BtnH2Acc"), QStringLiteral("..."));
    cmdAdd = core::namedChild<QPushButton>(accounts, QStringLiteral("cmdAdd"), QStringLiteral("^"));
    GrdAdd = gridView(accounts, QStringLiteral("GrdAdd"), &model_->GrdAdd);
    GrdAdditional = gridView(accounts, QStringLiteral("GrdAdditional"), &model_->GrdAdditional);
    auto *entry = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{txtAccCode, txtAccountName, BtnH2Acc,
                                                       txtNarration, txtDebit, txtCredit, cmdAdd})
        entry->addWidget(w);
    auto *accountLayout = new QVBoxLayout(accounts);
    accountLayout->addLayout(entry);
    accountLayout->addWidget(GrdAdd);
    accountLayout->addWidget(GrdAdditional);
    auto *addressLayout = new QVBoxLayout(address);
    for (const char *name :
         {"txtCust1", "txtCustAd1", "txtCustAd2", "txtCustAd3", "txtDesc1", "txtDesc2", "txtDesc3"})
        addressLayout->addWidget(box(name));

    BtnSave =
        core::namedChild<QPushButton>(this, QStringLiteral("BtnSave"), QStringLiteral("&Save"));
    BtnDelete =
        core::namedChild<QPushButton>(this, QStringLiteral("BtnDelete"), QStringLiteral("&Delete"));
    BtnCancel =
        core::namedChild<QPushButton>(this, QStringLiteral("BtnCancel"), QStringLiteral("&Cancel"));
    BtnBack =
        core::namedChild<QPushButton>(this, QStringLiteral("BtnBack"), QStringLiteral("&Back"));
    BtnNext =
        core::namedChild<QPushButton>(this, QStringLiteral("BtnNext"), QStringLiteral("&Next"));
    BtnPrint =
        core::namedChild<QPushButton>(this, QStringLiteral("BtnPrint"), QStringLiteral("&Print"));
    chkSavePrint = core::namedChild<QCheckBox>(this, QStringLiteral("chkSavePrint"));
    chkSavePrint->setText(QStringLiteral("Save/Print"));

    auto *top = new QGridLayout;
    int row = 0;
    const auto put = [&](QWidget *label, QWidget *field, QWidget *extra = nullptr) {
        top->addWidget(label, row / 3, (row % 3) * 3);
        top->addWidget(field, row / 3, (row % 3) * 3 + 1);
        if (extra)
            top->addWidget(extra, row / 3, (row % 3) * 3 + 2);
        ++row;
    };
    put(numberLabel, txtInvNo);
    put(new QLabel(QStringLiteral("Date")), DtpBDate, BtnHDate);
    put(new QLabel(QStringLiteral("Mode")), cmMode);
    put(new QLabel(QStringLiteral("Customer")), txtCustUcode);
    put(new QLabel(QStringLiteral("Name")), txtCust, BtnHCust);
    put(new QLabel(QStringLiteral("Reference")), txtRef);
    put(lblSalesBill, Picture3);
    put(new QLabel(QStringLiteral("Representative")), txtRepCodeM);
    put(new QLabel(QString()), txtRepNameM, btnHRep);
    auto *totals = new QGridLayout;
    int t = 0;
    for (const char *name :
         {"lblTotal", "lblQty", "lblNetQty", "Label9", "lblNetTax", "lblNetTaxAmt", "lblGrandTotal",
          "lblGtCrr", "lblNetQuantity", "lblNetVAT", "lblNetGQty", "lblGnetvat", "lblGGrandTotal",
          "labLastM", "labLUName"}) {
        totals->addWidget(findChild<QLabel *>(QString::fromLatin1(name)), t / 5, t % 5);
        ++t;
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(chkSavePrint);
    for (QPushButton *b : {BtnBack, BtnNext, BtnSave, BtnDelete, BtnCancel, BtnPrint}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(top);
    layout->addWidget(StabGen, 1);
    layout->addLayout(totals);
    layout->addLayout(buttons);

    binding_ = new core::forms::GridBinding(model_->GrdTrans, this);
    binding_->SetAllObjects(GrdTrans, txtGrid, nullptr, cmbUnit, nullptr);
    binding_->SetPickerButton(BtnHGrd);
    // The window shows what the grid's hooks changed.
    auto editing = model_->GrdTrans.WhenEditing;
    model_->GrdTrans.WhenEditing = [this, editing](core::GridEditor o, int r, int c) {
        editing(o, r, c);
        if (!pushing_)
            push();
    };
    connect(
        &model_->GrdTrans.cells(), &QAbstractItemModel::rowsRemoved, this,
        [this] {
            if (!pushing_)
                push();
        },
        Qt::QueuedConnection);
    for (int c = col::Spacer; c < col::Count; ++c)
        if (c != col::ProfitCentre)
            GrdTrans->setColumnHidden(c, true);

    for (QLineEdit *e : findChildren<QLineEdit *>()) {
        if (e == txtGrid || e->objectName().isEmpty())
            continue;
        connect(e, &QLineEdit::textChanged, this,
                [this, e](const QString &text) { boxChanged(e->objectName(), text); });
    }
    connect(txtSalesBillNo, &QComboBox::editTextChanged, this,
            [this](const QString &text) { boxChanged(QStringLiteral("txtSalesBillNo"), text); });
    connect(cmMode, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!pushing_)
            model_->cmMode = index;
    });
    connect(BtnCancel, &QPushButton::clicked, this, [this] {
        model_->BtnCancel_Click();
        push();
        applyFocus();
    });
    connect(BtnPrint, &QPushButton::clicked, this, &FSales::BtnPrint_Click);
    connect(chkSavePrint, &QCheckBox::toggled, this,
            [this](bool ticked) { model_->chkSavePrint = ticked; });
    connect(BtnSave, &QPushButton::clicked, this, [this] {
        model_->BtnSave_Click();
        push();
        applyFocus();
    });
    connect(BtnDelete, &QPushButton::clicked, this, [this] {
        model_->BtnDelete_Click();
        push();
        applyFocus();
    });
    connect(BtnNext, &QPushButton::clicked, this, [this] {
        model_->BtnNext_Click();
        push();
        applyFocus();
    });
    connect(BtnBack, &QPushButton::clicked, this, [this] {
        model_->BtnBack_Click();
        push();
    });
    connect(cmdAdd, &QPushButton::clicked, this, [this] {
        model_->cmdAdd_Click();
        push();
        applyFocus();
    });
    connect(CmdCatagory, &QPushButton::clicked, this, [this] {
        model_->categoryFrameVisible = false;
        push();
        binding_->EnterCell();
    });
    connect(chkGrid, &QCheckBox::toggled, this, [this](bool ticked) {
        if (pushing_)
            return;
        model_->categoryTicked(GrdCatagory->currentIndex().row() + 1, ticked);
        push();
    });
    connect(GrdTrans, &QTableView::clicked, this,
            [this](const QModelIndex &index) { model_->itemRowClicked(index.row() + 1); });
    connect(BtnHCust, &QPushButton::clicked, this, [this] {
        rt().vbRefreshOnActivate = false;
        const QString table =
            rt().vbExtCustomer ? QStringLiteral("CQEL0002") : QStringLiteral("QEL0002");
        core::pickFromList(
            {QStringLiteral("SELECT p.PRTYNAME, p.PRTYUSRCODE, n.ACGRPCODE, p.PRTYCODE FROM %1 p "
                            "JOIN QEL0011 n ON n.NACCODE = p.NACCODE JOIN QEL0010 g ON "
                            "g.ACGRPCODE = n.ACGRPCODE WHERE p.PRTYCUSTORSUPP = 0 ORDER BY "
                            "p.PRTYNAME")
                 .arg(table),
             {},
             QStringLiteral("<Customer Name") + QString(57, u' ') + QStringLiteral("|<Code") +
                 QString(31, u' ') + QStringLiteral("|"),
             3255,
             5625,
             3000,
             2000,
             objectName(),
             QStringLiteral("SelectCust")});
    });
    connect(btnHRep, &QPushButton::clicked, this, [this] {
        core::pickFromList({QStringLiteral("SELECT REPNAME,REPUCODE,REPALIAS,REPID FROM "
                                           "QEL0002_REP ORDER BY REPNAME"),
                            {},
                            QStringLiteral("<Representative Name") + QString(51, u' ') +
                                QStringLiteral("|<Code") + QString(31, u' ') + QStringLiteral("|"),
                            3255,
                            5625,
                            2250,
                            2000,
                            objectName(),
                            QStringLiteral("txtRepNameM")});
    });
    connect(BtnH2Acc, &QPushButton::clicked, this, [this] {
        core::pickFromList({QStringLiteral("SELECT QEL0011.NANAME, QEL0011.NACCUSRCODE, "
                                           "QEL0011.ACGRPCODE, QEL0011.NACCODE, QEL0011.NACCODE "
                                           "FROM QEL0011 WHERE QEL0011.ACGRPCODE=12 or "
                                           "QEL0011.ACGRPCODE=15"),
                            {},
                            QStringLiteral("<Nominal A/c") + QString(60, u' ') +
                                QStringLiteral("|<Code") + QString(26, u' ') + QStringLiteral("|"),
                            3255,
                            5625,
                            2500,
                            2000,
                            objectName(),
                            QStringLiteral("txtAccountName")});
    });
    connect(BtnHDate, &QPushButton::clicked, this, [this] {
        core::forms::ClassFormSeting::shared().SetMonthView(qint64(y() + BtnHDate->y()) * 15 + 3000,
                                                            qint64(x() + DtpBDate->x()) * 15 - 500,
                                                            this, QStringLiteral("BtnHDate"));
    });

    installEventFilter(this);
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

void FSales::boxChanged(const QString &name, const QString &text) {
    if (pushing_)
        return;
    model_->setText(name, text);
    push();
}

void FSales::push() {
    ++pushing_;
    const SalesWindow &m = *model_;
    for (auto it = m.boxes().begin(); it != m.boxes().end(); ++it) {
        const QString &name = it.key();
        if (name == u"lab(0)") {
            findChild<QLabel *>(QStringLiteral("lab"))->setText(it.value());
        } else if (name == u"txtSalesBillNo") {
            continue;
        } else if (auto *e = findChild<QLineEdit *>(name); e && e != txtGrid) {
            if (e->text() != it.value())
                e->setText(it.value());
        } else if (auto *l = findChild<QLabel *>(name)) {
            l->setText(it.value());
        }
    }
    txtVrType->setText(m.text(QStringLiteral("txtVrType")));
    QStringList shown;
    for (int i = 0; i < txtSalesBillNo->count(); ++i)
        shown << txtSalesBillNo->itemText(i);
    if (shown != m.referenceList) {
        txtSalesBillNo->clear();
        txtSalesBillNo->addItems(m.referenceList);
    }
    txtSalesBillNo->setEditText(m.text(QStringLiteral("txtSalesBillNo")));
    cmMode->setCurrentIndex(m.cmMode);
    StabGen->setCurrentIndex(m.tab);
    for (QWidget *w : {static_cast<QWidget *>(lblSalesBill), static_cast<QWidget *>(Picture3)})
        w->setVisible(m.referenceVisible);
    BtnDelete->setEnabled(m.deleteEnabled);
    FrameCatagory->setVisible(m.categoryFrameVisible);
    fmeLastPurchase->setVisible(m.lastPurchaseVisible);
    --pushing_;
}

void FSales::applyFocus() {
    const QString name = model_->takeFocus();
    if (name.isEmpty())
        return;
    if (auto *w = findChild<QWidget *>(name))
        w->setFocus();
    if (name == u"txtInvNo")
        txtInvNo->setSelection(0, 10);
}

void FSales::openLookup(const QString &key) {
    if (key == u"SelectTax")
        core::pickFromList({QStringLiteral("SELECT TAXNAME,TAXRATE,TAXNO,TAXNO FROM QEL0012"),
                            {},
                            QStringLiteral("<Tax Name") + QString(57, u' ') +
                                QStringLiteral("|<Rate") + QString(31, u' ') + QStringLiteral("|"),
                            3255,
                            5625,
                            3000,
                            2000,
                            objectName(),
                            key});
    else
        core::pickFromList({QStringLiteral("SELECT PCNAME,PCID,PCID,PCID FROM PROFITCENTRE ORDER "
                                           "BY PCNAME"),
                            {},
                            QStringLiteral("<Profit Centre Name") + QString(56, u' ') +
                                QStringLiteral("|<ID") + QString(24, u' ') + QStringLiteral("|"),
                            3255,
                            5625,
                            3000,
                            2000,
                            objectName(),
                            key});
}

void FSales::DisplaySalesDetails(const QString &number, int vrType) {
    model_->DisplaySalesDetails(number, vrType);
    push();
    applyFocus();
}

void FSales::DisplaySalesReturnDetails(const QString &number, int vrType) {
    model_->DisplaySalesReturnDetails(number, vrType);
    push();
    applyFocus();
}

void FSales::DisplayOrderDetails(const QString &number, int vrType) {
    model_->DisplayOrderDetails(number, vrType);
    push();
    applyFocus();
}

void FSales::txtSalesBillNo_KeyDown(int KeyCode, int Shift) {
    model_->setText(QStringLiteral("txtSalesBillNo"), txtSalesBillNo->currentText());
    model_->txtSalesBillNo_KeyDown(KeyCode, Shift);
    push();
}

void FSales::SetSalesPosting() {
    txtSalesBillNo_KeyDown(13, 0);
}

void FSales::ClearGrid() {
    model_->ClearGrid();
    push();
}

void FSales::CalculateSales() {
    model_->CalculateSales();
    push();
}

void FSales::CalculateTotalAmount() {
    model_->CalculateTotalAmount();
    push();
}

void FSales::ShowLastModified(qint64 tranId) {
    model_->ShowLastModified(tranId);
    push();
}

bool FSales::ProfitCentreUndo() {
    return model_->ProfitCentreUndo();
}

void FSales::taxPicked() {
    model_->taxCodePicked(txtGrid->text().trimmed().toLongLong(),
                          model_->GrdTrans.Grd(model_->GrdTrans.Row(), col::Vat));
    push();
}

void FSales::profitCentrePicked() {
    model_->profitCentrePicked(txtGrid->text().trimmed());
    push();
}

void FSales::accountPicked() {
    model_->accountPicked(txtAccountName->text(), txtAccCode->text());
    push();
    applyFocus();
}

void FSales::customerPicked() {
    if (model_->vrType() == 14)
        DtpBDate->setFocus();
    else
        txtSalesBillNo->setFocus();
}

void FSales::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    rt().vvRowFrom = 0;
    rt().vnRowTo = 0;
    txtInvNo->setFocus();
    txtInvNo->setSelection(0, 10);
}

bool FSales::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::FocusOut && watched == DtpBDate && isVisible()) {
        // A date outside the year keeps the focus in the box.
        if (!model_->DtpBDate_Validate())
            QMetaObject::invokeMethod(DtpBDate, qOverload<>(&QWidget::setFocus),
                                      Qt::QueuedConnection);
        return false;
    }
    if (event->type() == QEvent::FocusIn &&
        (watched == txtInvNo || watched == txtCust1 || watched == BtnH2Acc))
        model_->mEnterAsTab = 1;
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (model_->Form_KeyDown(key->key(), key->modifiers())) {
        push();
        applyFocus();
        return true;
    }
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == txtInvNo && !enter && !key->text().isEmpty() &&
        core::NumericKeyFilter(key->text().at(0).unicode(), txtInvNo->text()) == 0)
        return true;
    if ((watched == txtDebit || watched == txtCredit) && !enter && !key->text().isEmpty() &&
        model_->amountKeyFilter(watched->objectName(), key->text().at(0).unicode()) == 0)
        return true;
    if (watched == GrdAdd && key->key() == Qt::Key_Delete) {
        model_->GrdAdd_Delete(GrdAdd->currentIndex().row() + 1);
        push();
        return true;
    }
    if (!enter)
        return QWidget::eventFilter(watched, event);
    if (watched == txtInvNo) {
        model_->txtInvNo_Enter();
    } else if (watched == txtRef) {
        model_->txtRef_Enter();
    } else if (watched == txtSalesBillNo || watched == txtSalesBillNo->lineEdit()) {
        txtSalesBillNo_KeyDown(13, 0);
        return true;
    } else if (watched == txtCustUcode && !txtCustUcode->text().isEmpty()) {
        BtnHCust->setFocus();
        return true;
    } else if (watched == GrdTrans || watched == txtGrid || watched == cmbUnit) {
        return QWidget::eventFilter(watched, event);
    } else if (model_->mEnterAsTab == 1) {
        focusNextChild();
        return true;
    } else {
        return QWidget::eventFilter(watched, event);
    }
    push();
    applyFocus();
    return true;
}

void FSales::BtnPrint_Click() {
    const auto request = model_->BtnPrint_Click();
    if (!request)
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    reports::engine::TemplatePrint p;
    p.fileName = request->fileName;
    for (int i = 0; i < request->parameterFields.size(); ++i)
        p.parameterFields[i] = request->parameterFields.at(i);
    p.statement = reports::engine::ReportStatement{request->sql, request->values};
    reports::engine::printTemplate(p);
    QGuiApplication::restoreOverrideCursor();
}

void FSales::fnPreviewSalesBill() {
    const auto rows = model_->fnPreviewSalesBill();
    if (!rows)
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const qint64 session = core::rt().reportSession;
    try {
        reports::engine::WorkTable(QStringLiteral("SalesReceipt"), salesReceiptColumns(),
                                   QStringLiteral("reportSession"))
            .replace(model_->context().db, session, *rows);
        reports::engine::TemplatePrint p;
        p.fileName = QStringLiteral("rptSalesReceipt.rpt");
        p.session = session;
        reports::engine::printTemplate(p);
    } catch (const platform::DbError &error) {
        platform::Messages::show(error.message(), core::programTitle(), platform::Buttons::Ok,
                                 platform::Icon::Critical);
    }
    QGuiApplication::restoreOverrideCursor();
}

} // namespace tarvik::trading::sales::forms
