#include "trading/purchase/forms/FPurch.h"

#include "core/forms/ClassFormSeting.h"
#include "core/grid/KeyFilters.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/PickListPort.h"
#include "core/ui/UserRights.h"
#include "trading/stock/forms/ItemListPanel.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvik::trading::purchase::forms {

using core::rt;

namespace {

// Boxes the user never sees: the mode, the document's state and keys, the supplier's code.
const char *const kHiddenBoxes[] = {"txtmVrType",  "TranFind",        "TranID",
                                    "txtSuppId",   "txtPOrderTranId", "txtPBillNo_Return",
                                    "txtFolderNo", "txtAccCode",      "txtAcgrpCode",
                                    "txtPurchId",  "txtPurchGrpId"};
const char *const kBoxes[] = {
    "TxtINVNO",       "DtpDate",      "txtRef",     "txtPID",    "txtSuppUCode", "txtSupp",
    "txtSlNo",        "txtRetBillNo", "DtpBDate",   "txtInvAmt", "txtFright",    "Text1",
    "txtSuppAd1",     "txtSuppAd2",   "txtSuppAd3", "txtDesc1",  "txtDesc2",     "txtDesc3",
    "txtAccountName", "txtNarration", "txtDebit",   "txtCredit", "txtPurchase"};
const char *const kLabels[] = {"lblName",   "lblInvNo",       "lblTotal",  "lblGQty",
                               "lblGVAT",   "lblGGrandTotal", "lblGtQty",  "lblGtFreeQty",
                               "lblGtVAT",  "lblGtTotal",     "lblGtCrr",  "lblNetVat",
                               "labLUName", "labLastM",       "labConvert"};

PurchaseContext runTimeContext() {
    const auto &r = rt();
    return {r.voConData, r.voConSystem, core::YearContext::fromRunTime(), r.vdProgramDate};
}

QTableView *gridView(QWidget *parent, const QString &name, QAbstractItemModel *model) {
    auto *view = core::namedChild<QTableView>(parent, name);
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return view;
}

QString heading(const char *first, int firstWidth, const char *second, int secondWidth) {
    QString a = QString::fromLatin1(first), b = QString::fromLatin1(second);
    return a + QString(std::max(0, firstWidth - int(a.size())), u' ') + u'|' + b +
           QString(std::max(0, secondWidth - int(b.size())), u' ') + u'|';
}

} // namespace

FPurch::FPurch(QWidget *parent)
    : FPurch(
          QStringLiteral("FPurch"), QStringLiteral("Purchase Details"),
          [](PurchaseContext context, PurchaseWindowPorts ports) {
              return std::make_unique<PurchaseWindow>(std::move(context), std::move(ports));
          },
          parent) {}

FPurch::FPurch(const QString &name, const QString &title, const ModelFactory &makeModel,
               QWidget *parent)
    : QWidget(parent) {
    setObjectName(name);
    setWindowTitle(title);
    PurchaseWindowPorts ports;
    ports.checkRight = [](const QString &id) { return core::CheckUserRights(id); };
    ports.closeWindow = [this] { core::FormRegistry::instance().unloadForm(objectName()); };
    // The shared product list; the window's search column is 1 for the name, 0 for the code.
    ports.openProductList = [this](int searchColumn) {
        fmeItemList->setSearchBy(searchColumn == 1 ? 2 : 1);
        fmeItemList->open();
    };
    ports.closeProductList = [this] { fmeItemList->close(); };
    ports.openLookup = [this](const QString &key) { openLookup(key); };
    model_ = makeModel(runTimeContext(), std::move(ports));
    build();
    push();
}

FPurch::~FPurch() = default;

void FPurch::setShowProject(bool show) {
    model_->ShowProject = show;
    model_->projectVisible = show || model_->vrType() == 15;
    push();
}

