#include "core/forms/FMain.h"

#include "core/CompanionPrograms.h"
#include "core/CompanyContext.h"
#include "core/FormRegistry.h"
#include "core/ProgramTitle.h"
#include "core/Rights.h"
#include "core/ShortDateFormat.h"
#include "core/StopFileWatch.h"
#include "core/WindowUtilities.h"
#include "core/forms/FDate.h"
#include "core/forms/FToolbar.h"
#include "core/forms/frmLogin.h"
#include "platform/Dates.h"
#include "platform/Dialect.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMetaMethod>
#include <QNetworkInterface>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace tarvik::core::forms {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::Messages;

namespace {

// Twips of the window rules, at the usual 15 twips a pixel.
constexpr int twips(int value) {
    return value / 15;
}

std::function<void()> &programEnder() {
    static std::function<void()> ender;
    return ender;
}

QWidget *control(QWidget *form, const QString &name) {
    if (!form)
        return nullptr;
    if (form->objectName() == name)
        return form;
    return form->findChild<QWidget *>(name);
}

void setText(QWidget *form, const QString &name, const QString &text) {
    QWidget *w = control(form, name);
    if (auto *label = qobject_cast<QLabel *>(w))
        label->setText(text);
    else if (auto *edit = qobject_cast<QLineEdit *>(w))
        edit->setText(text);
    else if (auto *combo = qobject_cast<QComboBox *>(w))
        combo->setCurrentText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(w))
        button->setText(text);
    else if (w)
        w->setProperty("Text", text);
}

QString text(QWidget *form, const QString &name) {
    QWidget *w = control(form, name);
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->text();
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->currentText();
    return w ? w->property("Text").toString() : QString();
}

void showControl(QWidget *form, const QString &name, bool visible) {
    if (QWidget *w = control(form, name))
        w->setVisible(visible);
}

void focus(QWidget *form, const QString &name) {
    if (QWidget *w = control(form, name); w && w->isEnabled())
        w->setFocus();
}

void setTab(QWidget *form, const QString &name, int index) {
    if (auto *tabs = qobject_cast<QTabWidget *>(control(form, name)))
        tabs->setCurrentIndex(index);
}

bool tabVisible(QWidget *form, const QString &name, int index) {
    auto *tabs = qobject_cast<QTabWidget *>(control(form, name));
    return tabs && index < tabs->count() && tabs->isTabVisible(index);
}

// A public member of another form, called by its name (forms declare them Q_INVOKABLE).
bool invoke(QWidget *form, const char *member, const QVariantList &args = {}) {
    if (!form)
        return false;
    const QMetaObject *meta = form->metaObject();
    for (int i = meta->methodOffset() - 1; i < meta->methodCount(); ++i) {
        if (i < 0)
            continue;
        QMetaMethod m = meta->method(i);
        if (m.name() != member || m.parameterCount() != args.size())
            continue;
        QGenericArgument a[3];
        QVariantList converted = args;
        for (int p = 0; p < args.size() && p < 3; ++p) {
            converted[p].convert(QMetaType(m.parameterType(p)));
            a[p] = QGenericArgument(converted[p].typeName(), converted[p].constData());
        }
        return m.invoke(form, Qt::DirectConnection, a[0], a[1], a[2]);
    }
    return false;
}

void sendKey(QWidget *form, int key) {
    QWidget *target = form ? form->focusWidget() : nullptr;
    if (!target)
        target = form;
    if (!target)
        return;
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
}

QString bookedByName() {
    const QVariant name = rt().voConSystem.scalar(
        QStringLiteral("SELECT UNAME FROM USERS WHERE UID = ?"), {rt().viUID});
    return name.isNull() ? QString() : name.toString();
}

} // namespace

void FMain::setProgramEnder(std::function<void()> ender) {
    programEnder() = std::move(ender);
}

void FMain::endProgram() {
    if (programEnder())
        programEnder()();
    else
        QCoreApplication::exit(0);
}

FMain::FMain(QWidget *parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("FMain"));
    setWindowTitle(programTitle());
    setWindowIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("MDIArea"));
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);
    buildMenus();
    buildToolbar();
    buildStatusBar();
    buildDeveloperPanel();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &FMain::alertTimerTick);
    TimerEnd = new QTimer(this);
    TimerEnd->setObjectName(QStringLiteral("TimerEnd"));
    TimerEnd->setInterval(StopFileWatch::IntervalMs);
    connect(TimerEnd, &QTimer::timeout, this, &FMain::stopFileTick);
    Timer1->start();
    TimerEnd->start();

    refreshCommandStates();
}

FMain::~FMain() {
    if (rt().mainWindow == this)
        rt().mainWindow = nullptr;
}

// ---- Building the window ----

QMenu *FMain::topMenu(const QString &name, const QString &caption) {
    QMenu *menu = menuBar()->addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    topMenus_.push_back(menu);
    return menu;
}

QMenu *FMain::subMenu(QMenu *parent, const QString &name, const QString &caption) {
    QMenu *menu = parent->addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    entries_.insert(name, {menu->menuAction(), {}});
    return menu;
}

QAction *FMain::addEntry(QMenu *menu, const QString &name, const QString &caption,
                         const QStringList &forms, std::function<void()> run,
                         const QKeySequence &shortcut) {
    QAction *a = menu->addAction(caption);
    a->setObjectName(name);
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    if (run)
        connect(a, &QAction::triggered, this, std::move(run));
    entries_.insert(name, {a, forms});
    return a;
}

