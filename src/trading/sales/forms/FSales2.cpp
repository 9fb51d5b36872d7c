#include "trading/sales/forms/FSales2.h"

#include "core/forms/ClassFormSeting.h"
#include "core/grid/KeyFilters.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/PickListPort.h"
#include "core/ui/UserRights.h"
#include "reports/engine/TemplatePrint.h"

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

const char *const kManualBoxes[] = {"txtInvNo",   "DtpBDate",   "txtCustUCode", "txtCust",    "txtCust1",
                              "txtCustId",  "txtCustAd1", "txtCustAd2",   "txtCustAd3", "txtRef",
                              "TxtProject", "txtRepId",   "txtDesc1",     "txtDesc2",   "txtDesc3"};
const char *const kManualLabels[] = {"lblName",        "lblSalesBill", "lblTotal",      "lblGnetvat",
                               "lblGGrandTotal", "lblNetTaxAmt", "lblGrandTotal", "lblNetVAT",
                               "lblNetTax",      "labLastM",     "labLUName"};

ManualSalesContext manualRunTimeContext() {
    const auto &r = rt();
    return {r.voConData,     r.voConSystem, core::YearContext::fromRunTime(),
            r.vdProgramDate, r.vbVATMode,   r.vbExtCustomer};
}

QTableView *manualGridView(QWidget *parent, const QString &name, QAbstractItemModel *model) {
    auto *view = core::namedChild<QTableView>(parent, name);
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return view;
}

QString pickHeading(const char *first, const char *second) {
    return QLatin1Char('<') + QLatin1String(first) + QString(57, u' ') + QStringLiteral("|<") +
           QLatin1String(second) + QString(31, u' ') + QStringLiteral("|");
}

void printManualRequest(const SalesPrintRequest &request) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    reports::engine::TemplatePrint p;
    p.fileName = request.fileName;
    for (int i = 0; i < request.parameterFields.size(); ++i)
        p.parameterFields[i] = request.parameterFields.at(i);
    p.statement = reports::engine::ReportStatement{request.sql, request.values};
    reports::engine::printTemplate(p);
    QGuiApplication::restoreOverrideCursor();
}

} // namespace

FSales2::FSales2(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FSales2"));
    setWindowTitle(QStringLiteral("Manual Sales Details"));
    ManualSalesPorts ports;
    ports.checkRight = [](const QString &id) { return core::CheckUserRights(id); };
    ports.closeWindow = [this] { core::FormRegistry::instance().unloadForm(objectName()); };
    ports.openLookup = [this](const QString &key) { openLookup(key); };
    ports.print = printManualRequest;
    model_ = std::make_unique<ManualSalesWindow>(manualRunTimeContext(), std::move(ports));
    build();
    connectControls();
    push();
}

FSales2::~FSales2() = default;