void FPurch::build() {
    lblName = core::namedChild<QLabel>(this, QStringLiteral("lblName"));
    for (const char *name : kHiddenBoxes)
        core::namedChild<QLineEdit>(this, QString::fromLatin1(name))->hide();
    for (const char *name : kBoxes)
        core::namedChild<QLineEdit>(this, QString::fromLatin1(name));
    for (const char *name : kLabels)
        if (!findChild<QLabel *>(QString::fromLatin1(name)))
            core::namedChild<QLabel>(this, QString::fromLatin1(name));
    const auto box = [this](const char *name) {
        return findChild<QLineEdit *>(QString::fromLatin1(name));
    };
    txtmVrType = box("txtmVrType");
    TranFind = box("TranFind");
    TranID = box("TranID");
    txtSuppId = box("txtSuppId");
    txtPOrderTranId = box("txtPOrderTranId");
    txtPBillNo_Return = box("txtPBillNo_Return");
    txtFolderNo = box("txtFolderNo");
    TxtINVNO = box("TxtINVNO");
    DtpDate = box("DtpDate");
    txtRef = box("txtRef");
    txtPID = box("txtPID");
    txtSuppUCode = box("txtSuppUCode");
    txtSupp = box("txtSupp");
    txtSlNo = box("txtSlNo");
    txtRetBillNo = box("txtRetBillNo");
    DtpBDate = box("DtpBDate");
    txtInvAmt = box("txtInvAmt");
    txtFright = box("txtFright");
    txtAccountName = box("txtAccountName");
    txtAccCode = box("txtAccCode");
    txtAcgrpCode = box("txtAcgrpCode");
    txtNarration = box("txtNarration");
    txtDebit = box("txtDebit");
    txtCredit = box("txtCredit");
    txtPurchase = box("txtPurchase");
    txtPurchId = box("txtPurchId");
    txtPurchGrpId = box("txtPurchGrpId");
    TxtINVNO->setMaxLength(9);
    txtRef->setMaxLength(6);
    txtSuppUCode->setMaxLength(6);
    txtSlNo->setMaxLength(6);
    for (const char *d : {"txtDesc1", "txtDesc2", "txtDesc3"})
        box(d)->setMaxLength(30);
    // The freight is not typed here; the box keeps a loaded document's freight.
    txtFright->hide();
    txtInvAmt->setReadOnly(true);
    txtInvAmt->setFocusPolicy(Qt::NoFocus);
    findChild<QLabel *>(QStringLiteral("labConvert"))->hide();
    findChild<QLabel *>(QStringLiteral("lblGtCrr"))->hide();
    findChild<QLabel *>(QStringLiteral("lblNetVat"))->hide();

    CmdSave =
        core::namedChild<QPushButton>(this, QStringLiteral("CmdSave"), QStringLiteral("&Save"));
    CmdCancel =
        core::namedChild<QPushButton>(this, QStringLiteral("CmdCancel"), QStringLiteral("&Cancel"));
    CmdBack =
        core::namedChild<QPushButton>(this, QStringLiteral("CmdBack"), QStringLiteral("&Back"));
    CmdNext =
        core::namedChild<QPushButton>(this, QStringLiteral("CmdNext"), QStringLiteral("&Next"));
    CmdDelete =
        core::namedChild<QPushButton>(this, QStringLiteral("CmdDelete"), QStringLiteral("&Delete"));
    CmdSearch =
        core::namedChild<QPushButton>(this, QStringLiteral("CmdSearch"), QStringLiteral("Search"));
    CmdSearch->hide();

    StabGen = core::namedChild<QTabWidget>(this, QStringLiteral("StabGen"));
    fmeGeneral = core::namedChild<QFrame>(StabGen, QStringLiteral("fmeGeneral"));
    auto *other = new QWidget;
    auto *footer = new QWidget;
    StabGen->addTab(fmeGeneral, QStringLiteral("General Details"));
    StabGen->addTab(other, QStringLiteral("Other Details"));
    StabGen->addTab(footer, QStringLiteral("Footer Details"));
    buildHeader(fmeGeneral);
    buildOtherDetails(other);
    buildFooter(footer);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {CmdBack, CmdNext, CmdSave, CmdDelete, CmdCancel, CmdSearch}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblName);
    layout->addWidget(StabGen, 1);
    layout->addLayout(buttons);
    connectControls();
    installEventFilter(this);
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