void FMain::buildMenus() {
    const QString none;
    // File
    QMenu *file = topMenu(QStringLiteral("mnufile"), QStringLiteral("&File"));
    addEntry(
        file, QStringLiteral("mnuNewComp"), QStringLiteral("Create Company"),
        {QStringLiteral("FCompany")}, [this] { openCompanyWindow(false); },
        QKeySequence(Qt::CTRL | Qt::Key_F2));
    addEntry(
        file, QStringLiteral("mnuSelectComp"), QStringLiteral("Select Company"),
        {QStringLiteral("FCompany")}, [this] { openCompanyWindow(true); },
        QKeySequence(Qt::Key_F11))
        ->setEnabled(false);
    addEntry(file, QStringLiteral("openDemo"), QStringLiteral("Open Demo Data"), {}, {});
    addEntry(file, QStringLiteral("mnuExit"), QStringLiteral("E&xit"), {},
             [this] { exitCommand(); });
    QAction *test = addEntry(file, QStringLiteral("Test"), QStringLiteral("Test"), {}, {},
                             QKeySequence(Qt::CTRL | Qt::Key_W));
    test->setVisible(false);

    // Edit: no entries.
    topMenu(QStringLiteral("mnuEdit"), QStringLiteral("&Edit"));

    // View
    QMenu *view = topMenu(QStringLiteral("mnuview"), QStringLiteral("&View"));
    addEntry(view, QStringLiteral("mnuUserList"), QStringLiteral("&User List"), {}, {});
    QAction *toolBarEntry =
        addEntry(view, QStringLiteral("mnuToolBar"), QStringLiteral("&Tool Bar"), {}, {});
    toolBarEntry->setCheckable(true);
    toolBarEntry->setChecked(true);
    connect(toolBarEntry, &QAction::toggled, this, [this](bool on) { TBar->setVisible(on); });
    QAction *statusEntry =
        addEntry(view, QStringLiteral("mnuStatusBar"), QStringLiteral("&Status Bar"), {}, {});
    statusEntry->setCheckable(true);
    statusEntry->setChecked(true);
    connect(statusEntry, &QAction::toggled, this, [this](bool on) { StBar->setVisible(on); });

    // Modules
    QMenu *modules = topMenu(QStringLiteral("mnuModules"), QStringLiteral("&Modules"));
    addEntry(modules, QStringLiteral("mnuTravel"), QStringLiteral("T&ravel"),
             {QStringLiteral("FInvTravel")}, [this] { TBar_ButtonClick(1); });
    addEntry(modules, QStringLiteral("mnuTravelParameter"), QStringLiteral("Travel Parameter"),
             {QStringLiteral("FTrParameter")},
             [this] { showModal(QStringLiteral("FTrParameter")); });
    addEntry(modules, QStringLiteral("mnuCustomers"), QStringLiteral("Cus&tomers..."),
             {QStringLiteral("FList")}, [this] { TBar_ButtonClick(3); });
    addEntry(modules, QStringLiteral("mnuSuppliers"), QStringLiteral("Supp&liers..."),
             {QStringLiteral("FList")}, [this] { TBar_ButtonClick(5); });
    addEntry(modules, QStringLiteral("mnuNominalLedger"), QStringLiteral("&Nominal Ledger"),
             {QStringLiteral("FList")}, [this] { TBar_ButtonClick(7); });
    addEntry(modules, QStringLiteral("mnuBank"), QStringLiteral("&Bank"), {QStringLiteral("FList")},
             [this] { TBar_ButtonClick(9); });
    addEntry(modules, QStringLiteral("mnuMember"), QStringLiteral("Member Details"),
             {QStringLiteral("FMemberDetails")},
             [this] {
                 rt().vsMemberKind = QStringLiteral("Customer");
                 setPanelText(4, QStringLiteral("Customer"));
                 showModal(QStringLiteral("FMemberDetails"));
             })
        ->setVisible(false);
    QMenu *others = subMenu(modules, QStringLiteral("mnuOthers"), QStringLiteral("Others"));
    addEntry(others, QStringLiteral("mnuProduct"), QStringLiteral("Product"),
             {QStringLiteral("FInvOthers")}, [this] {
                 QWidget *f = showForm(QStringLiteral("FInvOthers"));
                 setText(f, QStringLiteral("lblHead"), QStringLiteral("Product"));
                 invoke(f, "ShowListView");
             });
    addEntry(others, QStringLiteral("mnuCity"), QStringLiteral("CityCodes"),
             {QStringLiteral("FCity")}, [this] { showForm(QStringLiteral("FCity")); });
    addEntry(others, QStringLiteral("mnuAirways"), QStringLiteral("Airways"), {}, [this] {
        if (rt().vbExtAirways)
            LaunchAirwaysApp(QString(), QStringLiteral("0"));
        else
            showForm(QStringLiteral("FAirways"));
    });
    addEntry(others, QStringLiteral("MnuAirClass"), QStringLiteral("Air Class"),
             {QStringLiteral("FAirClass")}, [this] { showModal(QStringLiteral("FAirClass")); });
    addEntry(
        modules, QStringLiteral("mnuRepresentative"), QStringLiteral("Representative"),
        {QStringLiteral("FRepresentative")},
        [this] { showForm(QStringLiteral("FRepresentative")); },
        QKeySequence(Qt::CTRL | Qt::Key_R));
    QMenu *transaction =
        subMenu(modules, QStringLiteral("mnuTransaction"), QStringLiteral("Transaction "));
    transaction->menuAction()->setVisible(false);
    addEntry(
        transaction, QStringLiteral("mnuCashReceipts"), QStringLiteral("Cash Receipts"),
        {QStringLiteral("FTran")}, [this] { openTransaction(QString(), Qt::Key_F6); },
        QKeySequence(Qt::CTRL | Qt::Key_F6));
    addEntry(
        transaction, QStringLiteral("mnuCashPayments"), QStringLiteral("Cash Payments"),
        {QStringLiteral("FTran")}, [this] { openTransaction(QString(), Qt::Key_F5); },
        QKeySequence(Qt::CTRL | Qt::Key_F5));
    addEntry(
        transaction, QStringLiteral("mnuJournal"), QStringLiteral("Journal"),
        {QStringLiteral("FTran")},
        [this] {
            setPanelText(5, QStringLiteral("Transaction"));
            FormRegistry::instance().unloadForm(QStringLiteral("FTran"));
            QWidget *f = showForm(QStringLiteral("FTran"));
            setText(f, QStringLiteral("mVrType"), QStringLiteral("5"));
            focus(f, QStringLiteral("txtRecVouNo"));
        },
        QKeySequence(Qt::CTRL | Qt::Key_F7));
    QMenu *invoicing =
        subMenu(modules, QStringLiteral("mnuInvoicing"), QStringLiteral("In&voicing"));
    auto invoiceList = [this](const QString &heading) {
        QWidget *f = showForm(QStringLiteral("FInvoiceList"));
        setText(f, QStringLiteral("lblHead"), heading);
        invoke(f, "ShowListView");
    };
    const QStringList invoiceForm{QStringLiteral("FInvoiceList")};
    addEntry(invoicing, QStringLiteral("mnuSales"), QStringLiteral("Sales "), invoiceForm,
             [=] { invoiceList(QStringLiteral("Sales")); });
    addEntry(invoicing, QStringLiteral("mnuPurchase"), QStringLiteral("Purchase "), invoiceForm,
             [=] { invoiceList(QStringLiteral("Purchase")); });
    addEntry(invoicing, QStringLiteral("mnuSReturn"), QStringLiteral("Sales Return"), invoiceForm,
             [=] { invoiceList(QStringLiteral("Sales Return")); });
    addEntry(invoicing, QStringLiteral("mnuPReturn"), QStringLiteral("Purchase Return"),
             invoiceForm, [=] { invoiceList(QStringLiteral("Purchase Return")); });
    addEntry(invoicing, QStringLiteral("mnuService"), QStringLiteral("Service"), invoiceForm,
             [=] { invoiceList(QStringLiteral("Service")); });
    addEntry(invoicing, QStringLiteral("mnuAgeing"), QStringLiteral("Ageing"), invoiceForm, [=] {
        invoiceList(QStringLiteral("Ageing Receivable"));
    })->setVisible(false);
    addEntry(
        modules, QStringLiteral("mnuAccGroup"), QStringLiteral("A/c Group"),
        {QStringLiteral("FAccGroup")},
        [this] {
            if (panelText(4).isEmpty())
                setPanelText(4, QStringLiteral("Nominal"));
            showForm(QStringLiteral("FAccGroup"));
        },
        QKeySequence(Qt::CTRL | Qt::Key_G));
    addEntry(modules, QStringLiteral("mnuProductGroup"), QStringLiteral("Product Group"),
             {QStringLiteral("FPrdGroup")}, [this] {
                 if (panelText(6).isEmpty())
                     setPanelText(6, QStringLiteral("Product"));
                 showForm(QStringLiteral("FPrdGroup"));
             });
    QMenu *wizards = subMenu(modules, QStringLiteral("mnuWizards"), QStringLiteral("&Wizards"));
    QMenu *wizardNew = subMenu(wizards, QStringLiteral("mnuWzdNew"), QStringLiteral("&New"));
    addEntry(wizardNew, QStringLiteral("mnuWzdNewCustomer"), QStringLiteral("&Customer"), {},
             [this] {
                 setPanelText(4, QStringLiteral("Customer"));
                 if (rt().vbExtCustomer)
                     LaunchCustomerApp(0, QStringLiteral("1"));
                 else
                     showModal(QStringLiteral("FMWizard"));
             });
    addEntry(wizardNew, QStringLiteral("mnuWzdNewSupplier"), QStringLiteral("&Supplier"),
             {QStringLiteral("FMWizard")}, [this] {
                 setPanelText(4, QStringLiteral("Supplier"));
                 showModal(QStringLiteral("FMWizard"));
             });
    addEntry(wizardNew, QStringLiteral("mnuWzdNewNominal"), QStringLiteral("&Nominal"),
             {QStringLiteral("FMWizard")}, [this] {
                 rt().vsNewCtrlAcc = QStringLiteral("F");
                 setPanelText(4, QStringLiteral("Nominal"));
                 showModal(QStringLiteral("FMWizard"));
             });
    addEntry(wizardNew, QStringLiteral("mnuWzdNewBank"), QStringLiteral("&Bank"),
             {QStringLiteral("FMWizard")}, [this] {
                 setPanelText(4, QStringLiteral("Bank"));
                 showModal(QStringLiteral("FMWizard"));
             });
    addEntry(
        wizardNew, QStringLiteral("mnuWzdNewProduct"), QStringLiteral("&Product"),
        {QStringLiteral("FInvWizard")},
        [this] {
            setPanelText(6, QStringLiteral("Product"));
            showModal(QStringLiteral("FInvWizard"));
        },
        QKeySequence(Qt::CTRL | Qt::Key_P));
    QMenu *reports = subMenu(modules, QStringLiteral("mnuReports"), QStringLiteral("Reports"));
    addEntry(reports, QStringLiteral("mnuFinancial"), QStringLiteral("Financial"),
             {QStringLiteral("FFinalAcc")}, [this] {
                 QWidget *f = FormRegistry::instance().form(QStringLiteral("FFinalAcc"));
                 setText(f, QStringLiteral("lblSub"), QStringLiteral("Financial"));
                 showForm(QStringLiteral("FFinalAcc"));
                 focus(f, QStringLiteral("TreeM"));
             });
    addEntry(reports, QStringLiteral("mnuInventory"), QStringLiteral("Inventory"),
             {QStringLiteral("FInventoryRpt")}, [this] {
                 QWidget *f = FormRegistry::instance().form(QStringLiteral("FInventoryRpt"));
                 invoke(f, "CollapseFirstNode");
                 setText(f, QStringLiteral("lblSub"), QStringLiteral("Inventory"));
                 showForm(QStringLiteral("FInventoryRpt"));
                 focus(f, QStringLiteral("TreeM"));
             });
    QMenu *general = subMenu(modules, QStringLiteral("mnuGeneral"), QStringLiteral("General"));
    auto ledger = [this](const QString &mode) {
        FormRegistry::instance().unloadForm(QStringLiteral("FSubLedger"));
        rt().vsLedgerMode = mode;
        QWidget *f = FormRegistry::instance().form(QStringLiteral("FSubLedger"));
        invoke(f, "ClearSubLedger");
        showForm(QStringLiteral("FSubLedger"));
    };
    addEntry(
        general, QStringLiteral("mnuGenLedger"), QStringLiteral("General Ledger"),
        {QStringLiteral("FSubLedger")}, [=] { ledger(QStringLiteral("General")); },
        QKeySequence(Qt::Key_F8));
    addEntry(
        general, QStringLiteral("mnuCustLedger"), QStringLiteral("Customer Ledger"),
        {QStringLiteral("FSubLedger")}, [=] { ledger(QStringLiteral("CustLedger")); },
        QKeySequence(Qt::CTRL | Qt::Key_F8));
    QMenu *writeOff = subMenu(modules, QStringLiteral("mnuWriteOff"), QStringLiteral("Write off"));
    addEntry(writeOff, QStringLiteral("mnuWCustomer"), QStringLiteral("Customer"),
             {QStringLiteral("FWriteOff")}, [this] { showModal(QStringLiteral("FWriteOff")); });
    addEntry(writeOff, QStringLiteral("mnuWSupplier"), QStringLiteral("Supplier"),
             {QStringLiteral("FWriteOffSupp")},
             [this] { showModal(QStringLiteral("FWriteOffSupp")); });
    QMenu *hotel = subMenu(modules, QStringLiteral("mnuHotel"), QStringLiteral("Hotel"));
    addEntry(hotel, QStringLiteral("mnuRoomTypemaster"), QStringLiteral("Room Type master"),
             {QStringLiteral("FRoomTypemaster")},
             [this] { showModal(QStringLiteral("FRoomTypemaster")); });
    addEntry(hotel, QStringLiteral("mnuHotelProjectMaster"), QStringLiteral("Project Master"),
             {QStringLiteral("FProject")}, [this] { showModal(QStringLiteral("FProject")); });
    addEntry(hotel, QStringLiteral("mnuHotelHMaster"), QStringLiteral("Hotel Master"),
             {QStringLiteral("FHMaster")}, [this] { showModal(QStringLiteral("FHMaster")); });
    addEntry(hotel, QStringLiteral("mnuHotelmaster"), QStringLiteral("Hotel Rate Master"),
             {QStringLiteral("FHotelmaster")},
             [this] { showModal(QStringLiteral("FHotelmaster")); })
        ->setVisible(false);
    addEntry(hotel, QStringLiteral("mnuHotelRoomRateMaster"), QStringLiteral("Rate Setup"),
             {QStringLiteral("FInvTravel"), QStringLiteral("FRoomRates")}, [this] {
                 QWidget *f = showForm(QStringLiteral("FInvTravel"));
                 setText(f, QStringLiteral("lblHead"), QStringLiteral("Hotel Booking View"));
                 invoke(f, "ShowListView", {-1});
                 showModal(QStringLiteral("FRoomRates"));
             });
    addEntry(modules, QStringLiteral("mnuUpdateStatus"), QStringLiteral("Update Status"), {},
             [this] { updateStatus(); })
        ->setVisible(false);
    addEntry(modules, QStringLiteral("MnuInbox"), QStringLiteral("Inbox"), {}, [] {
        if (rt().vbExtInbox)
            LaunchInbox();
    });
    addEntry(modules, QStringLiteral("mnuPassenger"), QStringLiteral("Passenger Profile"), {},
             [this] {
                 if (rt().vbExtPassengerProfile)
                     LaunchPassengerProfileApp(0);
                 else
                     showModal(QStringLiteral("FPassenger"));
             });
    addEntry(modules, QStringLiteral("mnuDelete"), QStringLiteral("Delete Transaction"),
             {QStringLiteral("FDelete")}, [this] { showModal(QStringLiteral("FDelete")); });

    // Settings
    QMenu *settings = topMenu(QStringLiteral("mnuSettings"), QStringLiteral("Set&tings"));
    addEntry(settings, QStringLiteral("mnuCompanyPrefer"), QStringLiteral("&Company Preferences"),
             {QStringLiteral("FCompPreference")}, [this] {
                 QWidget *f = showModal(QStringLiteral("FCompPreference"));
                 // The next opening starts on the first tab.
                 if (f)
                     setTab(f, QStringLiteral("STab"), 0);
             });
    addEntry(settings, QStringLiteral("mnuSettingsClosingBalanceUpdation"),
             QStringLiteral("Balance Updation"), {QStringLiteral("BalanceUpdation")},
             [this] { showModal(QStringLiteral("BalanceUpdation")); });
    addEntry(
        settings, QStringLiteral("mnuFYear"), QStringLiteral("&Financial Year"),
        {QStringLiteral("FYearChange")}, [this] { showModal(QStringLiteral("FYearChange")); },
        QKeySequence(Qt::SHIFT | Qt::Key_F7));
    addEntry(settings, QStringLiteral("mnuBalancecf"), QStringLiteral("Balance c/f"),
             {QStringLiteral("BalanceCarryForward")},
             [this] { showModal(QStringLiteral("BalanceCarryForward")); })
        ->setVisible(false);
    addEntry(settings, QStringLiteral("mnuFYEnd"), QStringLiteral("Year Ending Process"),
             {QStringLiteral("FYearEnd")}, [this] { showModal(QStringLiteral("FYearEnd")); });
    addEntry(
        settings, QStringLiteral("mnuChangeDate"), QStringLiteral("Chan&ge Program Date"),
        {QStringLiteral("FDate")}, [this] { openFDate(false); }, QKeySequence(Qt::Key_F4));
    addEntry(
        settings, QStringLiteral("mnuCurrentDate"), QStringLiteral("Current Date"),
        {QStringLiteral("FDate")}, [this] { openFDate(true); }, QKeySequence(Qt::Key_F2));
    addEntry(settings, QStringLiteral("mnuTaxCodes"), QStringLiteral("Tax Codes..."),
             {QStringLiteral("FVat")}, [this] { showForm(QStringLiteral("FVat")); });
    addEntry(settings, QStringLiteral("mnuTaxDetails"), QStringLiteral("Tax Details"),
             {QStringLiteral("FTaxCodes")}, [this] { showModal(QStringLiteral("FTaxCodes")); });
    addEntry(settings, QStringLiteral("mnuBusinessArea"), QStringLiteral("Business Area"),
             {QStringLiteral("FBusinessarea")},
             [this] { showModal(QStringLiteral("FBusinessarea")); });
    addEntry(settings, QStringLiteral("mnuMarketingCode"), QStringLiteral("Marketing Code"),
             {QStringLiteral("FMarketingcode")},
             [this] { showModal(QStringLiteral("FMarketingcode")); });
    addEntry(settings, QStringLiteral("mnuModulesCountry"), QStringLiteral("Country Master"),
             {QStringLiteral("FCountry")}, [this] { showModal(QStringLiteral("FCountry")); });
    addEntry(settings, QStringLiteral("mnuModulesCurrency"), QStringLiteral("Currency Master"),
             {QStringLiteral("FCurrency")}, [this] { showModal(QStringLiteral("FCurrency")); });
    addEntry(settings, QStringLiteral("mnuACStatus"), QStringLiteral("Account &Status"), {}, {})
        ->setVisible(false);
    addEntry(settings, QStringLiteral("mnuCtrlAC"), QStringLiteral("Control Acco&unts"),
             {QStringLiteral("fCtrlAcc")}, [this] {
                 rt().vsNewCtrlAcc = QStringLiteral("T");
                 showModal(QStringLiteral("fCtrlAcc"));
             });
    addEntry(settings, QStringLiteral("mnuPettyCashSetup"), QStringLiteral("Petty Cash Setup"),
             {QStringLiteral("FPettycashsetup")},
             [this] { showModal(QStringLiteral("FPettycashsetup")); });
    addEntry(settings, QStringLiteral("mnuPettyAgentCommissionSetup"),
             QStringLiteral("Staff Commission Setup"), {QStringLiteral("FAgentCommission")},
             [this] { showModal(QStringLiteral("FAgentCommission")); });
    addEntry(settings, QStringLiteral("mnuAgentCommissiononInvoice"),
             QStringLiteral("Agent Commission on Invoice"), {}, [] {
                 if (rt().vbExtAgentCommission)
                     LaunchAgentCommissionApp();
             });
    addEntry(settings, QStringLiteral("mnuTOVU"), QStringLiteral("TOVU"), {}, [] {
        if (rt().vbExtTOVU)
            LaunchTovuApp();
    });
    addEntry(settings, QStringLiteral("mnuCannedMessage"), QStringLiteral("Canned Message"), {},
             [] {
                 if (rt().vbExtCannedMessage)
                     LaunchCannedMessageApp();
             });
    addEntry(settings, QStringLiteral("mnuCannedMessageConditions"),
             QStringLiteral("Canned Message Conditions"), {}, [] {
                 if (rt().vbExtCannedMessage)
                     LaunchCannedMessageConditions();
             });
    addEntry(settings, QStringLiteral("mnuChangePwd"), QStringLiteral("C&hange Password"),
             {QStringLiteral("frmUser")}, [this] { showModal(QStringLiteral("frmUser")); });
    addEntry(settings, QStringLiteral("mnuLogin"), QStringLiteral("Login "),
             {QStringLiteral("frmLogin")}, [] { showLoginDialog(); });
    addEntry(settings, QStringLiteral("mnuAdministration"), QStringLiteral("Administration"),
             {AdminExplorerFormName}, [this] {
                 if (!allowed(QStringLiteral("13.06")))
                     return;
                 QWidget *f = showForm(AdminExplorerFormName);
                 setText(f, QStringLiteral("lblHead"), QStringLiteral("Users"));
                 invoke(f, "ShowListView");
             });

    // Utilities
    QMenu *tools = topMenu(QStringLiteral("mnuTools"), QStringLiteral("&Utilities"));
    auto toolsForm = [this](const QString &type) {
        QWidget *f = FormRegistry::instance().form(QStringLiteral("FToolsM"));
        setText(f, QStringLiteral("txtType"), type);
        showForm(QStringLiteral("FToolsM"));
    };
    addEntry(tools, QStringLiteral("mnuRewriteFile"), QStringLiteral("Rebuilt Files"),
             {QStringLiteral("FToolsM")}, [=] { toolsForm(QStringLiteral("RW")); });
    addEntry(tools, QStringLiteral("mnuStockUpdation"), QStringLiteral("Stock Updation"),
             {QStringLiteral("FToolsM")}, [=] { toolsForm(QStringLiteral("RS")); });
    addEntry(tools, QStringLiteral("mnuPack"), QStringLiteral("Pack Data"), {}, {});
    QMenu *dataMenu = subMenu(tools, QStringLiteral("mnuDataBk"), QStringLiteral("Data"));
    addEntry(dataMenu, QStringLiteral("mnuBackUp"), QStringLiteral("Back Up"), {}, {});
    addEntry(dataMenu, QStringLiteral("mnuRestore"), QStringLiteral("Restore "), {}, {});
    QMenu *multiple =
        subMenu(tools, QStringLiteral("mnuMultiple"), QStringLiteral("Multiple Master"));
    auto multiMaster = [this](const QString &kind, int tab) {
        QWidget *f = FormRegistry::instance().form(QStringLiteral("FMultMaster"));
        setText(f, QStringLiteral("MultyType"), kind);
        setTab(f, QStringLiteral("SSTab1"), tab);
        if (tab == 2) {
            showForm(QStringLiteral("FMultMaster"));
            focus(f, QStringLiteral("txtGroup"));
            return;
        }
        invoke(f, "SelectGridCell", {1, 1});
        invoke(f, "Grd_EnterCell");
        showForm(QStringLiteral("FMultMaster"));
    };
    const QStringList multForm{QStringLiteral("FMultMaster")};
    addEntry(multiple, QStringLiteral("mnuMultiCust"), QStringLiteral("Customer"), multForm,
             [=] { multiMaster(QStringLiteral("Customer"), 0); });
    addEntry(multiple, QStringLiteral("mnuMultiSupp"), QStringLiteral("Supplier"), multForm,
             [=] { multiMaster(QStringLiteral("Supplier"), 1); });
    addEntry(multiple, QStringLiteral("mnuMultiNominal"), QStringLiteral("Nominal"), multForm,
             [=] { multiMaster(QStringLiteral("Nominal"), 2); });

    // Window: these change the main window's own state.
    QMenu *window = topMenu(QStringLiteral("mnuWindow"), QStringLiteral("&Window"));
    addEntry(window, QStringLiteral("mnuW1"), QStringLiteral("Tile Horizontally"), {},
             [this] { setWindowState(Qt::WindowMinimized); });
    addEntry(window, QStringLiteral("mnuW2"), QStringLiteral("Tile Vertically"), {},
             [this] { setWindowState(Qt::WindowMaximized); });
    addEntry(window, QStringLiteral("mnuW3"), QStringLiteral("Cascade"), {},
             [this] { setWindowState(Qt::WindowNoState); });
    addEntry(window, QStringLiteral("mnuW5"), QStringLiteral("Wallpaper"), {},
             [this] { pickWallpaper(); });
    addEntry(window, QStringLiteral("mnuW4"), QStringLiteral("Background Colour"), {},
             [this] { pickBackgroundColour(); });

    // Help
    QMenu *help = topMenu(QStringLiteral("mnuHelp"), QStringLiteral("&Help"));
    addEntry(help, QStringLiteral("mnuContents"), QStringLiteral("&Contents And Index"), {},
             [this] { openHelpFile(QStringLiteral("help/QelHelp.hlp")); });
    addEntry(help, QStringLiteral("mnuShortCutKey"), QStringLiteral("Shortcut &Keys"), {}, {});
    QMenu *support = subMenu(help, QStringLiteral("mnuSupport"), QStringLiteral("Vostrik Support"));
    addEntry(support, QStringLiteral("TarvikHelp"), QStringLiteral("Tarvik Help"), {},
             [this] { runHelpCommand(QStringLiteral("Tarvik Help")); });
    addEntry(support, QStringLiteral("TarvikHTMLHelp"), QStringLiteral("Tarvik HTML Help"), {},
             [this] { runHelpCommand(QStringLiteral("Tarvik HTML Help")); });
    addEntry(support, QStringLiteral("mnuSupportTarvikHelpOnline"),
             QStringLiteral("Tarvik Help Online"), {},
             [this] { runHelpCommand(QStringLiteral("Tarvik Help Online")); });
    addEntry(help, QStringLiteral("mnuAbout"), QStringLiteral("&About"), {}, {});
}

