#include "trading/purchase/forms/FPurch2.h"

#include "core/forms/ClassFormSeting.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/PickListPort.h"
#include "core/ui/UserRights.h"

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

// Boxes the user never sees: the mode, the document's state and keys, the supplier's code, the
// amount the save reads and the freight a manual document never has.
const char *const kManualHiddenBoxes[] = {
    "txtmVrType",      "TranFind",   "TranID",       "txtSuppId",  "txtPBillNo_Return",
    "txtFolderNo",     "txtAccCode", "txtAcgrpCode", "txtPurchId", "txtPurchGrpId",
    "txtPOrderTranId", "txtInvAmt",  "txtFright",    "txtPID"};
const char *const kManualBoxes[] = {
    "TxtINVNO",   "DtpDate",      "txtRef",     "TxtProject", "txtSuppUCode",   "txtSupp",
    "txtSlNo",    "txtRetBillNo", "DtpBDate",   "Text1",      "txtSuppAd1",     "txtSuppAd2",
    "txtSuppAd3", "txtDesc1",     "txtDesc2",   "txtDesc3",   "txtAccountName", "txtNarration",
    "txtDebit",   "txtCredit",    "txtPurchase"};
const char *const kManualLabels[] = {"lblName",        "lblInvNo",  "lblTotal",   "lblGVAT",
                                     "lblGGrandTotal", "lblGtVAT",  "lblGtTotal", "lblNetVat",
                                     "lblNetVatHEad",  "labLUName", "labLastM",   "labConvert"};

QString manualHeading(const char *first, int firstWidth, const char *second, int secondWidth) {
    QString a = QString::fromLatin1(first), b = QString::fromLatin1(second);
    return a + QString(std::max(0, firstWidth - int(a.size())), u' ') + u'|' + b +
           QString(std::max(0, secondWidth - int(b.size())), u' ') + u'|';
}

QTableView *manualGridView(QWidget *parent, const QString &name, QAbstractItemModel *model) {
    auto *view = core::namedChild<QTableView>(parent, name);
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return view;
}

} // namespace

FPurch2::FPurch2(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FPurch2"));
    setWindowTitle(QStringLiteral("Manual Purchase Details"));
    PurchaseWindowPorts ports;
    ports.checkRight = [](const QString &id) { return core::CheckUserRights(id); };
    ports.closeWindow = [this] { core::FormRegistry::instance().unloadForm(objectName()); };
    ports.openLookup = [this](const QString &key) { openLookup(key); };
    const auto &r = rt();
    model_ = std::make_unique<ManualPurchaseWindow>(
        PurchaseContext{r.voConData, r.voConSystem, core::YearContext::fromRunTime(),
                        r.vdProgramDate},
        std::move(ports));
    build();
    push();
}

FPurch2::~FPurch2() = default;