void FPurch::buildHeader(QWidget *general) {
    cmMode = core::namedChild<QComboBox>(this, QStringLiteral("cmMode"));
    cmMode->addItems({QStringLiteral("Cash"), QStringLiteral("Credit")});
    btnPID = core::namedChild<QPushButton>(this, QStringLiteral("btnPID"), QStringLiteral("..."));
    BtnHSupp =
        core::namedChild<QPushButton>(this, QStringLiteral("BtnHSupp"), QStringLiteral("..."));
    BtnHDate =
        core::namedChild<QPushButton>(this, QStringLiteral("BtnHDate"), QStringLiteral("..."));
    Picture3 = core::namedChild<QFrame>(this, QStringLiteral("Picture3"));
    txtPOrderId = core::namedChild<QComboBox>(Picture3, QStringLiteral("txtPOrderId"));
    (new QHBoxLayout(Picture3))->addWidget(txtPOrderId);
    auto *top = new QGridLayout;
    int row = 0;
    const auto put = [&](const char *labelName, const QString &caption, QWidget *field,
                         QWidget *extra = nullptr) {
        auto *label = findChild<QLabel *>(QString::fromLatin1(labelName));
        if (!label)
            label = core::namedChild<QLabel>(this, QString::fromLatin1(labelName), caption);
        top->addWidget(label, row / 3, (row % 3) * 3);
        top->addWidget(field, row / 3, (row % 3) * 3 + 1);
        if (extra)
            top->addWidget(extra, row / 3, (row % 3) * 3 + 2);
        ++row;
    };
    put("lblInvNo", QString(), TxtINVNO);
    put("lblDate", QStringLiteral(" Date"), DtpDate, BtnHDate);
    put("lblRef", QStringLiteral("  Ref"), txtRef);
    put("lblMode", QStringLiteral(" Mode "), cmMode);
    put("lblProject", QStringLiteral("  Project"), txtPID, btnPID);
    put("lblSupp", QStringLiteral("  Supp.Detail"), txtSuppUCode, BtnHSupp);
    put("lblSuppName", QString(), txtSupp);
    put("lblPOrder", QStringLiteral(" P.Order No"), Picture3);
    put("lblSlNo", QStringLiteral(" Sl No."), txtSlNo);
    put("lblRetBill", QStringLiteral(" P.Bill No"), txtRetBillNo);
    put("lblBDate", QStringLiteral("  Inv. Date"), DtpBDate);
    put("lblInvAmt", QStringLiteral("  Inv. Amount"), txtInvAmt);
    put("lblFright", QStringLiteral("  Freight"), txtFright);
    findChild<QLabel *>(QStringLiteral("lblFright"))->hide();

    GrdTrans = core::namedChild<QTableView>(general, QStringLiteral("GrdTrans"));
    txtGrid = core::namedChild<QLineEdit>(general, QStringLiteral("txtGrid"));
    CmUnit = core::namedChild<QComboBox>(general, QStringLiteral("CmUnit"));
    BtnHGrd =
        core::namedChild<QPushButton>(general, QStringLiteral("BtnHGrd"), QStringLiteral("..."));
    fmeItemList = new stock::forms::ItemListPanel(general);
    connect(fmeItemList, &stock::forms::ItemListPanel::productChosen, this,
            [this](const stock::ProductSearchRow &p) {
                act([this, p] { model_->pickProduct(p.product); });
            });
    connect(fmeItemList, &stock::forms::ItemListPanel::cancelled, this, [this] {
        act([this] {
            model_->itemListVisible = false;
            model_->GrdTrans.enterCell();
        });
    });
    fmeLastPurchase = core::namedChild<QFrame>(general, QStringLiteral("fmeLastPurchase"));
    GrdPur = gridView(fmeLastPurchase, QStringLiteral("GrdPur"), &model_->GrdPur);
    (new QVBoxLayout(fmeLastPurchase))->addWidget(GrdPur);
    fmePurBillNoRet = core::namedChild<QFrame>(general, QStringLiteral("fmePurBillNoRet"));
    GrdRet = gridView(fmePurBillNoRet, QStringLiteral("GrdRet"), &model_->GrdRet);
    (new QVBoxLayout(fmePurBillNoRet))->addWidget(GrdRet);
    connect(GrdRet, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        model_->GrdRetRow = index.row() + 1;
        act([this] { model_->GrdRet_Take(); });
    });
    for (QWidget *panel :
         {static_cast<QWidget *>(fmeItemList), static_cast<QWidget *>(fmeLastPurchase),
          static_cast<QWidget *>(fmePurBillNoRet)})
        panel->hide();
    auto *totals = new QHBoxLayout;
    for (const char *name : {"lblTotal", "lblGQty", "lblGVAT", "lblGGrandTotal"})
        totals->addWidget(findChild<QLabel *>(QString::fromLatin1(name)));
    auto *layout = new QVBoxLayout(general);
    layout->addLayout(top);
    layout->addWidget(GrdTrans, 1);
    layout->addWidget(fmeItemList);
    layout->addWidget(fmeLastPurchase);
    layout->addWidget(fmePurBillNoRet);
    layout->addLayout(totals);

    binding_ = new core::forms::GridBinding(model_->GrdTrans, this);
    binding_->SetAllObjects(GrdTrans, txtGrid, nullptr, CmUnit, nullptr);
    binding_->SetPickerButton(BtnHGrd, {col::Description, col::VatCode, col::ProfitCentre});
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
    for (int c : {col::VatRate, col::TaxNo, col::Product})
        GrdTrans->setColumnHidden(c, true);
}