void FMain::buildToolbar() {
    TBar = addToolBar(QStringLiteral("TBar"));
    TBar->setObjectName(QStringLiteral("TBar"));
    TBar->setMovable(false);
    TBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    struct Button {
        int index;
        const char *caption;
        QStyle::StandardPixmap icon;
    };
    static const Button buttons[] = {
        {1, "   Travel   ", QStyle::SP_DirHomeIcon},
        {3, "Customer", QStyle::SP_DirOpenIcon},
        {5, "Supplier", QStyle::SP_DirClosedIcon},
        {7, "Nominal", QStyle::SP_FileDialogDetailedView},
        {9, "Bank", QStyle::SP_DriveHDIcon},
        {11, "Cash", QStyle::SP_DialogSaveButton},
        {13, "Product", QStyle::SP_FileIcon},
        {15, "Invoice", QStyle::SP_FileDialogContentsView},
        {17, "SOP", QStyle::SP_ArrowForward},
        {19, "POP", QStyle::SP_ArrowBack},
        {21, "Ins. Trial", QStyle::SP_FileDialogListView},
        {23, "Financials", QStyle::SP_FileDialogInfoView},
        {25, "MIS", QStyle::SP_DesktopIcon},
        {27, "Tasks", QStyle::SP_DialogApplyButton},
        {28, "Reports", QStyle::SP_FileDialogStart},
    };
    buttons_.assign(30, nullptr);
    for (int index = 1; index <= 29; ++index) {
        const Button *b = nullptr;
        for (const Button &candidate : buttons)
            if (candidate.index == index)
                b = &candidate;
        QAction *a = nullptr;
        if (!b) {
            a = TBar->addSeparator();
        } else {
            a = TBar->addAction(style()->standardIcon(b->icon), QString::fromLatin1(b->caption));
            connect(a, &QAction::triggered, this, [this, index] { TBar_ButtonClick(index); });
        }
        a->setObjectName(QStringLiteral("TBarButton%1").arg(index));
        a->setProperty("Index", index);
        buttons_[index] = a;
    }
    // Buttons 28 and 29 belong to the accounts installation.
    buttons_[28]->setVisible(false);
    buttons_[29]->setVisible(false);

    auto dropDown = [this](int index, const QList<std::pair<QString, QString>> &items) {
        auto *menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("TBarMenu%1").arg(index));
        for (const auto &[caption, key] : items) {
            QAction *a = menu->addAction(caption);
            a->setObjectName(key);
            a->setData(key);
            connect(a, &QAction::triggered, this, [this, key] { TBar_ButtonMenuClick(key); });
        }
        buttons_[index]->setMenu(menu);
        if (auto *tb = qobject_cast<QToolButton *>(TBar->widgetForAction(buttons_[index])))
            tb->setPopupMode(QToolButton::MenuButtonPopup);
    };
    dropDown(11, {{QStringLiteral("Customer Receipt"), QStringLiteral("CustRec")},
                  {QStringLiteral("Customer Payment"), QStringLiteral("CustPay")},
                  {QStringLiteral("SupplierReceipt"), QStringLiteral("SuppRec")},
                  {QStringLiteral("Supplier Payment"), QStringLiteral("SuppPay")},
                  {QStringLiteral("Petty Cash"), QStringLiteral("PettyCash")}});
    dropDown(21, {{QStringLiteral("Create Instant Trial "), QStringLiteral("InstantTrial")},
                  {QStringLiteral("Instant Profit & Loss A/c"), QStringLiteral("InstantPL")},
                  {QStringLiteral("Instant Balance Sheet"), QStringLiteral("InstantBS")}});

    txtQuickMenu = new QLineEdit(TBar);
    txtQuickMenu->setObjectName(QStringLiteral("txtQuickMenu"));
    txtQuickMenu->setToolTip(QStringLiteral("Quick Menu"));
    txtQuickMenu->setMaximumWidth(90);
    connect(txtQuickMenu, &QLineEdit::returnPressed, this, [this] {
        const QString code = txtQuickMenu->text().trimmed();
        if (!code.isEmpty())
            QuickMenu(code);
    });
    TBar->addWidget(txtQuickMenu);
    auto *spacer = new QWidget(TBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    TBar->addWidget(spacer);
    pctEmbl = new QLabel(TBar);
    pctEmbl->setObjectName(QStringLiteral("pctEmbl"));
    pctEmbl->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    pctEmbl->setContentsMargins(0, 0, twips(400), 0);
    TBar->addWidget(pctEmbl);
}