void FPurch2::build() {
    lblName = core::namedChild<QLabel>(this, QStringLiteral("lblName"));
    for (const char *name : kManualHiddenBoxes)
        core::namedChild<QLineEdit>(this, QString::fromLatin1(name))->hide();
    for (const char *name : kManualBoxes)
        core::namedChild<QLineEdit>(this, QString::fromLatin1(name));
    for (const char *name : kManualLabels)
        if (!findChild<QLabel *>(QString::fromLatin1(name)))
            core::namedChild<QLabel>(this, QString::fromLatin1(name));
    const auto box = [this](const char *name) {
        return findChild<QLineEdit *>(QString::fromLatin1(name));
    };
    txtmVrType = box("txtmVrType");
    TranFind = box("TranFind");
    TranID = box("TranID");
    txtSuppId = box("txtSuppId");
    txtPBillNo_Return = box("txtPBillNo_Return");
    TxtINVNO = box("TxtINVNO");
    DtpDate = box("DtpDate");
    txtRef = box("txtRef");
    TxtProject = box("TxtProject");
    txtSuppUCode = box("txtSuppUCode");
    txtSupp = box("txtSupp");
    txtSlNo = box("txtSlNo");
    txtRetBillNo = box("txtRetBillNo");
    DtpBDate = box("DtpBDate");
    txtInvAmt = box("txtInvAmt");
    txtFright = box("txtFright");
    txtAccountName = box("txtAccountName");
    txtNarration = box("txtNarration");
    txtDebit = box("txtDebit");
    txtCredit = box("txtCredit");
    txtPurchase = box("txtPurchase");
    TxtINVNO->setMaxLength(9);
    txtRef->setMaxLength(6);
    txtSuppUCode->setMaxLength(6);
    txtSlNo->setMaxLength(6);
    for (const char *d : {"txtDesc1", "txtDesc2", "txtDesc3"})
        box(d)->setMaxLength(30);
    findChild<QLabel *>(QStringLiteral("labConvert"))->hide();
    findChild<QLabel *>(QStringLiteral("lblNetVatHEad"))->setText(QStringLiteral("  Net VAT"));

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
    for (QPushButton *b : {CmdBack, CmdNext, CmdSave, CmdDelete, CmdCancel}) {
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

void FPurch2::buildHeader(QWidget *general) {
    cmMode = core::namedChild<QComboBox>(this, QStringLiteral("cmMode"));
    cmMode->addItems({QStringLiteral("Cash"), QStringLiteral("Credit")});
    BtnHSupp =
        core::namedChild<QPushButton>(this, QStringLiteral("BtnHSupp"), QStringLiteral("..."));
    BtnHDate =
        core::namedChild<QPushButton>(this, QStringLiteral("BtnHDate"), QStringLiteral("..."));
    // The order list of the purchase window is never shown here.
    Picture3 = core::namedChild<QFrame>(this, QStringLiteral("Picture3"));
    txtPOrderId = core::namedChild<QComboBox>(Picture3, QStringLiteral("txtPOrderId"));
    Picture3->hide();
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
    put("lblDate", QStringLiteral(" Doc Date"), DtpDate, BtnHDate);
    put("lblRef", QStringLiteral("  Ref"), txtRef);
    put("lblMode", QStringLiteral(" Mode "), cmMode);
    put("lblProject", QStringLiteral("  Project"), TxtProject);
    put("lblSupp", QStringLiteral("  Supp.Detail"), txtSuppUCode, BtnHSupp);
    put("lblSuppName", QString(), txtSupp);
    put("lblSlNo", QStringLiteral(" Doc No."), txtSlNo);
    put("lblRetBill", QStringLiteral(" P.Bill No"), txtRetBillNo);
    put("lblBDate", QStringLiteral("  Inv. Date"), DtpBDate);

    GrdTrans = core::namedChild<QTableView>(general, QStringLiteral("GrdTrans"));
    txtGrid = core::namedChild<QLineEdit>(general, QStringLiteral("txtGrid"));
    CmUnit = core::namedChild<QComboBox>(general, QStringLiteral("CmUnit"));
    CmUnit->hide();
    BtnHGrd =
        core::namedChild<QPushButton>(general, QStringLiteral("BtnHGrd"), QStringLiteral("..."));
    PurchaseWindow &w = model_->base();
    fmeLastPurchase = core::namedChild<QFrame>(general, QStringLiteral("fmeLastPurchase"));
    GrdPur = manualGridView(fmeLastPurchase, QStringLiteral("GrdPur"), &w.GrdPur);
    (new QVBoxLayout(fmeLastPurchase))->addWidget(GrdPur);
    fmePurBillNoRet = core::namedChild<QFrame>(general, QStringLiteral("fmePurBillNoRet"));
    GrdRet = manualGridView(fmePurBillNoRet, QStringLiteral("GrdRet"), &w.GrdRet);
    (new QVBoxLayout(fmePurBillNoRet))->addWidget(GrdRet);
    connect(GrdRet, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        model_->base().GrdRetRow = index.row() + 1;
        act([this] { model_->GrdRet_Take(); });
    });
    fmeLastPurchase->hide();
    fmePurBillNoRet->hide();
    auto *totals = new QHBoxLayout;
    for (const char *name : {"lblTotal", "lblGVAT", "lblGGrandTotal"})
        totals->addWidget(findChild<QLabel *>(QString::fromLatin1(name)));
    auto *layout = new QVBoxLayout(general);
    layout->addLayout(top);
    layout->addWidget(GrdTrans, 1);
    layout->addWidget(fmeLastPurchase);
    layout->addWidget(fmePurBillNoRet);
    layout->addLayout(totals);

    binding_ = new core::forms::GridBinding(w.GrdTrans, this);
    binding_->SetAllObjects(GrdTrans, txtGrid, nullptr, nullptr, nullptr);
    binding_->SetPickerButton(BtnHGrd, {mcol::AccountName, mcol::VatCode, mcol::ProfitCentre});
    // The window shows what the grid's hooks changed.
    auto editing = w.GrdTrans.WhenEditing;
    w.GrdTrans.WhenEditing = [this, editing](core::GridEditor o, int r, int c) {
        editing(o, r, c);
        if (!pushing_)
            push();
    };
    connect(
        &w.GrdTrans.cells(), &QAbstractItemModel::rowsRemoved, this,
        [this] {
            if (!pushing_)
                push();
        },
        Qt::QueuedConnection);
    GrdTrans->setColumnHidden(mcol::Account, true);
}

void FPurch2::buildOtherDetails(QWidget *page) {
    PurchaseWindow &w = model_->base();
    BtnH2Acc =
        core::namedChild<QPushButton>(page, QStringLiteral("BtnH2Acc"), QStringLiteral("..."));
    cmdAdd = core::namedChild<QPushButton>(page, QStringLiteral("cmdAdd"), QStringLiteral("^"));
    BtnHAcc = core::namedChild<QPushButton>(page, QStringLiteral("BtnHAcc"), QStringLiteral("..."));
    GrdAdditional = manualGridView(page, QStringLiteral("GrdAdditional"), &w.GrdAdditional);
    FmeAccounts = core::namedChild<QFrame>(page, QStringLiteral("FmeAccounts"));
    GrdAdd = manualGridView(FmeAccounts, QStringLiteral("GrdAdd"), &w.GrdAdd);
    auto *frameLayout = new QVBoxLayout(FmeAccounts);
    frameLayout->addWidget(new QLabel(QStringLiteral("Account Details")));
    frameLayout->addWidget(GrdAdd);
    GrdAdd->setColumnHidden(0, true);
    auto *entry = new QHBoxLayout;
    for (QWidget *e : std::initializer_list<QWidget *>{txtAccountName, BtnH2Acc, txtNarration,
                                                       txtDebit, txtCredit, cmdAdd})
        entry->addWidget(e);
    auto *purchase = new QHBoxLayout;
    purchase->addWidget(new QLabel(QStringLiteral("Purchase A/c")));
    purchase->addWidget(txtPurchase);
    purchase->addWidget(BtnHAcc);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(entry);
    layout->addWidget(GrdAdditional);
    layout->addWidget(FmeAccounts);
    layout->addLayout(purchase);
}

void FPurch2::buildFooter(QWidget *page) {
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
    layout->addWidget(findChild<QLabel *>(QStringLiteral("lblNetVatHEad")), row, 0);
    layout->addWidget(findChild<QLabel *>(QStringLiteral("lblGtVAT")), row++, 1);
    put(QStringLiteral("  Grand Total"), "lblGtTotal");
    put(QString(), "labLUName");
    put(QString(), "labLastM");
}

void FPurch2::connectControls() {
    for (QLineEdit *e : findChildren<QLineEdit *>()) {
        if (e == txtGrid || e->objectName().isEmpty())
            continue;
        connect(e, &QLineEdit::textChanged, this, [this, e](const QString &text) {
            if (pushing_)
                return;
            model_->setText(e->objectName(), text);
            push();
        });
    }
    connect(cmMode, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!pushing_)
            model_->base().cmMode = index < 0 ? 1 : index;
    });
    connect(StabGen, &QTabWidget::currentChanged, this, [this](int index) {
        if (!pushing_)
            act([this, index] { model_->base().tabChosen(index); });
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
    connect(GrdTrans, &QTableView::clicked, this,
            [this](const QModelIndex &index) { model_->lineRowClicked(index.row() + 1); });
    connect(BtnHSupp, &QPushButton::clicked, this, [this] {
        pickList(QStringLiteral(
                     "SELECT QEL0002.PRTYNAME, QEL0002.PRTYUSRCODE, QEL0011.ACGRPCODE, "
                     "QEL0002.NACCODE, QEL0002.PRTYCODE FROM QEL0010 INNER JOIN (QEL0002 INNER "
                     "JOIN QEL0011 ON QEL0002.NACCODE = QEL0011.NACCODE) ON QEL0010.ACGRPCODE = "
                     "QEL0011.ACGRPCODE WHERE PRTYCUSTORSUPP=1 ORDER BY PRTYNAME"),
                 manualHeading("<Supplier Name", 71, "<Code", 36), QStringLiteral("SelectSupp"));
    });
    connect(BtnHDate, &QPushButton::clicked, this, [this] {
        const PurchaseWindow &w = model_->base();
        QLineEdit *target = w.CalendarTarget == u"DtpBDate" ? DtpBDate : DtpDate;
        core::forms::ClassFormSeting::shared().SetMonthView(qint64(y() + BtnHDate->y()) * 15 + 3000,
                                                            qint64(x() + target->x()) * 15 - 500,
                                                            this, w.CalendarTarget);
        (target == DtpDate ? static_cast<QWidget *>(txtSuppUCode) : txtRef)->setFocus();
    });
}

void FPurch2::pickList(const QString &sql, const QString &heading, const QString &key) {
    core::pickFromList({sql, {}, heading, 3255, 5625, 3000, 2000, objectName(), key});
}

void FPurch2::openLookup(const QString &key) {
    if (key == u"AccountItem")
        pickList(QStringLiteral("SELECT QEL0011.NANAME, QEL0011.NACCUSRCODE, QEL0011.ACGRPCODE, "
                                "QEL0011.NACCODE, QEL0011.NACCODE FROM QEL0011 WHERE "
                                "QEL0011.CTRLACC='F' ORDER BY QEL0011.NANAME"),
                 manualHeading("<Account Name", 69, "<Code", 36), key);
    else if (key == u"SelectTax")
        pickList(QStringLiteral("SELECT TAXNAME,TAXRATE,TAXNO,TAXNO FROM QEL0012"),
                 manualHeading("<Tax Name", 66, "<Rate", 36), key);
    else
        pickList(QStringLiteral("SELECT PCNAME,PCID,PCID,PCID FROM PROFITCENTRE ORDER BY PCNAME"),
                 manualHeading("<Profit Centre Name", 75, "<ID", 27), key);
}

void FPurch2::act(const std::function<void()> &step) {
    step();
    push();
    applyFocus();
}

void FPurch2::push() {
    ++pushing_;
    const PurchaseWindow &m = model_->base();
    for (auto it = m.boxes().begin(); it != m.boxes().end(); ++it) {
        if (auto *e = findChild<QLineEdit *>(it.key()); e && e != txtGrid) {
            if (e->text() != it.value())
                e->setText(it.value());
        } else if (auto *l = findChild<QLabel *>(it.key())) {
            l->setText(it.value());
        }
    }
    cmMode->setCurrentIndex(m.cmMode);
    StabGen->setTabVisible(1, model_->otherDetailsVisible);
    StabGen->setCurrentIndex(m.tab);
    const auto show = [this](const char *label, QWidget *field, bool visible) {
        findChild<QLabel *>(QString::fromLatin1(label))->setVisible(visible);
        field->setVisible(visible);
    };
    const bool isReturn = model_->vrType() == ManualReturnType;
    // A return's own number is drawn at the save; it names the invoice it gives back instead.
    show("lblInvNo", TxtINVNO, !isReturn);
    show("lblProject", TxtProject, m.projectVisible);
    show("lblSlNo", txtSlNo, true);
    show("lblRetBill", txtRetBillNo, isReturn);
    fmeLastPurchase->setVisible(m.lastPurchaseVisible);
    fmePurBillNoRet->setVisible(m.returnBillListVisible);
    GrdRet->setColumnHidden(3, true);
    GrdRet->setColumnHidden(4, true);
    --pushing_;
}

void FPurch2::applyFocus() {
    const QString name = model_->takeFocus();
    if (name.isEmpty())
        return;
    if (auto *w = findChild<QWidget *>(name))
        w->setFocus();
}

void FPurch2::open(int vrType, qint64 tranId) {
    txtmVrType->setText(QString::number(vrType));
    TranID->setText(QString());
    TranID->setText(QString::number(tranId));
}

void FPurch2::GrdTrans_EnterCell() {
    binding_->EnterCell();
}

void FPurch2::GrdTrans_LeaveCell() {
    binding_->LeaveCell();
}

void FPurch2::fnCalculate() {
    model_->fnCalculate();
    push();
}

void FPurch2::CalculatePurchaseVAT() {
    model_->CalculatePurchaseVAT();
    push();
}

void FPurch2::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    act([this] { model_->Form_Activate(); });
}