void FPurch::buildOtherDetails(QWidget *page) {
    BtnH2Acc =
        core::namedChild<QPushButton>(page, QStringLiteral("BtnH2Acc"), QStringLiteral("..."));
    cmdAdd = core::namedChild<QPushButton>(page, QStringLiteral("cmdAdd"), QStringLiteral("^"));
    BtnHAcc = core::namedChild<QPushButton>(page, QStringLiteral("BtnHAcc"), QStringLiteral("..."));
    GrdAdditional = gridView(page, QStringLiteral("GrdAdditional"), &model_->GrdAdditional);
    auto *frame = core::namedChild<QFrame>(page, QStringLiteral("fraAccountDetails"));
    GrdAdd = gridView(frame, QStringLiteral("GrdAdd"), &model_->GrdAdd);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(new QLabel(QStringLiteral("Account Details")));
    frameLayout->addWidget(GrdAdd);
    GrdAdd->setColumnHidden(0, true);
    auto *entry = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{txtAccountName, BtnH2Acc, txtNarration,
                                                       txtDebit, txtCredit, cmdAdd})
        entry->addWidget(w);
    auto *purchase = new QHBoxLayout;
    purchase->addWidget(new QLabel(QStringLiteral("Purchase A/c")));
    purchase->addWidget(txtPurchase);
    purchase->addWidget(BtnHAcc);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(entry);
    layout->addWidget(GrdAdditional);
    layout->addWidget(frame);
    layout->addLayout(purchase);
}