void FMain::buildStatusBar() {
    StBar = statusBar();
    StBar->setObjectName(QStringLiteral("StBar"));
    for (int i = 1; i <= 6; ++i) {
        auto *panel = new QLabel(StBar);
        panel->setObjectName(QStringLiteral("Panel%1").arg(i));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setMinimumWidth(i == 1 || i == 3 ? twips(1440) : 60);
        panels_[i] = panel;
        StBar->addPermanentWidget(panel, i == 2 ? 1 : 0);
    }
    clock_ = new QTimer(this);
    connect(clock_, &QTimer::timeout, this, &FMain::updateClock);
    clock_->start(1000);
    updateClock();
}

void FMain::updateClock() {
    panels_[1]->setText(platform::dates::toDisplay(QDate::currentDate()));
    panels_[3]->setText(QTime::currentTime().toString(QStringLiteral("hh:mm AP")));
}

void FMain::buildDeveloperPanel() {
    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QHBoxLayout(Picture1);
    auto button = [&](QPushButton *&member, const char *name, const char *caption) {
        member = new QPushButton(QString::fromLatin1(caption), Picture1);
        member->setObjectName(QString::fromLatin1(name));
        layout->addWidget(member);
    };
    button(Command5, "Command5", "MIR Dupliate");
    button(cmdWorkShop, "cmdWorkShop", "Work Shop");
    Combo2 = new QComboBox(Picture1);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    layout->addWidget(Combo2);
    button(Command1, "Command1", "Clear All  Data");
    Combo1 = new QComboBox(Picture1);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    Combo1->addItem(QStringLiteral("PNR LIST"));
    Combo1->setCurrentText(QString());
    layout->addWidget(Combo1);
    button(Command4, "Command4", "FIL Dupliate");
    button(Command3, "Command3", "Report");
    button(Command2, "Command2", "Start TACP");
    auto *dock = new QToolBar(QStringLiteral("Picture1"), this);
    dock->setObjectName(QStringLiteral("Picture1Bar"));
    dock->setMovable(false);
    dock->addWidget(Picture1);
    addToolBar(Qt::BottomToolBarArea, dock);
    dock->setVisible(false);
    Picture1->setVisible(false);

    connect(Command5, &QPushButton::clicked, this, &FMain::removeGalileoBooking);
    connect(Command4, &QPushButton::clicked, this, &FMain::removeSabreBooking);
    connect(Command1, &QPushButton::clicked, this, &FMain::clearAllData);
    connect(Command2, &QPushButton::clicked, this, &FMain::startTacp);
    connect(cmdWorkShop, &QPushButton::clicked, this,
            [this] { showModal(QStringLiteral("FWorkshop")); });
    connect(Command3, &QPushButton::clicked, this, [this] { showForm(QStringLiteral("FReport")); });
}