void FSales2::build() {
    auto *title = core::namedChild<QLabel>(this, QStringLiteral("lblName"));
    txtVrType = core::namedChild<QLineEdit>(this, QStringLiteral("txtVrType"));
    txtVrType->hide();
    for (const char *name : kManualBoxes)
        core::namedChild<QLineEdit>(this, QString::fromLatin1(name));
    for (const char *name : kManualLabels)
        if (!findChild<QLabel *>(QString::fromLatin1(name)))
            core::namedChild<QLabel>(this, QString::fromLatin1(name));
    auto *numberLabel = core::namedChild<QLabel>(this, QStringLiteral("lab"));
    numberLabel->setProperty("Index", 0);
    const auto box = [this](const char *name) {
        return findChild<QLineEdit *>(QString::fromLatin1(name));
    };
    txtInvNo = box("txtInvNo");
    DtpBDate = box("DtpBDate");
    txtCustUCode = box("txtCustUCode");
    txtCust = box("txtCust");
    txtCust1 = box("txtCust1");
    txtCustId = box("txtCustId");
    txtRef = box("txtRef");
    TxtProject = box("TxtProject");
    txtRepId = box("txtRepId");
    for (QLineEdit *hidden : {txtCustId, txtRepId})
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

    StabGen = core::namedChild<QTabWidget>(this, QStringLiteral("StabGen"));
    fmeGeneral = core::namedChild<QFrame>(StabGen, QStringLiteral("fmeGeneral"));
    auto *address = new QWidget;
    auto *summary = new QWidget;
    StabGen->addTab(fmeGeneral, QStringLiteral("&General"));
    StabGen->addTab(address, QStringLiteral("A&ddress"));
    StabGen->addTab(summary, QStringLiteral("&Summary"));
    GrdTrans = core::namedChild<QTableView>(fmeGeneral, QStringLiteral("GrdTrans"));
    txtGrid = core::namedChild<QLineEdit>(fmeGeneral, QStringLiteral("txtGrid"));
    BtnHGrd =
        core::namedChild<QPushButton>(fmeGeneral, QStringLiteral("BtnHGrd"), QStringLiteral("..."));
    (new QVBoxLayout(fmeGeneral))->addWidget(GrdTrans);
    auto *addressLayout = new QVBoxLayout(address);
    for (const char *name :
         {"txtCust1", "txtCustAd1", "txtCustAd2", "txtCustAd3", "txtDesc1", "txtDesc2", "txtDesc3"})
        addressLayout->addWidget(box(name));
    GrdAdd = manualGridView(summary, QStringLiteral("GrdAdd"), &model_->GrdAdd);
    GrdAdditional = manualGridView(summary, QStringLiteral("GrdAdditional"), &model_->GrdAdditional);
    GrdAdd->setColumnHidden(0, true);
    GrdAdditional->hide();
    auto *summaryLayout = new QGridLayout(summary);
    int s = 0;
    for (const char *name : {"lblNetTax", "lblNetTaxAmt", "lblGrandTotal", "lblNetVAT"})
        summaryLayout->addWidget(findChild<QLabel *>(QString::fromLatin1(name)), 0, s++);
    summaryLayout->addWidget(GrdAdd, 1, 0, 1, s);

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
    put(new QLabel(QStringLiteral("Customer")), txtCustUCode);
    put(new QLabel(QStringLiteral("Name")), txtCust, BtnHCust);
    put(new QLabel(QStringLiteral("Reference")), txtRef);
    put(new QLabel(QStringLiteral("Project")), TxtProject);
    put(lblSalesBill, Picture3);
    auto *totals = new QHBoxLayout;
    totals->addStretch();
    for (const char *name : {"lblTotal", "lblGnetvat", "lblGGrandTotal", "labLastM", "labLUName"})
        totals->addWidget(findChild<QLabel *>(QString::fromLatin1(name)));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(chkSavePrint);
    for (QPushButton *b : {BtnBack, BtnNext, BtnSave, BtnDelete, BtnCancel, BtnPrint}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(top);
    layout->addWidget(StabGen, 1);
    layout->addLayout(totals);
    layout->addLayout(buttons);

    binding_ = new core::forms::GridBinding(model_->GrdTrans, this);
    binding_->SetAllObjects(GrdTrans, txtGrid, nullptr, nullptr, nullptr);
    binding_->SetPickerButton(BtnHGrd);
    GrdTrans->setColumnHidden(mcol::Account, true);
    // The window shows what the grid's hooks changed.
    auto editing = model_->GrdTrans.WhenEditing;
    model_->GrdTrans.WhenEditing = [this, editing](core::GridEditor o, int r, int c) {
        editing(o, r, c);
        if (!pushing_)
            push();
    };
    auto finished = model_->GrdTrans.WhenFinish;
    model_->GrdTrans.WhenFinish = [this, finished](core::GridEditor o, int r, int c, bool &f) {
        finished(o, r, c, f);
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
}

void FSales2::connectControls() {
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
    connect(chkSavePrint, &QCheckBox::toggled, this,
            [this](bool ticked) { model_->chkSavePrint = ticked; });
    const auto button = [this](QPushButton *b, void (ManualSalesWindow::*member)()) {
        connect(b, &QPushButton::clicked, this, [this, member] {
            ((*model_).*member)();
            after();
        });
    };
    button(BtnCancel, &ManualSalesWindow::BtnCancel_Click);
    button(BtnDelete, &ManualSalesWindow::BtnDelete_Click);
    button(BtnNext, &ManualSalesWindow::BtnNext_Click);
    button(BtnBack, &ManualSalesWindow::BtnBack_Click);
    connect(BtnSave, &QPushButton::clicked, this, [this] {
        model_->BtnSave_Click();
        after();
    });
    connect(BtnPrint, &QPushButton::clicked, this, &FSales2::BtnPrint_Click);
    connect(GrdTrans, &QTableView::clicked, this,
            [this](const QModelIndex &index) { model_->lineRowClicked(index.row() + 1); });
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
             pickHeading("Customer Name", "Code"),
             3255,
             5625,
             3000,
             2000,
             objectName(),
             QStringLiteral("SelectCust")});
    });
    connect(BtnHDate, &QPushButton::clicked, this, [this] {
        core::forms::ClassFormSeting::shared().SetMonthView(qint64(y() + BtnHDate->y()) * 15 + 3000,
                                                            qint64(x() + DtpBDate->x()) * 15 - 500,
                                                            this, QStringLiteral("BtnHDate"));
        txtRef->setFocus();
    });
    installEventFilter(this);
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

void FSales2::openLookup(const QString &key) {
    if (key == u"AccountItem")
        core::pickFromList({QStringLiteral("SELECT QEL0011.NANAME, QEL0011.NACCUSRCODE, "
                                           "QEL0011.ACGRPCODE, QEL0011.NACCODE, QEL0011.NACCODE "
                                           "FROM QEL0011 WHERE QEL0011.CTRLACC='F' ORDER BY "
                                           "QEL0011.NANAME"),
                            {},
                            pickHeading("Account Name", "Code"),
                            3255,
                            5625,
                            3000,
                            2000,
                            objectName(),
                            key});
    else if (key == u"SelectTax")
        core::pickFromList({QStringLiteral("SELECT TAXNAME,TAXRATE,TAXNO,TAXNO FROM QEL0012"),
                            {},
                            pickHeading("Tax Name", "Rate"),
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
                            pickHeading("Profit Centre Name", "ID"),
                            3255,
                            5625,
                            3000,
                            2000,
                            objectName(),
                            key});
}