void FPurch::buildFooter(QWidget *page) {
    auto *layout = new QGridLayout(page);
    int row = 0;
    const auto put = [&](const QString &caption, const char *name) {
        layout->addWidget(new QLabel(caption), row, 0);
        layout->addWidget(findChild<QWidget *>(QString::fromLatin1(name)), row, 1);
        ++row;
    };
    put(QStringLiteral("  Supp  Name"), "Text1");
    put(QString(), "txtSuppAd1");
    put(QString(), "txtSuppAd2");
    put(QString(), "txtSuppAd3");
    put(QStringLiteral("Description"), "txtDesc1");
    put(QString(), "txtDesc2");
    put(QString(), "txtDesc3");
    put(QStringLiteral("  Net Qty"), "lblGtQty");
    put(QStringLiteral("  Free Qty"), "lblGtFreeQty");
    put(QStringLiteral("  Net VAT"), "lblGtVAT");
    put(QStringLiteral("  Grand Total"), "lblGtTotal");
    put(QString(), "labLUName");
    put(QString(), "labLastM");
}

void FPurch::connectControls() {
    for (QLineEdit *e : findChildren<QLineEdit *>()) {
        if (e == txtGrid || e->objectName().isEmpty() || fmeItemList->isAncestorOf(e))
            continue;
        connect(e, &QLineEdit::textChanged, this,
                [this, e](const QString &text) { boxChanged(e->objectName(), text); });
    }
    connect(cmMode, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!pushing_)
            model_->cmMode = index < 0 ? 1 : index;
    });
    connect(StabGen, &QTabWidget::currentChanged, this, [this](int index) {
        if (!pushing_)
            act([this, index] { model_->tabChosen(index); });
    });
    connect(CmdCancel, &QPushButton::clicked, this,
            [this] { act([this] { model_->CmdCancel_Click(); }); });
    connect(CmdSave, &QPushButton::clicked, this,
            [this] { act([this] { model_->CmdSave_Click(); }); });
    connect(CmdNext, &QPushButton::clicked, this,
            [this] { act([this] { model_->CmdNext_Click(); }); });
    connect(CmdBack, &QPushButton::clicked, this,
            [this] { act([this] { model_->CmdBack_Click(); }); });
    connect(CmdDelete, &QPushButton::clicked, this,
            [this] { act([this] { model_->CmdDelete_Click(); }); });
    connect(txtPOrderId, &QComboBox::activated, this, [this](int) {
        act([this] {
            model_->setText(QStringLiteral("txtPOrderId"), txtPOrderId->currentText());
            model_->txtPOrderId_Chosen();
        });
    });
    connect(cmdAdd, &QPushButton::clicked, this,
            [this] { act([this] { model_->cmdAdd_Click(); }); });
    connect(GrdTrans, &QTableView::clicked, this,
            [this](const QModelIndex &index) { model_->lineRowClicked(index.row() + 1); });
    connect(BtnHSupp, &QPushButton::clicked, this, [this] {
        pickList(QStringLiteral(
                     "SELECT QEL0002.PRTYNAME, QEL0002.PRTYUSRCODE, QEL0011.ACGRPCODE, "
                     "QEL0002.NACCODE, QEL0002.PRTYCODE FROM QEL0010 INNER JOIN (QEL0002 INNER "
                     "JOIN QEL0011 ON QEL0002.NACCODE = QEL0011.NACCODE) ON QEL0010.ACGRPCODE = "
                     "QEL0011.ACGRPCODE WHERE PRTYCUSTORSUPP=1 ORDER BY PRTYNAME"),
                 heading("<Supplier Name", 71, "<Code", 36), QStringLiteral("SelectSupp"));
        act([this] { model_->supplierListClosed(); });
    });
    connect(btnPID, &QPushButton::clicked, this, [this] {
        pickList(QStringLiteral("SELECT PName,PID,PID,PID FROM PROJ100 ORDER BY PName"),
                 heading("<Project Descrption", 70, "<ID", 34), QStringLiteral("txtPID"));
    });
    connect(BtnH2Acc, &QPushButton::clicked, this, [this] {
        pickList(QStringLiteral("SELECT QEL0011.NANAME, QEL0011.NACCUSRCODE, QEL0011.ACGRPCODE, "
                                "QEL0011.NACCODE, QEL0011.NACCODE FROM QEL0011 WHERE "
                                "QEL0011.ACGRPCODE=12 or QEL0011.ACGRPCODE=15"),
                 heading("<Nominal A/c", 72, "<Code", 31), QStringLiteral("txtAccountName"));
    });
    connect(BtnHAcc, &QPushButton::clicked, this, [this] {
        pickList(QStringLiteral("SELECT QEL0011.NANAME, QEL0011.NACCUSRCODE, QEL0011.ACGRPCODE, "
                                "QEL0011.NACCODE, QEL0011.NACCODE FROM QEL0011 WHERE NACCODE <> 1 "
                                "AND CTRLACC = 'F' and ACGRPCODE = 10"),
                 heading("<Nominal A/c", 72, "<Code", 31), QStringLiteral("AccountName"));
        focusNextChild();
    });
    connect(BtnHDate, &QPushButton::clicked, this, [this] {
        QLineEdit *target = model_->CalendarTarget == u"DtpBDate" ? DtpBDate : DtpDate;
        core::forms::ClassFormSeting::shared().SetMonthView(qint64(y() + BtnHDate->y()) * 15 + 3000,
                                                            qint64(x() + target->x()) * 15 - 500,
                                                            this, model_->CalendarTarget);
        if (target == DtpDate)
            txtRef->setFocus();
        else
            binding_->EnterCell();
    });
}