// ---- MainWindowPort ----

void FMain::setMainCaption(const QString &caption) {
    setWindowTitle(caption);
}

void FMain::setToolbarEnabled(bool enabled) {
    TBar->setEnabled(enabled);
}

void FMain::setCompanyMenusEnabled(bool enabled) {
    for (QMenu *menu : topMenus_)
        if (menu->objectName() == QLatin1String("mnuModules") ||
            menu->objectName() == QLatin1String("mnuSettings"))
            menu->menuAction()->setEnabled(enabled);
}

void FMain::setPanelText(int panel, const QString &text) {
    if (panel >= 1 && panel <= 6)
        panels_[panel]->setText(text);
}

QString FMain::panelText(int panel) const {
    return panel >= 1 && panel <= 6 ? panels_[panel]->text() : QString();
}

QAction *FMain::command(const QString &name) const {
    auto it = entries_.find(name);
    if (it != entries_.end())
        return it->action;
    for (QMenu *menu : topMenus_)
        if (menu->objectName() == name)
            return menu->menuAction();
    return nullptr;
}

QAction *FMain::toolbarButton(int index) const {
    return index >= 1 && index <= 29 ? buttons_[index] : nullptr;
}

void FMain::SetMainMenusVisible(bool visible) {
    TBar->setVisible(visible);
    for (QMenu *menu : topMenus_)
        menu->menuAction()->setVisible(visible);
}

void FMain::useAccountsToolbar() {
    buttons_[1]->setVisible(false);
    buttons_[2]->setVisible(false);
    buttons_[28]->setVisible(true);
    buttons_[29]->setVisible(true);
}

void FMain::refreshCommandStates() {
    const auto &registry = FormRegistry::instance();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->forms.isEmpty())
            continue;
        bool registered = true;
        for (const QString &form : it->forms)
            registered = registered && registry.isRegistered(form);
        if (it.key() == QLatin1String("mnuSelectComp"))
            registered = registered && it->action->isEnabled();
        it->action->setEnabled(registered);
    }
    // Toolbar buttons whose explorer is not built yet stay greyed.
    static const QMap<int, QString> buttonForms{
        {1, QStringLiteral("FInvTravel")},     {3, QStringLiteral("FList")},
        {5, QStringLiteral("FList")},          {7, QStringLiteral("FList")},
        {9, QStringLiteral("FList")},          {13, QStringLiteral("FInvOthers")},
        {15, QStringLiteral("FInvoiceList")},  {17, QStringLiteral("FInvList")},
        {19, QStringLiteral("FInvList")},      {23, QStringLiteral("FFinalAcc")},
        {25, QStringLiteral("FInventoryRpt")}, {28, QStringLiteral("FInvTravelRPt")}};
    for (auto it = buttonForms.begin(); it != buttonForms.end(); ++it)
        buttons_[it.key()]->setEnabled(registry.isRegistered(it.value()));
    if (QMenu *cash = buttons_[11]->menu()) {
        for (QAction *a : cash->actions())
            a->setEnabled(registry.isRegistered(a->data().toString() == QLatin1String("PettyCash")
                                                    ? QStringLiteral("FPettyCash")
                                                    : QStringLiteral("FTran")));
    }
    if (QMenu *trial = buttons_[21]->menu())
        for (QAction *a : trial->actions())
            a->setEnabled(registry.isRegistered(QStringLiteral("FEntryTrialBalance")));
    const bool developer = Picture1->isVisible();
    cmdWorkShop->setEnabled(developer && registry.isRegistered(QStringLiteral("FWorkshop")));
    Command3->setEnabled(developer && registry.isRegistered(QStringLiteral("FReport")));
}

// ---- Showing forms ----