void FSales2::boxChanged(const QString &name, const QString &text) {
    if (pushing_)
        return;
    model_->setText(name, text);
    push();
}

void FSales2::push() {
    ++pushing_;
    const ManualSalesWindow &m = *model_;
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
    if (shown != m.salesBillList) {
        txtSalesBillNo->clear();
        txtSalesBillNo->addItems(m.salesBillList);
    }
    txtSalesBillNo->setEditText(m.text(QStringLiteral("txtSalesBillNo")));
    cmMode->setCurrentIndex(m.cmMode);
    StabGen->setCurrentIndex(m.tab);
    for (QWidget *w : {static_cast<QWidget *>(lblSalesBill), static_cast<QWidget *>(Picture3)})
        w->setVisible(m.salesBillVisible);
    BtnDelete->setEnabled(m.deleteEnabled);
    --pushing_;
}

void FSales2::applyFocus() {
    const QString name = model_->takeFocus();
    if (name.isEmpty())
        return;
    if (auto *w = findChild<QWidget *>(name))
        w->setFocus();
    if (name == u"txtInvNo")
        txtInvNo->selectAll();
}

void FSales2::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    txtInvNo->setFocus();
    txtInvNo->selectAll();
}

// ---- Members the pop-ups and callers run ----

void FSales2::ClearGrid() {
    model_->ClearGrid();
    push();
}
void FSales2::fnCalculate() {
    model_->fnCalculate();
    push();
}
void FSales2::CalculateVAT() {
    model_->CalculateVAT();
    push();
}
bool FSales2::fnSaveSales() {
    const bool saved = model_->fnSaveSales();
    after();
    return saved;
}
bool FSales2::fnSaveSalesReturn() {
    const bool saved = model_->fnSaveSalesReturn();
    after();
    return saved;
}
void FSales2::DisplaySalesDetails(const QString &InvNo, int VrType) {
    model_->DisplaySalesDetails(InvNo, VrType);
    after();
}
void FSales2::DisplaySalesReturnsDetails(const QString &InvNo, int VrType) {
    model_->DisplaySalesReturnsDetails(InvNo, VrType);
    after();
}
void FSales2::txtSalesBillNo_KeyDown(int KeyCode, int Shift) {
    model_->txtSalesBillNo_KeyDown(KeyCode == 13 ? int(Qt::Key_Return) : KeyCode, Shift);
    after();
}
void FSales2::PrintSales(const QString &InvNo) {
    model_->PrintSales(InvNo);
}
void FSales2::BtnPrint_Click() {
    model_->BtnPrint_Click();
}
void FSales2::accountPicked() {
    model_->accountPicked();
    push();
}
void FSales2::taxPicked() {
    model_->taxPicked();
    push();
}
void FSales2::profitCentrePicked() {
    BtnHGrd->setDefault(false);
}

// ---- Keys ----

bool FSales2::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == txtInvNo)
            model_->mEnterAsTab = true;
        else if (watched == GrdTrans || watched == txtGrid)
            model_->mEnterAsTab = false;
    }
    // An empty name sends the user to the customer list.
    if (event->type() == QEvent::FocusOut && watched == txtCust && txtCust->text().isEmpty() &&
        isVisible())
        QMetaObject::invokeMethod(BtnHCust, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
    if (event->type() == QEvent::KeyPress && keyPressed(watched, static_cast<QKeyEvent *>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool FSales2::keyPressed(QObject *watched, QKeyEvent *key) {
    if (model_->Form_KeyDown(key->key())) {
        after();
        return true;
    }
    if (watched == txtGrid && model_->editorKey(key->key())) {
        after();
        return true;
    }
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == txtInvNo && !enter && !key->text().isEmpty() &&
        core::NumericKeyFilter(key->text().at(0).unicode(), txtInvNo->text()) == 0)
        return true;
    if (!enter)
        return false;
    if (watched == txtInvNo) {
        model_->txtInvNo_Enter();
    } else if (watched == TxtProject) {
        model_->TxtProject_Enter();
    } else if (watched == txtSalesBillNo || watched == txtSalesBillNo->lineEdit()) {
        model_->txtSalesBillNo_KeyDown(Qt::Key_Return, 0);
    } else if (watched == txtCustUCode && !txtCustUCode->text().isEmpty()) {
        BtnHCust->setFocus();
        return true;
    } else if (watched == GrdTrans || watched == txtGrid || watched == BtnHGrd) {
        return false;
    } else if (model_->mEnterAsTab) {
        focusNextChild();
        return true;
    } else {
        return false;
    }
    after();
    return true;
}

} // namespace tarvik::trading::sales::forms