void FPurch2::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        act([this] { model_->Form_Activate(); });
}

bool FPurch2::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == DtpDate || watched == DtpBDate)
            model_->base().dateFocused(watched->objectName());
        if (watched == DtpDate || watched == txtRef ||
            watched == findChild<QLineEdit *>(QStringLiteral("Text1")))
            model_->base().EnterActsAsTab = 1;
        return QWidget::eventFilter(watched, event);
    }
    // No date is checked on leaving its box; the save checks the document date.
    if (event->type() == QEvent::FocusOut && isVisible()) {
        if (watched == TxtINVNO)
            act([this] { model_->TxtINVNO_LostFocus(); });
        if (watched == txtRetBillNo && !txtRetBillNo->text().isEmpty() &&
            !model_->base().returnBillListVisible) {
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
    if (!enter)
        return QWidget::eventFilter(watched, event);
    if (watched == GrdRet) {
        model_->base().GrdRetRow = GrdRet->currentIndex().row() + 1;
        act([this] { model_->GrdRet_Take(); });
        return true;
    }
    if (watched == txtSuppUCode && !txtSuppUCode->text().isEmpty()) {
        BtnHSupp->setFocus();
        return true;
    }
    if (watched == GrdTrans || watched == txtGrid || qobject_cast<QPushButton *>(watched))
        return QWidget::eventFilter(watched, event);
    if (model_->base().EnterActsAsTab == 1) {
        focusNextChild();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tarvik::trading::purchase::forms