QWidget *FMain::showForm(const QString &name) {
    QWidget *form = FormRegistry::instance().form(name);
    if (!form)
        return nullptr;
    if (!qobject_cast<QDialog *>(form) && !form->parentWidget()) {
        QMdiSubWindow *sub = mdi_->addSubWindow(form);
        sub->setAttribute(Qt::WA_DeleteOnClose, false);
        connect(form, &QObject::destroyed, sub, &QObject::deleteLater);
    }
    if (!isVisible() && !rt().vbFullMenu && rt().vbEasyMenu)
        show(); // a bare frame around the window the easy menu opened
    form->show();
    if (auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget())) {
        sub->show();
        mdi_->setActiveSubWindow(sub);
    } else {
        form->raise();
        form->activateWindow();
    }
    return form;
}

QWidget *FMain::showModal(const QString &name) {
    QWidget *form = FormRegistry::instance().form(name);
    if (!form)
        return nullptr;
    if (auto *dialog = qobject_cast<QDialog *>(form)) {
        dialog->exec();
        return FormRegistry::instance().loadedForm(name);
    }
    form->setWindowModality(Qt::ApplicationModal);
    form->show();
    return form;
}

bool FMain::allowed(const QString &moduleId) {
    try {
        return CheckUserRights(moduleId, 0);
    } catch (const platform::UserError &e) {
        Messages::show(e.message(), programTitle(), Buttons::Ok, Icon::Information);
        return false;
    }
}

// ---- Toolbar, drop-down menus and quick menu ----

void FMain::resetListFlags() {
    RunTimeState &s = rt();
    s.vbListFromToolbar = false;
    s.vbCustomerListOpen = s.vbSupplierListOpen = s.vbNominalListOpen = s.vbBankListOpen =
        s.vbProductListOpen = false;
}

void FMain::showList(const QString &registerValue, const QString &heading, bool &flag) {
    setPanelText(4, registerValue);
    QWidget *f = showForm(QStringLiteral("FList"));
    setText(f, QStringLiteral("lblHead"), heading);
    flag = true;
    rt().vbListFromToolbar = true;
    invoke(f, "ShowListView");
}

void FMain::showTravelExplorer() {
    QWidget *f = showForm(QStringLiteral("FInvTravel"));
    setText(f, QStringLiteral("lblHead"), QStringLiteral("Folder"));
    setPanelText(4, QStringLiteral("Folder"));
    invoke(f, "ShowListView", {-1});
}

void FMain::TBar_ButtonClick(int index) {
    resetListFlags();
    RunTimeState &s = rt();
    auto guarded = [this](const char *moduleId, const QString &form) {
        return FormRegistry::instance().isRegistered(form) &&
               allowed(QString::fromLatin1(moduleId));
    };
    switch (index) {
    case 1:
        if (guarded("01", QStringLiteral("FInvTravel")))
            showTravelExplorer();
        break;
    case 3:
        if (guarded("02", QStringLiteral("FList")))
            showList(QStringLiteral("Customer"), QStringLiteral("Customer"), s.vbCustomerListOpen);
        break;
    case 5:
        if (guarded("03", QStringLiteral("FList")))
            showList(QStringLiteral("Supplier"), QStringLiteral("Supplier"), s.vbSupplierListOpen);
        break;
    case 7:
        if (guarded("04", QStringLiteral("FList")))
            showList(QStringLiteral("Nominal"), QStringLiteral("Nominal"), s.vbNominalListOpen);
        break;
    case 9:
        if (guarded("05", QStringLiteral("FList")))
            showList(QStringLiteral("Bank"), QStringLiteral("Bank"), s.vbBankListOpen);
        break;
    case 13:
        if (guarded("07", QStringLiteral("FInvOthers"))) {
            QWidget *f = showForm(QStringLiteral("FInvOthers"));
            setText(f, QStringLiteral("lblHead"), QStringLiteral("Product"));
            invoke(f, "ShowListView");
        }
        break;
    case 15:
        if (guarded("08", QStringLiteral("FInvoiceList"))) {
            QWidget *f = showForm(QStringLiteral("FInvoiceList"));
            setText(f, QStringLiteral("lblHead"), QStringLiteral("Sales"));
            invoke(f, "ShowListView");
        }
        break;
    case 17:
    case 19:
        if (guarded(index == 17 ? "09" : "10", QStringLiteral("FInvList"))) {
            const QString kind = index == 17 ? QStringLiteral("SOP") : QStringLiteral("POP");
            setPanelText(6, kind);
            QWidget *f = showForm(QStringLiteral("FInvList"));
            setText(f, QStringLiteral("lblHead"), kind);
            invoke(f, "ShowListView");
        }
        break;
    case 23:
        if (guarded("11", QStringLiteral("FFinalAcc"))) {
            setPanelText(4, QStringLiteral("Financial"));
            QWidget *f = FormRegistry::instance().form(QStringLiteral("FFinalAcc"));
            setText(f, QStringLiteral("lblSub"), QStringLiteral("Financial"));
            showForm(QStringLiteral("FFinalAcc"));
            focus(f, QStringLiteral("TreeM"));
        }
        break;
    case 25:
        if (guarded("12", QStringLiteral("FInventoryRpt"))) {
            QWidget *f = FormRegistry::instance().form(QStringLiteral("FInventoryRpt"));
            setText(f, QStringLiteral("lblSub"), QStringLiteral("Inventory"));
            showForm(QStringLiteral("FInventoryRpt"));
            focus(f, QStringLiteral("TreeM"));
        }
        break;
    case 28:
        if (FormRegistry::instance().isRegistered(QStringLiteral("FInvTravelRPt"))) {
            setPanelText(4, QStringLiteral("TravelRep"));
            QWidget *f = showForm(QStringLiteral("FInvTravelRPt"));
            focus(f, QStringLiteral("Tree"));
        }
        break;
    default:
        break; // 11 and 21 act through their drop-down entries; 27 and separators do nothing
    }
}

void FMain::openTransaction(const QString &account, int key) {
    if (!account.isEmpty())
        setPanelText(4, account);
    setPanelText(5, QStringLiteral("Transaction"));
    FormRegistry::instance().unloadForm(QStringLiteral("FTran"));
    QWidget *f = showForm(QStringLiteral("FTran"));
    if (!f)
        return;
    focus(f, QStringLiteral("txtRecVouNo"));
    sendKey(f, key);
}

void FMain::TBar_ButtonMenuClick(const QString &key) {
    auto &registry = FormRegistry::instance();
    if (key == QLatin1String("InstantTrial") || key == QLatin1String("InstantPL") ||
        key == QLatin1String("InstantBS")) {
        QWidget *f = registry.form(QStringLiteral("FEntryTrialBalance"));
        if (!f)
            return;
        showControl(f, QStringLiteral("PctRpt"), key != QLatin1String("InstantTrial"));
        if (key == QLatin1String("InstantTrial")) {
            showForm(QStringLiteral("FEntryTrialBalance"));
            focus(f, QStringLiteral("Grd"));
        } else if (key == QLatin1String("InstantPL")) {
            invoke(f, "MenuPLSumm");
        } else {
            invoke(f, "InstantBalanceSheetSummary");
            showForm(QStringLiteral("FEntryTrialBalance"));
            focus(f, QStringLiteral("GridTrial"));
        }
        return;
    }
    if (key == QLatin1String("CustRec"))
        openTransaction(QStringLiteral("Customer"), Qt::Key_F6);
    else if (key == QLatin1String("CustPay"))
        openTransaction(QStringLiteral("Customer"), Qt::Key_F5);
    else if (key == QLatin1String("SuppRec"))
        openTransaction(QStringLiteral("Supplier"), Qt::Key_F6);
    else if (key == QLatin1String("SuppPay"))
        openTransaction(QStringLiteral("Supplier"), Qt::Key_F5);
    else if (key == QLatin1String("PettyCash")) {
        if (!registry.isRegistered(QStringLiteral("FPettyCash")) ||
            !allowed(QStringLiteral("06.01")))
            return;
        setPanelText(4, QStringLiteral("Petty Cash"));
        setPanelText(5, QStringLiteral("Petty Cash Transaction"));
        QWidget *f = showForm(QStringLiteral("FPettyCash"));
        focus(f, QStringLiteral("txtPID"));
    }
}

void FMain::openFreshFolder() {
    FormRegistry::instance().unloadForm(QStringLiteral("FFolder"));
    QWidget *f = showForm(QStringLiteral("FFolder"));
    if (!f)
        return;
    // The booked-by box is the first of its control array.
    QWidget *booked = nullptr;
    for (QWidget *w : f->findChildren<QWidget *>(QStringLiteral("txtBookedBy")))
        if (!w->property("Index").isValid() || w->property("Index").toInt() == 0) {
            booked = w;
            break;
        }
    if (auto *edit = qobject_cast<QLineEdit *>(booked))
        edit->setText(bookedByName());
    setTab(f, QStringLiteral("SSFolder"), 1);
}

