/*
 * Lists customers, suppliers, nominal and bank accounts and the two ageing lists in an explorer
 * window, and routes its toolbar to the other accounting forms. The static description in
 * profile() sets up views and buttons, and the base class does the listing through the fill
 * functions given there. After a listing, afterListing fits the buttons to the view; a button
 * press then reaches toolbarCommand, which goes by the kind named in the mirrored panel. Record
 * codes travel to the opened forms in the run-time state. The cheque register has its own panel
 * inside the window, which gathers the filters and starts the report.
 */
#include "accounts/masters/forms/FList.h"

#include "accounts/masters/AccountDeletion.h"
#include "accounts/masters/AccountLists.h"
#include "accounts/masters/ChequeRegisterReport.h"
#include "accounts/masters/Registers.h"
#include "core/forms/ClassFormSeting.h"
#include "core/session/CompanionPrograms.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/Commands.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/UserRights.h"
#include "lookup/FInvSubList.h"
#include "platform/Log.h"
#include "platform/Messages.h"
#include "reports/engine/ReportControl.h"
#include "reports/engine/ReportPreview.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

namespace tarvik::accounts::masters::forms {

using core::rt;

namespace {

// Ties a view's name to the functions that read it. Both functions run long after this call has
// returned, so the name is captured by value.
core::ExplorerView accountView(const QString &name, int image,
                               std::vector<core::ExplorerColumn> columns,
                               const QString &criteriaList) {
    core::ExplorerView v;
    v.name = name;
    v.image = image;
    v.columns = std::move(columns);
    v.criteriaList = criteriaList;
    // Fill and count build their request here alike, so the row total is taken under the same year
    // and filter as the rows themselves.
    const auto request = [name](const core::ExplorerFill &in) {
        AccountListRequest r;
        r.view = name;
        r.yearEnd = in.yearEnd;
        r.yearId = in.yearId;
        r.extCustomer = in.extCustomer;
        r.filterCondition = in.filter.condition;
        r.filterValues = in.filter.values;
        r.onlyKey = in.onlyKey;
        r.skip = in.skip;
        r.limit = in.limit;
        return r;
    };
    v.fill = [request](const core::ExplorerFill &in, core::ExplorerRows &out) {
        // The return value says whether more rows remain beyond the requested skip and limit.
        out.more = readAccountList(in.db, request(in), out.cells, out.colours);
    };
    // The party lists run to 100,000 rows and the ageing lists to a year's allocations: they are
    // read as they show.
    if (name == QLatin1String("Customer") || name == QLatin1String("Supplier") ||
        name.startsWith(QLatin1String("Ageing")))
        v.count = [request](const core::ExplorerFill &in) {
            // Only the two party views and the ageing views get a count. Nominal and Bank leave it
            // unset, so a new view with many rows has to be added to the condition above.
            return countAccountList(in.db, request(in));
        };
    return v;
}

// Column positions matter more than captions. The profile takes the record key from column 5,
// which has width 0 and no caption here, and callers rename columns 3 and 4 by index. Inserting a
// column would shift all of these.
std::vector<core::ExplorerColumn> ledgerColumns(const QString &code, const QString &name,
                                                const QString &third, bool balanceRight) {
    return {{code, 10},
            {name, 35},
            {third, 20},
            {QStringLiteral("Area"), 10},
            {QStringLiteral("Phone"), 10},
            {QString(), 0},
            {QString(), 0},
            {QStringLiteral("Balance"), 12, balanceRight ? Qt::AlignRight : Qt::AlignLeft}};
}

// There are eight columns, as in the ledger views, and width 0 keeps a column in the model without
// giving it room. The party width is 35.0 * 100 / 60, about 58.3; the decimal point keeps the
// division from being cut to 58.
std::vector<core::ExplorerColumn> ageingColumns(const QString &party) {
    return {{QStringLiteral("Doc.No"), 10},
            {QStringLiteral("Doc.Date"), 10},
            {QStringLiteral("Doc.Type"), 0},
            {party, 35.0 * 100 / 60},
            {QStringLiteral("Against.Bill"), 0},
            {QStringLiteral("Amount"), 20},
            {QString(), 0},
            {QString(), 0}};
}

} // namespace

// The constructor calls this while it is still preparing the arguments for its base class, so it
// must not touch any member of the window.
core::ExplorerProfile FList::profile() {
    core::ExplorerProfile p;
    p.formName = QStringLiteral("FList");
    p.mirroredPanel = 4;
    p.keyColumn = 5;
    // For Customer this gives the captions "Customer Code" and "Customer  Name", with the balance
    // aligned right.
    auto party = [](const QString &kind) {
        return ledgerColumns(kind + QStringLiteral(" Code"), kind + QStringLiteral("  Name"),
                             QStringLiteral("Address"), true);
    };
    auto nominal =
        ledgerColumns(QStringLiteral("Nominal Account Code"), QStringLiteral("Account Name"),
                      QStringLiteral("Account Group"), true);
    // The shared layout calls these two columns Area and Phone, which do not fit a ledger account,
    // so they are renamed in place.
    nominal[3].caption = QStringLiteral("Cost Center");
    nominal[4].caption = QStringLiteral("Department");
    auto bank =
        ledgerColumns(QStringLiteral("Bank Account Code"), QStringLiteral("Bank Account Name"),
                      QStringLiteral("Bank Group"), false);
    bank[3].caption = QStringLiteral("Cost Center");
    bank[4].caption = QStringLiteral("Department");
    // The view names are more than captions: accountView picks the counted views by them, and
    // afterListing, toolbarCommand and openRow compare against the same words. A renamed view
    // would lose its buttons and its record form.
    p.views = {accountView(QStringLiteral("Customer"), 3, party(QStringLiteral("Customer")),
                           QStringLiteral("Customer")),
               accountView(QStringLiteral("Supplier"), 4, party(QStringLiteral("Supplier")),
                           QStringLiteral("Supplier")),
               accountView(QStringLiteral("Nominal"), 5, nominal, QStringLiteral("Nominal")),
               accountView(QStringLiteral("Bank"), 9, bank, QStringLiteral("Bank")),
               accountView(QStringLiteral("Ageing Receivable"), 3,
                           ageingColumns(QStringLiteral("Customer")), QString()),
               accountView(QStringLiteral("Ageing Payable"), 4,
                           ageingColumns(QStringLiteral("Supplier")), QString())};
    const auto button = [](const char *key, const char *caption,
                           std::initializer_list<std::pair<const char *, const char *>> menu = {}) {
        core::ExplorerButton b{QString::fromLatin1(key), QString::fromLatin1(caption), {}, {}};
        // Keys and captions are two parallel lists, filled in step so that entry i of one belongs
        // to entry i of the other.
        for (const auto &[k, c] : menu) {
            b.menuKeys << QString::fromLatin1(k);
            b.menuCaptions << QString::fromLatin1(c);
        }
        return b;
    };
    // The keys are looked up again by action() and matched in toolbarCommand, so a key changed
    // here must change in both places. The keys of the drop-down entries are handled in
    // menuCommand instead.
    p.toolbar = {
        button("New", "New"),
        button("Record", "Record"),
        button("Activity", "Activity"),
        button("Aged", "Aged"),
        button("Invoice", "Invoice"),
        button("Reconcile", "Reconcile"),
        button("Credit", "Credit"),
        button("Alloc", "Alloc"),
        button("Trans", "Trans"),
        button("Reports", "Reports", {{"GenAcc", "General Accounts"}, {"FinAcc", "Final Account"}}),
        button("CrCard", "Cr Card",
               {{"CreditMaster", "Credit Master"},
                {"CreditCard", "Credit Card"},
                {"CardRecon", "Credit Card Reconciliation"}}),
        button("Cheque", "Cheque", {{"PAYINSLIP", "Pay-in-Slip"}, {"REPORT", "Report"}}),
        button("Properties", "Properties", {{"DelAddr", "Delivery Address"}}),
        button("View", "View",
               {{"AsWeb", "As web page"},
                {"", ""},
                {"LargeIcon", "Large Icon"},
                {"smallIcon", "Small Icon"},
                {"List", "List "},
                {"Detail", "Details"}})};
    p.popupMenu = [](const QString &panel) {
        if (panel == QLatin1String("Customer"))
            return QStringLiteral("cust");
        if (panel == QLatin1String("Supplier"))
            return QStringLiteral("supp");
        if (panel == QLatin1String("Nominal"))
            return QStringLiteral("Nominal");
        if (panel == QLatin1String("Bank"))
            return QStringLiteral("bank");
        // The ageing views have no context menu, and an empty name says so.
        return QString();
    };
    return p;
}

FList::FList(QWidget *parent) : ExploringForm(QStringLiteral("FList"), profile(), parent) {
    // The four account kinds, the caption and the current kind selected.
    core::forms::ClassFormSeting::shared().SetFormDetails(this, 4);
    // The separators between the buttons: none between Trans and Reports, one more after View.
    for (const char *key : {"Record", "Activity", "Aged", "Invoice", "Reconcile", "Credit", "Alloc",
                            "Trans", "CrCard", "Cheque", "Properties", "View"})
        separators_.push_back(Toolbar1->insertSeparator(action(key)));
    separators_.push_back(Toolbar1->addSeparator());
    if (QAction *invoice = action("Invoice")) {
        // The menu is made once but attached only while the Bank view is shown. The object name of
        // an entry doubles as its command key, which toolbarCommand does not find among the
        // buttons and so passes on to menuCommand.
        invoiceMenu_ = new QMenu(this);
        invoiceMenu_->setObjectName(QStringLiteral("InvoiceMenu"));
        for (const char *entry : {"Bank Payment", "Bank Receipt"}) {
            QAction *a = invoiceMenu_->addAction(QString::fromLatin1(entry));
            a->setObjectName(QString::fromLatin1(entry));
            // The key is copied into the lambda because the loop variable is gone by the time the
            // entry is clicked.
            const QString key = a->objectName();
            connect(a, &QAction::triggered, this, [this, key] { toolbarCommand(key); });
        }
    }
    buildChequePanel();
    rt().vbListFullWidth = false;
    rt().vbEditRecord = false;
    setMFlag(true);
}

void FList::FListRefresh() {
    pct2_Click();
}

void FList::REFRESH_ONACTIVATE() {
    activated();
}

void FList::ActivateNewRecord(const QString &view, double code) {
    core::RunTimeState &s = rt();
    // The saved account is added only if the list heading still names the kind now in the panel;
    // otherwise the grid may be showing something else.
    if (s.vsListHead != mirroredPanelText())
        return;
    // A highlight colour of 0 counts as not set and gives way to the fixed one.
    const quint32 colour = s.vlHighlightColour ? s.vlHighlightColour : 0xFF9697;
    try {
        // The braces fill an ExplorerFill by position, with an empty filter and no single key. The
        // count label is renewed only if a row was really appended.
        if (controller().appendRecord(view, qint64(code),
                                      {s.voConData, s.vdEDATE, s.vsYEARID, s.vbExtCustomer, {}, {}},
                                      colour))
            lbl1_3->setText(controller().countText());
    } catch (const platform::UserError &e) {
        // The error is logged and not shown: the list lacks a row until it is read again, and the
        // user's work goes on.
        platform::logIgnored(platform::logForms(), QStringLiteral("appending a saved account"),
                             e.message());
    }
}

void FList::escape() {
    // Escape closes one layer at a time: the open cheque panel first, and the window's own
    // handling only on the next press.
    if (FrChqReStmt->isVisible()) {
        FrChqReStmt->hide();
        return;
    }
    ExploringForm::escape();
}

void FList::openRow(int row) {
    const core::TextTableModel &m = controller().model();
    // Besides rows outside the model, a row with an empty first cell is skipped.
    if (row < 0 || row >= m.rowCount() || m.cell(row, 0).isEmpty())
        return;
    const QString kind = mirroredPanelText();
    if (!core::mayOpenRecord(kind))
        return;
    // The key is parsed as a double because text such as "1204.00" would give 0 from toLongLong,
    // while this way it becomes 1204.
    const qint64 code = qint64(controller().keyOf(row).toDouble());
    QString form;
    if (kind == QLatin1String("Customer") || kind == QLatin1String("Supplier") ||
        kind == QLatin1String("Bank")) {
        // Customers kept by the companion program are opened there by their code, and no form of
        // this program is loaded.
        if (kind == QLatin1String("Customer") && rt().vbExtCustomer) {
            core::LaunchCustomerApp(code, QStringLiteral("0"));
            return;
        }
        form = QStringLiteral("FRecord");
    } else if (kind == QLatin1String("Nominal")) {
        form = QStringLiteral("FNomRecord");
    } else {
        return;
    }
    auto &forms = core::FormRegistry::instance();
    if (!forms.isRegistered(form))
        return; // the record forms come with their own issue
    // The sequence matters: drop the loaded form, set the code and the edit flag, then create the
    // form. A form created before the two values are set could start on the previous record.
    forms.unloadForm(form);
    rt().vnRecordCode = code;
    rt().vbEditRecord = true;
    // The cast gives null when there is no main window or when it is no CommandShell. The form is
    // then taken straight from the registry and has to be shown here, after its first tab is
    // selected.
    auto *shell = dynamic_cast<core::CommandShell *>(rt().mainWindow);
    QWidget *f = shell ? shell->showForm(form) : forms.form(form);
    if (!f)
        return;
    core::callMember(f, QStringLiteral("SelectFirstTab"));
    if (!shell)
        f->show();
}

// ---- Toolbar ----

QAction *FList::action(const char *key) const {
    // Only direct children of the toolbar are searched, so a menu entry with the same name deeper
    // down is not found. The result is null for an unknown key, and callers must test it.
    return Toolbar1->findChild<QAction *>(QString::fromLatin1(key), Qt::FindDirectChildrenOnly);
}

// Fits the toolbar to the view just listed. Buttons are switched first and separators last,
// because some separators copy the visibility of a button. In the Bank view, for example,
// Reconcile, Cr Card and Cheque appear, Credit, Alloc and Trans go, and the Invoice button reads
// Trans.
void FList::afterListing(const QString &view) {
    const bool party = view == u"Customer" || view == u"Supplier";
    const bool nominal = view == u"Nominal";
    const bool bank = view == u"Bank";
    const auto show = [this](const char *key, bool on) {
        if (QAction *a = action(key))
            a->setVisible(on);
    };
    // Every listing first hides Aged and Reconcile and shows the first Reports entry; an ageing
    // view changes nothing more.
    show("Aged", false);
    show("Reconcile", false);
    if (QAction *general = findChild<QAction *>(QStringLiteral("GenAcc")))
        general->setVisible(true);
    const bool kindView = party || nominal || bank;
    if (kindView) {
        show("Aged", party);
        show("Reconcile", bank);
        for (const char *key : {"Credit", "Alloc", "Trans"})
            show(key, party);
        show("CrCard", bank);
        show("Cheque", bank);
        if (QAction *general = findChild<QAction *>(QStringLiteral("GenAcc")))
            general->setVisible(party);
        if (QAction *invoice = action("Invoice")) {
            // Only the caption changes; the key stays Invoice, and toolbarCommand decides by kind
            // what the button does.
            invoice->setText(party ? QStringLiteral("Invoice") : QStringLiteral("Trans"));
            invoice->setMenu(bank ? invoiceMenu_ : nullptr);
            // Only the Bank view's button is split; elsewhere an arrow would open nothing.
            if (auto *tb = qobject_cast<QToolButton *>(Toolbar1->widgetForAction(invoice)))
                tb->setPopupMode(bank ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
        }
    }
    // Separators: [0] Record [1] Activity [2] Aged [3] Invoice [4] Reconcile [5] Credit [6] Alloc
    // [7] Trans, then [8] Cr Card [9] Cheque [10] Properties [11] View [12] after View.
    const auto separator = [this](size_t i, bool on) {
        // The bounds test lets a wrong index pass without effect.
        if (i < separators_.size())
            separators_[i]->setVisible(on);
    };
    // A missing button counts as hidden, which hides its separator too.
    const auto visible = [this](const char *key) {
        QAction *a = action(key);
        return a && a->isVisible();
    };
    // For Customer, separators 3, 5, 6, 7 and 8 are on and 4, 9 and 10 are off; for Bank it is the
    // reverse. The others, 0 to 2, 11 and 12, are not touched here and stay as they were built.
    separator(3, visible("Aged"));
    separator(4, visible("Reconcile"));
    separator(5, visible("Credit"));
    separator(6, visible("Alloc"));
    separator(7, visible("Trans"));
    separator(8, party);
    separator(9, bank);
    separator(10, bank);
}

// Carries out a toolbar button for the kind of account in the mirrored panel. Most branches follow
// one pattern: check the user's right, prepare the target form, then show it. A key that is not
// one of the fourteen buttons is a menu entry and goes to menuCommand.
void FList::toolbarCommand(const QString &key) {
    static const QStringList buttons{
        QStringLiteral("New"),        QStringLiteral("Record"),  QStringLiteral("Activity"),
        QStringLiteral("Aged"),       QStringLiteral("Invoice"), QStringLiteral("Reconcile"),
        QStringLiteral("Credit"),     QStringLiteral("Alloc"),   QStringLiteral("Trans"),
        QStringLiteral("Reports"),    QStringLiteral("CrCard"),  QStringLiteral("Cheque"),
        QStringLiteral("Properties"), QStringLiteral("View")};
    const QString kind = mirroredPanelText();
    if (!buttons.contains(key)) {
        menuCommand(kind, key);
        return;
    }
    setMFlag(true);
    // A nominal account created from here is no control account.
    rt().registers<Registers>().vsNewCtrlAcc = QStringLiteral("F");
    const bool customer = kind == u"Customer", supplier = kind == u"Supplier";
    const bool nominal = kind == u"Nominal", bank = kind == u"Bank";
    // Picks the right to check from four ids in the order customer, supplier, nominal, bank: New
    // on a supplier asks for 03.01. A null id means there is no right to ask about.
    const auto right = [&](const char *c, const char *s, const char *n, const char *b) {
        const char *id = customer ? c : supplier ? s : nominal ? n : bank ? b : nullptr;
        return !id || core::CheckUserRights(QString::fromLatin1(id));
    };
    auto &forms = core::FormRegistry::instance();
    if (key == u"New") {
        if (!right("02.01", "03.01", "04.01", "05.01"))
            return;
        if (customer && rt().vbExtCustomer) {
            core::LaunchCustomerApp(0, QStringLiteral("1"));
            return;
        }
        // A wizard left over from an earlier account is dropped, so the new one starts from its
        // beginning.
        forms.unloadForm(QStringLiteral("FMWizard"));
        core::showRegisteredForm(QStringLiteral("FMWizard"), true);
    } else if (key == u"Record") {
        // Unlike openRow, this branch sets neither the record code nor the edit flag, so the form
        // opens on whatever the run-time state already holds.
        if (!core::mayOpenRecord(kind))
            return;
        if (customer && rt().vbExtCustomer) {
            core::LaunchCustomerApp(0, QStringLiteral("0"));
            return;
        }
        const QString form = nominal ? QStringLiteral("FNomRecord") : QStringLiteral("FRecord");
        if (!(customer || supplier || bank || nominal) || !forms.isRegistered(form))
            return;
        forms.unloadForm(form);
        QWidget *f = forms.form(form);
        core::callMember(f, QStringLiteral("SelectFirstTab"));
        core::showRegisteredForm(form);
        if (!nominal)
            core::focusControl(f, QStringLiteral("txtName"));
    } else if (key == u"Activity") {
        // The code must be positive because the activity belongs to one account; with none chosen
        // the button does nothing.
        if (right("02.02.02", "03.02.02", "04.02.02", "05.02.02") && rt().vnRecordCode > 0)
            openActivity(kind);
    } else if (key == u"Aged") {
        if (!customer || !core::CheckUserRights(QStringLiteral("02.05")) || rt().vnRecordCode <= 0)
            return;
        core::focusControl(core::showRegisteredForm(QStringLiteral("FAgedBalance")),
                           QStringLiteral("GrdAged"));
    } else if (key == u"Invoice") {
        // A bank gets no action from the button itself: its payments and receipts are the two
        // entries of the attached menu. A customer opens a sale, a supplier a purchase bill, and
        // the remaining case a journal-style transaction form.
        if (customer) {
            if (!core::CheckUserRights(QStringLiteral("08.01")))
                return;
            // The voucher type is written while the form is still hidden, so it opens already set
            // to 10. The credit note below uses the same form with type 11.
            core::writeText(forms.isRegistered(QStringLiteral("FSales"))
                                ? forms.form(QStringLiteral("FSales"))
                                : nullptr,
                            QStringLiteral("txtVrType"), QStringLiteral("10"));
            core::showRegisteredForm(QStringLiteral("FSales"));
        } else if (supplier) {
            // The supplier's bill, as the documents explorer opens it.
            if (!core::CheckUserRights(QStringLiteral("08.03")))
                return;
            QWidget *bill = core::showRegisteredForm(QStringLiteral("FPurchFolder"));
            core::writeText(bill, QStringLiteral("cmMode"), QStringLiteral("Credit"));
            core::writeText(bill, QStringLiteral("txtmVrType"), QStringLiteral("12"));
        } else if (!bank) {
            if (!core::CheckUserRights(QStringLiteral("04.05")))
                return;
            if (core::MainWindowPort *main = rt().mainWindow)
                main->setPanelText(5, QStringLiteral("Transaction"));
            forms.unloadForm(QStringLiteral("FTran"));
            core::focusControl(core::showRegisteredForm(QStringLiteral("FTran")),
                               QStringLiteral("txtRecVouNo"));
        }
    } else if (key == u"Reconcile") {
        if (core::CheckUserRights(QStringLiteral("05.06")))
            core::showRegisteredForm(QStringLiteral("FBankReconcile"));
    } else if (key == u"Credit") {
        if (customer && core::CheckUserRights(QStringLiteral("08.06.01"))) {
            core::writeText(core::showRegisteredForm(QStringLiteral("FSales")),
                            QStringLiteral("txtVrType"), QStringLiteral("11"));
        } else if (supplier && core::CheckUserRights(QStringLiteral("08.06.03"))) {
            // The credit note opens FPurch with type 13, while the supplier's bill above opens
            // FPurchFolder with type 12.
            core::writeText(core::showRegisteredForm(QStringLiteral("FPurch")),
                            QStringLiteral("txtmVrType"), QStringLiteral("13"));
        }
    } else if (key == u"Alloc") {
        if (customer || supplier) {
            if (!core::CheckUserRights(customer ? QStringLiteral("02.06")
                                                : QStringLiteral("03.05")))
                return;
            // The allocation form learns from Label2 whose entries it handles, so the kind is
            // written before the form is shown.
            if (forms.isRegistered(QStringLiteral("FAllocation")))
                core::writeText(forms.form(QStringLiteral("FAllocation")), QStringLiteral("Label2"),
                                kind);
        }
        core::showRegisteredForm(QStringLiteral("FAllocation"));
    } else if (key == u"Trans") {
        // The receipts and payments window's own command sets it up, its right included.
        if (customer || supplier)
            core::runCommand(customer ? QStringLiteral("accounts.cashbank.customerAgeing")
                                      : QStringLiteral("accounts.cashbank.supplierAgeing"));
    }
}

// Carries out the entries of the drop-down menus. Entries that belong to another module are run as
// named commands or shown as registered forms; the delivery address is written into the window's
// own labels.
void FList::menuCommand(const QString &kind, const QString &key) {
    // Labels 3 to 5 are emptied for every entry, so address lines from an earlier choice do not
    // linger beside another command.
    for (int i = 3; i < 6; ++i)
        lblV[i]->clear();
    const auto showIf = [](const char *right, const char *form, bool modal = false) {
        if (core::CheckUserRights(QString::fromLatin1(right)))
            return core::showRegisteredForm(QString::fromLatin1(form), modal);
        // The cast gives both returns the same type; a bare nullptr would stop the compiler from
        // deducing the lambda's result.
        return static_cast<QWidget *>(nullptr);
    };
    if (key == u"DelAddr") {
        const int row = selectedRow();
        // A delivery address needs a party view, a selected row and a name in column 1; otherwise
        // the entry does nothing.
        if ((kind != u"Customer" && kind != u"Supplier") || row < 0 ||
            controller().model().cell(row, 1).isEmpty())
            return;
        // The table name is put into the text because SQL cannot bind a name; it is one of two
        // literals, and only the code is passed as a parameter.
        const QString table = kind == u"Customer" && rt().vbExtCustomer ? QStringLiteral("CQEL0002")
                                                                        : QStringLiteral("QEL0002");
        try {
            const auto party =
                rt().voConData.row(QStringLiteral("SELECT * FROM %1 WHERE PRTYCODE = ?").arg(table),
                                   {qint64(controller().keyOf(row).toDouble())});
            if (!party)
                return;
            QAction *entry = findChild<QAction *>(QStringLiteral("DelAddr"));
            // The heading joins columns 0 and 1, as in "C01 [North ]", and the entry's caption
            // goes below it. The four address lines then fill labels 2 to 5.
            lblV[0]->setText(controller().model().cell(row, 0) + QStringLiteral(" [") +
                             controller().model().cell(row, 1) + QStringLiteral(" ]"));
            lblV[1]->setText(entry ? entry->text() : QStringLiteral("Delivery Address"));
            const char *lines[] = {"PRTYADD1", "PRTYADD2", "PRTYADD3", "PRTYADD4"};
            for (int i = 0; i < 4; ++i)
                lblV[2 + i]->setText(party->text(QString::fromLatin1(lines[i])) +
                                     QStringLiteral("  "));
        } catch (const platform::UserError &e) {
            // The delivery address is a convenience; its faults are ignored.
            platform::logIgnored(platform::logForms(), QStringLiteral("delivery address"),
                                 e.message());
        }
    } else if (key == u"GenAcc" || key == u"FinAcc") {
        core::showRegisteredForm(QStringLiteral("FFinalAcc"));
    } else if (key == u"Bank Payment" || key == u"Bank Receipt") {
        core::runCommand(key == u"Bank Payment" ? QStringLiteral("accounts.cashbank.bankPayment")
                                                : QStringLiteral("accounts.cashbank.bankReceipt"));
    } else if (key == u"CreditMaster") {
        showIf("05.07.01", "FCreditCard");
    } else if (key == u"CreditCard") {
        // The third argument opens this form as modal, unlike its two neighbours.
        showIf("05.07.02", "FCard", true);
    } else if (key == u"CardRecon") {
        showIf("05.07.03", "FCreditRecon");
    } else if (key == u"PAYINSLIP") {
        showIf("05.08.01", "FChequePayinslip");
    } else if (key == u"REPORT") {
        if (core::CheckUserRights(QStringLiteral("05.08.02")))
            showChequeRegister();
    }
}

// Opens the selected account and turns to its activity tab. openRow does the real work and makes
// its own checks, so it may open nothing, which is why the form is looked up again afterwards.
void FList::openActivity(const QString &kind) {
    const int row = selectedRow();
    if (kind == u"Customer" && rt().vbExtCustomer) {
        core::LaunchCustomerApp(0, QStringLiteral("0"));
        return;
    }
    if (kind != u"Customer" && kind != u"Supplier" && kind != u"Bank" && kind != u"Nominal")
        return;
    openRow(row);
    const bool nominal = kind == u"Nominal";
    // The tab index depends on the form: 1 in FNomRecord, 2 in FRecord. Adding a tab before it in
    // either form means changing the number here.
    if (QWidget *f = core::FormRegistry::instance().loadedForm(
            nominal ? QStringLiteral("FNomRecord") : QStringLiteral("FRecord")))
        core::selectTab(f, QStringLiteral("SSTab1"), nominal ? 1 : 2);
}

void FList::CsutActivity_flist() {
    // The same condition on the record code as the Activity button has, for callers that come in
    // from outside the toolbar.
    if (rt().vnRecordCode > 0)
        openActivity(mirroredPanelText());
}

// ---- Delete ----

void FList::deleteRow() {
    // Deletes the selected account after a right check and a question. Every refusal and error
    // returns before the list is read again, so the grid is refreshed only after a real deletion.
    const QString kind = mirroredPanelText();
    const char *right = kind == u"Customer"   ? "02.03"
                        : kind == u"Supplier" ? "03.03"
                        : kind == u"Nominal"  ? "04.03"
                        : kind == u"Bank"     ? "05.03"
                                              : nullptr;
    if (right && !core::CheckUserRights(QString::fromLatin1(right)))
        return;
    const int row = selectedRow();
    const core::TextTableModel &m = controller().model();
    if (m.rowCount() == 0 || row < 0)
        return;
    const qint64 key = qint64(controller().keyOf(row).toDouble());
    // Two values must be set: the key of the row, which is what gets deleted, and the current
    // record code, which only shows that a record has been chosen.
    if (key == 0 || rt().vnRecordCode == 0)
        return;
    if (!platform::Messages::yes(QStringLiteral("Do you Want to Delete ?"),
                                 QStringLiteral("Morvane"), this))
        return;
    try {
        // A refusal comes back as text and is shown as information, while a database failure
        // arrives as an exception and gets the critical icon.
        if (const auto refusal = deleteAccount(rt().voConData, core::YearContext::fromRunTime(),
                                               kind, key, rt().vbExtCustomer)) {
            platform::Messages::inform(*refusal, QStringLiteral("Morvane"), this);
            return;
        }
    } catch (const platform::UserError &e) {
        platform::Messages::show(e.message(), core::programTitle(), platform::Buttons::Ok,
                                 platform::Icon::Critical, this);
        return;
    }
    ShowListView();
}

// ---- The cheque register panel ----

void FList::buildChequePanel() {
    // Builds the panel once, as a hidden child of the window. Qt deletes it and its widgets along
    // with the window, so the member pointers need no cleanup.
    FrChqReStmt = new QFrame(this);
    FrChqReStmt->setObjectName(QStringLiteral("FrChqReStmt"));
    FrChqReStmt->setFrameShape(QFrame::Panel);
    FrChqReStmt->setAutoFillBackground(true);
    auto *g = new QGridLayout(FrChqReStmt);
    // The box is passed as a reference to the member pointer, so one call both creates the widget
    // and stores it. The object name must match the member: the calendar, the bank lookup and the
    // error focus all find boxes by that name.
    const auto box = [this](QLineEdit *&edit, const char *name) {
        edit = new QLineEdit(FrChqReStmt);
        edit->setObjectName(QString::fromLatin1(name));
    };
    const auto push = [this](QPushButton *&b, const char *name, const char *text) {
        b = new QPushButton(QString::fromLatin1(text), FrChqReStmt);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
    };
    const auto label = [this](const char *text) {
        return new QLabel(QString::fromLatin1(text), FrChqReStmt);
    };
    lblChqReStmt = new QLabel(QStringLiteral("Cheque Reconciliation"), FrChqReStmt);
    lblChqReStmt->setObjectName(QStringLiteral("lblChqReStmt"));
    box(txtChqReStmtDateFrom, "txtChqReStmtDateFrom");
    box(TxtChqReStmtDateTo, "TxtChqReStmtDateTo");
    box(TxtChqReDocNo, "TxtChqReDocNo");
    box(TxtChqRePayinslip, "TxtChqRePayinslip");
    box(txtChqReStmtBankName, "txtChqReStmtBankName");
    box(txtChqReStmtBankCode, "txtChqReStmtBankCode");
    box(txtChqReStmtDateBanked, "txtChqReStmtDateBanked");
    // The bank code is filled by the lookup and never seen; the name beside it is what the user
    // reads.
    txtChqReStmtBankCode->hide();
    ComChqReStmtStatus = new QComboBox(FrChqReStmt);
    ComChqReStmtStatus->setObjectName(QStringLiteral("ComChqReStmtStatus"));
    ComChqReStmtStatus->addItems(chequeRegisterStatusItems());
    ComChqReStmtStatus->setCurrentIndex(0);
    push(BtnChqReStmtDatefrom, "BtnChqReStmtDatefrom", "...");
    push(BtnChqReStmtDateto, "BtnChqReStmtDateto", "...");
    push(BtnChqReStmtBankName, "BtnChqReStmtBankName", "...");
    push(BtnChqReStmtDateBanked, "BtnChqReStmtDateBanked", "...");
    push(cmdChqReOK, "cmdChqReOK", "OK");
    push(cmdChqReCancel, "cmdChqReCancel", "Cancel");
    g->addWidget(lblChqReStmt, 0, 0, 1, 5);
    g->addWidget(label("From"), 1, 0);
    g->addWidget(txtChqReStmtDateFrom, 1, 1);
    g->addWidget(BtnChqReStmtDatefrom, 1, 2);
    g->addWidget(label("To"), 1, 3);
    g->addWidget(TxtChqReStmtDateTo, 1, 4);
    g->addWidget(BtnChqReStmtDateto, 1, 5);
    g->addWidget(label("Doc No"), 2, 0);
    g->addWidget(TxtChqReDocNo, 2, 1);
    g->addWidget(label("Pay-in-Slip No"), 2, 3);
    g->addWidget(TxtChqRePayinslip, 2, 4);
    g->addWidget(label("Bank Name"), 3, 0);
    g->addWidget(txtChqReStmtBankName, 3, 1, 1, 4);
    g->addWidget(BtnChqReStmtBankName, 3, 5);
    g->addWidget(label("Date Banked"), 4, 0);
    g->addWidget(txtChqReStmtDateBanked, 4, 1);
    g->addWidget(BtnChqReStmtDateBanked, 4, 2);
    g->addWidget(label("Status"), 4, 3);
    g->addWidget(ComChqReStmtStatus, 4, 4);
    g->addWidget(cmdChqReOK, 5, 3);
    g->addWidget(cmdChqReCancel, 5, 4);
    // A bank name typed by hand is no choice: only the lookup writes the code.
    connect(txtChqReStmtBankName, &QLineEdit::textEdited, txtChqReStmtBankCode, &QLineEdit::clear);
    connect(cmdChqReOK, &QPushButton::clicked, this, &FList::cmdChqReOK_Click);
    // Cancel only hides the panel, so the filters are still there when it is opened again.
    connect(cmdChqReCancel, &QPushButton::clicked, FrChqReStmt, &QWidget::hide);
    connect(BtnChqReStmtBankName, &QPushButton::clicked, this, &FList::BtnChqReStmtBankName_Click);
    connect(BtnChqReStmtDatefrom, &QPushButton::clicked, this,
            [this] { calendarFor(BtnChqReStmtDatefrom, txtChqReStmtDateFrom); });
    connect(BtnChqReStmtDateto, &QPushButton::clicked, this,
            [this] { calendarFor(BtnChqReStmtDateto, TxtChqReStmtDateTo); });
    connect(BtnChqReStmtDateBanked, &QPushButton::clicked, this,
            [this] { calendarFor(BtnChqReStmtDateBanked, txtChqReStmtDateBanked); });
    FrChqReStmt->hide();
    // The filter goes on after the last widget is made, since it reaches only children that exist
    // at this point.
    for (QWidget *w : FrChqReStmt->findChildren<QWidget *>())
        w->installEventFilter(this);
}

void FList::showChequeRegister() {
    // The panel gets its final size first, because the centring below depends on it.
    FrChqReStmt->adjustSize();
    // A window 1000 wide and a panel 400 wide give x = 300; in a window 300 wide the result would
    // be -50, and qMax holds it at 0. The panel's lower edge sits at the middle of the list: 100 +
    // 600 / 2 - 250 gives y = 150.
    FrChqReStmt->move(qMax(0, (width() - FrChqReStmt->width()) / 2),
                      qMax(0, ListV->y() + ListV->height() / 2 - FrChqReStmt->height()));
    FrChqReStmt->show();
    FrChqReStmt->raise();
    txtChqReStmtDateFrom->setFocus();
}

void FList::calendarFor(QPushButton *button, QLineEdit *box) {
    // Twips, as the calendar is placed: 15 to a pixel.
    const qint64 top = qint64(FrChqReStmt->y() + button->y()) * 15 + 2100;
    const qint64 left = qint64(FrChqReStmt->x() + box->x()) * 15 + 150;
    // The calendar receives the name of the box, not a pointer, so the box needs its object name
    // for the date to come back.
    core::forms::ClassFormSeting::shared().SetMonthView(top, left, this, box->objectName());
}

void FList::BtnChqReStmtBankName_Click() {
    // The inner join leaves only accounts that also have a row in QEL0020. The return key names
    // the hidden code box, and the position is reckoned in twips from the window's own place.
    lookup::showInvList(
        this,
        lookup::LookupQuery(QStringLiteral(
            "SELECT QEL0011.NANAME,QEL0011.NACCUSRCODE,QEL0011.ACGRPCODE,"
            "QEL0020.BNKRECONSILACCODE,QEL0011.NACCODE FROM QEL0011 INNER JOIN QEL0020 ON "
            "QEL0011.NACCODE = QEL0020.NACCODE")),
        QStringLiteral("<Bank Name") + QString(70, u' ') +
            QStringLiteral("   |<Bank Code                   |"),
        QStringLiteral("txtChqReStmtBankCode"), qint64(y() + BtnChqReStmtBankName->y()) * 15 + 3500,
        qint64(x() + txtChqReStmtBankName->x()) * 15 - 1180);
}

// Copies the panel into plain text values and lets chequeRegisterRun judge them. Only a Print
// outcome goes on to the report; the panel stays open in either case.
void FList::cmdChqReOK_Click() {
    ChequeRegisterPanel panel;
    panel.dateFrom = txtChqReStmtDateFrom->text();
    panel.dateTo = TxtChqReStmtDateTo->text();
    panel.docNo = TxtChqReDocNo->text();
    panel.payinslip = TxtChqRePayinslip->text();
    panel.bankName = txtChqReStmtBankName->text();
    panel.bankCode = txtChqReStmtBankCode->text();
    panel.dateBanked = txtChqReStmtDateBanked->text();
    panel.status = ComChqReStmtStatus->currentText();
    const ChequeRegisterRun run = chequeRegisterRun(panel);
    if (run.outcome != ChequeRegisterRun::Outcome::Print) {
        platform::Messages::inform(run.message, run.title, this);
        // The run names the box at fault by its object name, and nothing is focused if no such box
        // exists.
        if (QWidget *box = FrChqReStmt->findChild<QWidget *>(run.focus))
            box->setFocus();
        return;
    }
    core::MainWindowPort *main = rt().mainWindow;
    if (main)
        main->setWaitCursor(true);
    reports::engine::ReportControl &crpt = reports::engine::reportControl();
    // The report control is shared, so settings from an earlier report are wiped before these are
    // made.
    crpt.reset();
    for (int i = 0; i < run.parameterFields.size(); ++i)
        crpt.setParameterField(i, run.parameterFields[i]);
    crpt.setSelectionFormula(run.formula);
    for (int i = 0; i < 4; ++i)
        crpt.setDisplaySwitch(i, true);
    if (main && main->widget())
        crpt.setWindowParent(main->widget());
    crpt.setWindowState(2);
    crpt.setReportFileName(ChequeRegisterReportFile);
    // The report runs on the open company connection; no login travels with it.
    crpt.setConnect(QStringLiteral("DSN=Morvane"));
    // The action starts the report and so follows all the settings; anything set after it would
    // come too late for this run.
    crpt.setAction(1);
    if (main)
        main->setWaitCursor(false);
}

bool FList::eventFilter(QObject *watched, QEvent *event) {
    // Enter in a panel box moves on in the panel's order; on the status box it prints.
    if (event->type() == QEvent::KeyPress && watched->parent() == FrChqReStmt) {
        const auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            QWidget *order[] = {
                txtChqReStmtDateFrom, TxtChqReStmtDateTo,     TxtChqReDocNo,      TxtChqRePayinslip,
                txtChqReStmtBankName, txtChqReStmtDateBanked, ComChqReStmtStatus, cmdChqReOK};
            // The loop stops one short of the end because each match focuses the next entry. Enter
            // on the status box therefore moves to cmdChqReOK, and a second Enter there starts the
            // report.
            for (int i = 0; i + 1 < int(std::size(order)); ++i)
                if (order[i] == watched) {
                    order[i + 1]->setFocus();
                    return true;
                }
            if (watched == cmdChqReOK) {
                cmdChqReOK_Click();
                return true;
            }
        }
    }
    // Keys on the small lookup buttons, and all other events, go on to the base class.
    return ExploringForm::eventFilter(watched, event);
}

} // namespace tarvik::accounts::masters::forms
