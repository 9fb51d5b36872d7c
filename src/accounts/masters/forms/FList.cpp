#include "accounts/masters/forms/FList.h"

#include "accounts/masters/AccountLists.h"
#include "core/forms/ClassFormSeting.h"
#include "core/session/CompanionPrograms.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/Commands.h"
#include "core/ui/FormRegistry.h"
#include "platform/Log.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tarvik::accounts::masters::forms {

using core::rt;

namespace {

core::ExplorerView accountView(const QString &name, int image,
                               std::vector<core::ExplorerColumn> columns,
                               const QString &criteriaList) {
    core::ExplorerView v;
    v.name = name;
    v.image = image;
    v.columns = std::move(columns);
    v.criteriaList = criteriaList;
    v.fill = [name](const core::ExplorerFill &in, core::ExplorerRows &out) {
        AccountListRequest r;
        r.view = name;
        r.yearEnd = in.yearEnd;
        r.yearId = in.yearId;
        r.extCustomer = in.extCustomer;
        r.filterCondition = in.filter.condition;
        r.filterValues = in.filter.values;
        r.onlyKey = in.onlyKey;
        readAccountList(in.db, r, out.cells, out.colours);
    };
    return v;
}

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

core::ExplorerProfile FList::profile() {
    core::ExplorerProfile p;
    p.formName = QStringLiteral("FList");
    p.mirroredPanel = 4;
    p.keyColumn = 5;
    auto party = [](const QString &kind) {
        return ledgerColumns(kind + QStringLiteral(" Code"), kind + QStringLiteral("  Name"),
                             QStringLiteral("Address"), true);
    };
    auto nominal =
        ledgerColumns(QStringLiteral("Nominal Account Code"), QStringLiteral("Account Name"),
                      QStringLiteral("Account Group"), true);
    nominal[3].caption = QStringLiteral("Cost Center");
    nominal[4].caption = QStringLiteral("Department");
    auto bank =
        ledgerColumns(QStringLiteral("Bank Account Code"), QStringLiteral("Bank Account Name"),
                      QStringLiteral("Bank Group"), false);
    bank[3].caption = QStringLiteral("Cost Center");
    bank[4].caption = QStringLiteral("Department");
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
    p.toolbar = {
        {QStringLiteral("View"),
         QStringLiteral("View"),
         {QStringLiteral("AsWeb"), QString(), QStringLiteral("LargeIcon"),
          QStringLiteral("smallIcon"), QStringLiteral("List"), QStringLiteral("Detail")},
         {QStringLiteral("As web page"), QString(), QStringLiteral("Large Icon"),
          QStringLiteral("Small Icon"), QStringLiteral("List "), QStringLiteral("Details")}}};
    p.popupMenu = [](const QString &panel) {
        if (panel == QLatin1String("Customer"))
            return QStringLiteral("cust");
        if (panel == QLatin1String("Supplier"))
            return QStringLiteral("supp");
        if (panel == QLatin1String("Nominal"))
            return QStringLiteral("Nominal");
        if (panel == QLatin1String("Bank"))
            return QStringLiteral("bank");
        return QString();
    };
    return p;
}

FList::FList(QWidget *parent) : ExploringForm(QStringLiteral("FList"), profile(), parent) {
    // The four account kinds, the caption and the current kind selected.
    core::forms::ClassFormSeting::shared().SetFormDetails(this, 4);
    fmeChqReStmt = new QFrame(this);
    fmeChqReStmt->setObjectName(QStringLiteral("fmeChqReStmt"));
    auto *cheque = new QVBoxLayout(fmeChqReStmt);
    for (auto [box, name] : {std::pair{&txtChqReStmtDateFrom, "txtChqReStmtDateFrom"},
                             std::pair{&TxtChqReStmtDateTo, "TxtChqReStmtDateTo"},
                             std::pair{&txtChqReStmtDateBanked, "txtChqReStmtDateBanked"}}) {
        *box = new QLineEdit(fmeChqReStmt);
        (*box)->setObjectName(QString::fromLatin1(name));
        cheque->addWidget(*box);
    }
    fmeChqReStmt->hide();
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
    if (s.vsListHead != mirroredPanelText())
        return;
    const quint32 colour = s.vlHighlightColour ? s.vlHighlightColour : 0xFF9697;
    try {
        controller().appendRecord(view, qint64(code),
                                  {s.voConData, s.vdEDATE, s.vsYEARID, s.vbExtCustomer, {}, {}},
                                  colour);
    } catch (const platform::UserError &e) {
        platform::logIgnored(platform::logForms(), QStringLiteral("appending a saved account"),
                             e.message());
    }
}

void FList::escape() {
    if (fmeChqReStmt->isVisible()) {
        fmeChqReStmt->hide();
        return;
    }
    ExploringForm::escape();
}

void FList::openRow(int row) {
    const core::TextTableModel &m = controller().model();
    if (row < 0 || row >= m.rowCount() || m.cell(row, 0).isEmpty())
        return;
    const QString kind = mirroredPanelText();
    const qint64 code = qint64(controller().keyOf(row).toDouble());
    QString form;
    if (kind == QLatin1String("Customer") || kind == QLatin1String("Supplier") ||
        kind == QLatin1String("Bank")) {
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
    forms.unloadForm(form);
    rt().vnRecordCode = code;
    rt().vbEditRecord = true;
    auto *shell = dynamic_cast<core::CommandShell *>(rt().mainWindow);
    QWidget *f = shell ? shell->showForm(form) : forms.form(form);
    if (!f)
        return;
    core::callMember(f, QStringLiteral("SelectFirstTab"));
    if (!shell)
        f->show();
}

} // namespace tarvik::accounts::masters::forms