void FMain::QuickMenu(const QString &code) {
    txtQuickMenu->clear();
    const QString c = code.trimmed().toUpper();
    auto &registry = FormRegistry::instance();
    auto explorer = [&]() {
        if (!registry.isRegistered(QStringLiteral("FInvTravel")) || !allowed(QStringLiteral("01")))
            return false;
        showTravelExplorer();
        return true;
    };
    auto folderAllowed = [&]() {
        if (!registry.isRegistered(QStringLiteral("FFolder")) || !allowed(QStringLiteral("01.01")))
            return false;
        QWidget *ex = registry.loadedForm(QStringLiteral("FInvTravel"));
        if (ex && text(ex, QStringLiteral("lblHead")) != QLatin1String("Folder")) {
            setText(ex, QStringLiteral("lblHead"), QStringLiteral("Folder"));
            invoke(ex, "ShowListView", {-1});
        }
        openFreshFolder();
        return true;
    };
    if (c == QLatin1String("AIR")) {
        if (!explorer() || !folderAllowed())
            return;
        QWidget *f = registry.loadedForm(QStringLiteral("FFolder"));
        invoke(f, "cmdSelect_Click");
    } else if (c == QLatin1String("H1")) {
        if (!explorer())
            return;
        QWidget *ex = registry.loadedForm(QStringLiteral("FInvTravel"));
        setText(ex, QStringLiteral("lblHead"), QStringLiteral("Hotel Booking View"));
        invoke(ex, "lblHead_Click");
    } else if (c == QLatin1String("H2")) {
        if (!explorer() || !folderAllowed())
            return;
        QWidget *f = registry.loadedForm(QStringLiteral("FFolder"));
        setTab(f, QStringLiteral("SSFolder"), 1);
        setTab(f, QStringLiteral("sstBuy"), 1);
        if (tabVisible(f, QStringLiteral("SSItinerary"), 2)) {
            setTab(f, QStringLiteral("SSItinerary"), 2);
            invoke(f, "cmdInventory_Click");
            focus(f, QStringLiteral("txtHotel"));
        }
    } else if (c == QLatin1String("RESCUE")) {
        OpenUrl(QStringLiteral("https://support.tarvik.travel/rescue"));
    }
}

// ---- Load, activation, resize, exit ----

void FMain::loadWindow() {
    RunTimeState &s = rt();
    if (QScreen *screen = QApplication::primaryScreen())
        resize(screen->availableGeometry().size());
    if (!s.vsCOCODE.isEmpty()) {
        // The company's own database (its CPATH) is opened by the company opening itself.
        OpenCompany(s.vsCOCODE);
    } else if (FormRegistry::instance().isRegistered(QStringLiteral("FCompany"))) {
        QWidget *f = showForm(QStringLiteral("FCompany"));
        focus(f, QStringLiteral("ListSelect"));
    }
    // The developer panel belongs to an administration right, asked without a message.
    bool developer = false;
    try {
        developer =
            s.vbLoggedIn && s.voConSystem.isOpen() &&
            evaluateUserRights(s.voConSystem, s.viUID, QString::fromLatin1(DeveloperModuleId))
                .allowed;
    } catch (const platform::UserError &) {
    }
    Picture1->setVisible(developer);
    if (auto *bar = findChild<QToolBar *>(QStringLiteral("Picture1Bar")))
        bar->setVisible(developer);
    activateWindowState();
}

void FMain::activateWindowState() {
    RunTimeState &s = rt();
    TBar->setEnabled(true);
    setCompanyMenusEnabled(true);
    QAction *rebuilt = command(QStringLiteral("mnuRewriteFile"));
    QAction *select = command(QStringLiteral("mnuSelectComp"));
    rebuilt->setEnabled(FormRegistry::instance().isRegistered(QStringLiteral("FToolsM")));
    if (s.vsCOCODE.isEmpty()) {
        rebuilt->setEnabled(false);
        TBar->setEnabled(false);
        setCompanyMenusEnabled(false);
        select->setEnabled(false);
        try {
            const QVariant any =
                s.voConSystem.isOpen()
                    ? s.voConSystem.scalar(QStringLiteral("SELECT COUNT(*) FROM QEL0000"))
                    : QVariant();
            select->setEnabled(any.toLongLong() > 0 &&
                               FormRegistry::instance().isRegistered(QStringLiteral("FCompany")));
        } catch (const platform::UserError &) {
        }
    } else {
        select->setEnabled(FormRegistry::instance().isRegistered(QStringLiteral("FCompany")));
    }
    if (s.vbEasyMenu)
        if (auto *easy = FToolbar::instance())
            easy->rollUp();
}

void FMain::changeEvent(QEvent *event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        activateWindowState();
}

FMain::Geometry FMain::resizeRule(Geometry g, bool minimised, int screenHeight) {
    if (minimised)
        return g;
    if (g.top < twips(-100)) {
        g.top = twips(500);
        g.height = screenHeight - twips(1000);
        g.width = twips(11000);
    }
    if (g.width < twips(8000)) {
        g.width = twips(8000);
        return g; // the height waits for the next resize
    }
    if (g.height < twips(5000))
        g.height = twips(5000);
    return g;
}

void FMain::applyResizeRules() {
    if (adjusting_ || isMaximized() || isFullScreen())
        return;
    const int screenHeight =
        QApplication::primaryScreen() ? QApplication::primaryScreen()->geometry().height() : 768;
    const Geometry now{geometry().top(), width(), height()};
    const Geometry rule = resizeRule(now, isMinimized(), screenHeight);
    if (rule.top == now.top && rule.width == now.width && rule.height == now.height)
        return;
    adjusting_ = true;
    setGeometry(geometry().left(), rule.top, rule.width, rule.height);
    adjusting_ = false;
}

void FMain::resizeEvent(QResizeEvent *event) {
    QMainWindow::resizeEvent(event);
    applyResizeRules();
}

void FMain::moveEvent(QMoveEvent *event) {
    QMainWindow::moveEvent(event);
    applyResizeRules();
}

void FMain::exitCommand() {
    if (!rt().vbEasyMenu &&
        Messages::show(QStringLiteral("DO YOU REALLY WANT TO EXIT FROM THIS PROGRAM [Y/N] ? "),
                       programTitle(), Buttons::YesNo, Icon::Critical, this) != Answer::Yes)
        return;
    close();
}

void FMain::closeEvent(QCloseEvent *event) {
    RunTimeState &s = rt();
    if (s.vbEasyMenu) {
        // The program keeps running behind the easy menu.
        event->ignore();
        hide();
        s.vbFullMenu = false;
        if (auto *easy = FToolbar::instance())
            easy->restoreFromRollUp();
        return;
    }
    FormRegistry::instance().unloadForm(QStringLiteral("FTravelSearch"));
    UnloadCompanyForms();
    RestoreShortDateFormat();
    event->accept();
    endProgram();
}

// ---- Timers ----

void FMain::alertTimerTick() {
    RunTimeState &s = rt();
    try {
        if (s.vbExtInbox)
            return;
        if (!alertClock_.due(s.vvLastAlertCheck) || alertWindowVisible())
            return;
        const auto alerts = dueAlerts(s.voConData, s.vsUNAME, QDateTime::currentDateTime());
        if (!alerts.empty())
            showAlertRows(alerts);
        s.vvLastAlertCheck = secondsSinceMidnight();
        alertClock_.restart(s.vvLastAlertCheck);
    } catch (...) {
        // The next tick tries again.
    }
}

void FMain::stopFileTick() {
    const QString folder = platform::programFolder();
    if (!StopFileWatch::stopRequested(folder, commandLine_))
        return;
    TimerEnd->stop();
    StopFileWatch::writeAnswer(folder);
    endProgram();
}

// ---- Settings, window and help commands ----

void FMain::openCompanyWindow(bool selection) {
    QWidget *f = FormRegistry::instance().form(QStringLiteral("FCompany"));
    if (!f)
        return;
    showControl(f, QStringLiteral("Fme1"), !selection);
    showControl(f, QStringLiteral("Fme2"), selection);
    showForm(QStringLiteral("FCompany"));
    if (selection) {
        if (QWidget *list = control(f, QStringLiteral("ListSelect")); list && list->isEnabled())
            list->setFocus();
    } else {
        focus(f, QStringLiteral("txtComName"));
    }
}

void FMain::openFDate(bool workingDate) {
    QWidget *f = FormRegistry::instance().form(QStringLiteral("FDate"));
    if (auto *dialog = qobject_cast<FDate *>(f)) {
        dialog->setMode(workingDate ? FDate::Mode::WorkingDate : FDate::Mode::ReportPeriod);
        dialog->exec();
    }
}