void FPurch::pickList(const QString &sql, const QString &heading, const QString &key) {
    core::pickFromList({sql, {}, heading, 3255, 5625, 3000, 2000, objectName(), key});
}

void FPurch::openLookup(const QString &key) {
    if (key == u"SelectTax")
        pickList(QStringLiteral("SELECT TAXNAME,TAXRATE,TAXNO,TAXNO FROM QEL0012"),
                 heading("<Tax Name", 66, "<Rate", 36), key);
    else
        pickList(QStringLiteral("SELECT PCNAME,PCID,PCID,PCID FROM PROFITCENTRE ORDER BY PCNAME"),
                 heading("<Profit Centre Name", 75, "<ID", 27), key);
}

void FPurch::act(const std::function<void()> &step) {
    step();
    push();
    applyFocus();
}

void FPurch::boxChanged(const QString &name, const QString &text) {
    if (pushing_)
        return;
    if (name == u"txtPID")
        model_->txtPIDTag = txtPID->property("Tag").toString();
    model_->setText(name, text);
    push();
}

void FPurch::push() {
    ++pushing_;
    const PurchaseWindow &m = *model_;
    for (auto it = m.boxes().begin(); it != m.boxes().end(); ++it) {
        if (auto *e = findChild<QLineEdit *>(it.key()); e && e != txtGrid) {
            if (e->text() != it.value())
                e->setText(it.value());
        } else if (auto *l = findChild<QLabel *>(it.key())) {
            l->setText(it.value());
        }
    }
    if (m.txtPIDTag.isEmpty())
        txtPID->setProperty("Tag", QString());
    QStringList shown;
    for (int i = 0; i < txtPOrderId->count(); ++i)
        shown << txtPOrderId->itemText(i);
    if (shown != m.orderNumbers) {
        txtPOrderId->clear();
        txtPOrderId->addItems(m.orderNumbers);
    }
    cmMode->setCurrentIndex(m.cmMode);
    StabGen->setCurrentIndex(m.tab);
    const auto show = [this](const char *label, QWidget *field, bool visible) {
        findChild<QLabel *>(QString::fromLatin1(label))->setVisible(visible);
        field->setVisible(visible);
    };
    show("lblProject", txtPID, m.projectVisible);
    btnPID->setVisible(m.projectVisible);
    show("lblPOrder", Picture3, m.orderListVisible);
    show("lblSlNo", txtSlNo, m.slNoVisible);
    show("lblRetBill", txtRetBillNo, m.retBillVisible);
    fmeLastPurchase->setVisible(m.lastPurchaseVisible);
    fmePurBillNoRet->setVisible(m.returnBillListVisible);
    GrdRet->setColumnHidden(3, true);
    GrdRet->setColumnHidden(4, true);
    if (const QString order = m.text(QStringLiteral("txtPOrderId"));
        txtPOrderId->currentText() != order && txtPOrderId->findText(order) >= 0)
        txtPOrderId->setCurrentText(order);
    --pushing_;
}