void FMain::openHelpFile(const QString &relative) {
    const QString root = QDir(platform::programFolder()).canonicalPath();
    const QFileInfo file(QDir(root).filePath(relative));
    const QString path = file.canonicalFilePath();
    // Only files that exist inside the program's folder are handed to the desktop.
    if (path.isEmpty() || !path.startsWith(root + QLatin1Char('/'))) {
        Messages::show(QStringLiteral("The help file cannot be found: ") +
                           QDir::toNativeSeparators(file.absoluteFilePath()),
                       programTitle(), Buttons::Ok, Icon::Information, this);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void FMain::runHelpCommand(const QString &entry) {
    const QString language = rt().vsLID.isEmpty() ? QStringLiteral("EN") : rt().vsLID;
    if (entry == QLatin1String("Tarvik Help"))
        openHelpFile(QStringLiteral("Help/") + language + QStringLiteral("/HTML Help.chm"));
    else if (entry == QLatin1String("Tarvik HTML Help"))
        openHelpFile(QStringLiteral("Help/") + language + QStringLiteral("/WebHelp/index.htm"));
    else if (entry == QLatin1String("Tarvik Help Online"))
        OpenUrl(QStringLiteral("https://help.tarvik.travel/"));
}

void FMain::pickWallpaper() {
    const QString file =
        QFileDialog::getOpenFileName(this, QStringLiteral("Wallpaper"), QString(),
                                     QStringLiteral("Pictures (*.bmp *.jpg *.jpeg *.png *.gif)"));
    if (file.isEmpty())
        return;
    QPixmap picture(file);
    if (picture.isNull())
        return;
    mdi_->setBackground(picture);
}

void FMain::pickBackgroundColour() {
    const QColor colour = QColorDialog::getColor(mdi_->background().color(), this);
    if (colour.isValid())
        mdi_->setBackground(colour);
}

QString FMain::localAddress() const {
    for (const QHostAddress &a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            return a.toString();
    return QStringLiteral("127.0.0.1");
}

// ---- Hidden and developer commands ----

void FMain::updateStatus() {
    const platform::Db &db = rt().voConData;
    try {
        for (int status : {0, 1}) {
            const auto rows = db.rows(
                QStringLiteral("SELECT FolderMaster.FOLDERNO FROM FolderMaster INNER JOIN Invoice "
                               "ON FolderMaster.FOLDERNO = Invoice.FOLDERNO "
                               "WHERE FolderMaster.STATUS = ?"),
                {status});
            if (status == 0)
                Messages::show(QString::number(rows.size()), programTitle());
            for (const auto &r : rows)
                db.exec(QStringLiteral("UPDATE FolderMaster SET STATUS = 2 WHERE FOLDERNO = ?"),
                        {r.value(QStringLiteral("FOLDERNO"))});
            Messages::show(status == 0 ? QStringLiteral("Updation Continued..")
                                       : QStringLiteral("Updation Completed"),
                           programTitle());
        }
    } catch (const platform::UserError &e) {
        Messages::show(e.message(), programTitle(), Buttons::Ok, Icon::Information, this);
    }
}

void FMain::clearAllData() {
    const platform::Db &db = rt().voConData;
    if (!db.isOpen())
        return;
    if (Messages::show(QStringLiteral("Every row of every table of the company database will be "
                                      "deleted. Do you want to continue?"),
                       programTitle(), Buttons::YesNo, Icon::Critical, this) != Answer::Yes)
        return;
    Combo2->clear();
    try {
        QStringList tables;
        for (const QString &t : platform::dialect::listTables(db))
            if (!t.startsWith(QLatin1String("sys")))
                tables << t;
        Combo2->addItems(tables);
        platform::Transaction tx(db);
        for (const QString &t : tables) {
            if (!platform::dialect::isIdentifier(t))
                continue;
            db.exec(QStringLiteral("DELETE FROM ") + t);
        }
        tx.commit();
        Messages::show(QStringLiteral("OK"), programTitle());
    } catch (const platform::UserError &e) {
        Messages::show(e.message(), programTitle(), Buttons::Ok, Icon::Information, this);
    }
}

void FMain::tacpPass(const QString &year) {
    const platform::Db &db = rt().voConData;
    Command2->setText(QStringLiteral("Updating ") + year + QStringLiteral(" Master..."));
    db.exec(QStringLiteral("UPDATE TACP SET AVRTYPE = VRTYPE, AYEARID = YEARID "
                           "WHERE AGAINST = VRNO AND YEARID = ?"),
            {year});
    Command2->setText(QStringLiteral("Updating ") + year + QStringLiteral(" Master Completed"));
    const auto rows =
        db.rows(QStringLiteral("SELECT * FROM TACP WHERE AGAINST = VRNO AND YEARID = ?"), {year});
    int n = 0;
    for (const auto &r : rows) {
        Command2->setText(QStringLiteral("Updating ") + year + QStringLiteral(" trans ") +
                          QString::number(++n));
        db.exec(QStringLiteral("UPDATE TACP SET AVRTYPE = ?, AYEARID = ? "
                               "WHERE AGAINST = ? AND YEARID = ? AND VRNO <> ?"),
                {r.value(QStringLiteral("VRTYPE")), r.value(QStringLiteral("YEARID")),
                 r.value(QStringLiteral("VRNO")), year, r.value(QStringLiteral("VRNO"))});
    }
    db.exec(QStringLiteral("UPDATE TACP SET AVRTYPE = 0, AYEARID = YEARID "
                           "WHERE AGAINST = 0 AND YEARID = ?"),
            {year});
}

void FMain::startTacp() {
    try {
        platform::Transaction tx(rt().voConData);
        tacpPass(QStringLiteral("2005"));
        tacpPass(QStringLiteral("2006"));
        tx.commit();
        Command2->setText(QStringLiteral("TACP Completed"));
    } catch (const platform::UserError &e) {
        Messages::show(e.message(), programTitle(), Buttons::Ok, Icon::Information, this);
    }
}

void FMain::removeStagedBooking(const QStringList &tables, const QString &firstSql,
                                const QString &headerSql) {
    QPushButton *button = qobject_cast<QPushButton *>(sender());
    const QString locator = Combo1->currentText();
    const platform::Db &db = rt().voConData;
    try {
        platform::Transaction tx(db);
        for (int pass = 0; pass < Combo1->count(); ++pass) {
            for (const QString &table : tables) {
                if (button)
                    button->setText(QString::number(pass) + table);
                db.exec(firstSql.arg(table), {locator});
            }
            db.exec(headerSql, {locator});
        }
        tx.commit();
        Messages::show(QStringLiteral("Yes"), programTitle());
    } catch (const platform::UserError &e) {
        Messages::show(e.message(), programTitle(), Buttons::Ok, Icon::Information, this);
    }
}

void FMain::removeSabreBooking() {
    removeStagedBooking(
        {QStringLiteral("SabreHeader"), QStringLiteral("SabreM1"), QStringLiteral("SabreM2"),
         QStringLiteral("SabreM3"), QStringLiteral("SabreM4"), QStringLiteral("SabreM5"),
         QStringLiteral("SabreM6"), QStringLiteral("SabreM7"), QStringLiteral("SabreM9")},
        QStringLiteral("DELETE FROM %1 WHERE %1.UPLOADNO IN "
                       "(SELECT SabreM0.UPLOADNO FROM SabreM0 WHERE SabreM0.IU0PNR = ?)"),
        QStringLiteral("DELETE FROM SabreM0 WHERE SabreM0.IU0PNR = ?"));
}

void FMain::removeGalileoBooking() {
    removeStagedBooking(
        {QStringLiteral("GalA03"), QStringLiteral("GalA04"), QStringLiteral("GalA07"),
         QStringLiteral("GalA08"), QStringLiteral("GalA09"), QStringLiteral("GalA12"),
         QStringLiteral("GalA14"), QStringLiteral("GalA15"), QStringLiteral("GalHeader1"),
         QStringLiteral("GalHeader3"), QStringLiteral("GalHeader4"), QStringLiteral("GalHeader5"),
         QStringLiteral("GalPassenger"), QStringLiteral("GalPassenger1")},
        QStringLiteral("DELETE FROM %1 WHERE UPLOADNO IN "
                       "(SELECT UPLOADNO FROM GalHeader2 WHERE T50RCL = ?)"),
        QStringLiteral("DELETE FROM GalHeader2 WHERE T50RCL = ?"));
}

// ---- The one main window ----

FMain *mainWindow() {
    static QPointer<FMain> window;
    if (!window) {
        window = new FMain();
        rt().mainWindow = window;
    }
    return window;
}

} // namespace tarvik::core::forms