void FPurch::applyFocus() {
    const QString name = model_->takeFocus();
    if (name.isEmpty())
        return;
    if (auto *w = findChild<QWidget *>(name))
        w->setFocus();
}

void FPurch::open(int vrType, qint64 tranId) {
    txtmVrType->setText(QString::number(vrType));
    TranID->setText(QString());
    TranID->setText(QString::number(tranId));
}

void FPurch::CalCulateTotalPurchase() {
    model_->CalCulateTotalPurchase();
    push();
}

void FPurch::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    act([this] { model_->Form_Activate(); });
}

void FPurch::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        act([this] { model_->Form_Activate(); });
}

bool FPurch::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == DtpDate || watched == DtpBDate)
            model_->dateFocused(watched->objectName());
        if (watched == DtpDate || watched == txtRef ||
            watched == findChild<QLineEdit *>(QStringLiteral("Text1")))
            model_->EnterActsAsTab = 1;
        if (watched == txtPurchase)
            QMetaObject::invokeMethod(CmdSave, qOverload<>(&QWidget::setFocus),
                                      Qt::QueuedConnection);
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::FocusOut && isVisible()) {
        if (watched == DtpDate && !model_->DtpDate_Validate())
            QMetaObject::invokeMethod(DtpDate, qOverload<>(&QWidget::setFocus),
                                      Qt::QueuedConnection);
        if (watched == txtInvAmt)
            act([this] { model_->txtInvAmt_LostFocus(); });
        if (watched == TxtINVNO)
            act([this] { model_->TxtINVNO_LostFocus(); });
        if (watched == txtRetBillNo && !txtRetBillNo->text().isEmpty() &&
            !model_->returnBillListVisible) {
            model_->txtRetBillNo_Validate();
            push();
            applyFocus();
        }
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // F12 belongs to the line editor; Esc and the Alt keys to the window.
    const bool lineKey = key->key() == Qt::Key_F12;
    if ((!lineKey || watched == txtGrid) && model_->Form_KeyDown(key->key(), key->modifiers())) {
        push();
        applyFocus();
        return true;
    }
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if ((watched == txtInvAmt || watched == txtFright) && !enter && !key->text().isEmpty() &&
        core::NumericKeyFilter(key->text().at(0).unicode(),
                               static_cast<QLineEdit *>(watched)->text()) == 0)
        return true;
    if (watched == GrdAdd && key->key() == Qt::Key_Delete) {
        act([this] { model_->GrdAdd_Delete(GrdAdd->currentIndex().row() + 1); });
        return true;
    }
    if (!enter)
        return QWidget::eventFilter(watched, event);
    if (watched == GrdRet) {
        model_->GrdRetRow = GrdRet->currentIndex().row() + 1;
        act([this] { model_->GrdRet_Take(); });
        return true;
    }
    if (watched == txtSuppUCode && !txtSuppUCode->text().isEmpty()) {
        BtnHSupp->setFocus();
        return true;
    }
    if (watched == GrdTrans || watched == txtGrid || watched == CmUnit ||
        qobject_cast<QPushButton *>(watched))
        return QWidget::eventFilter(watched, event);
    if (model_->EnterActsAsTab == 1) {
        focusNextChild();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tarvik::trading::purchase::forms
