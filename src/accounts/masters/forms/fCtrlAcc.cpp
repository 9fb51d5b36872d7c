/*
 * Shows the control accounts in a grid and starts the account wizard for a new one. Activating the
 * window reads the accounts again and refills the grid; clicking a row copies its hidden keys into
 * two hidden line edits. The New button and the wizard communicate through the shared register
 * vsNewCtrlAcc, which is set to "T" before the wizard opens and back to "F" when this dialog ends.
 */
#include "accounts/masters/forms/fCtrlAcc.h"

#include "accounts/masters/ControlAccount.h"
#include "accounts/masters/Registers.h"
#include "core/session/RunTimeState.h"
#include "core/ui/Commands.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/Guarded.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvik::accounts::masters::forms {

using core::rt;

fCtrlAcc::fCtrlAcc(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fCtrlAcc"));
    setWindowTitle(QStringLiteral("Control Accounts"));
    // Both pointers are tested because the dialog can be built while no main window exists; it
    // then keeps the default icon.
    if (rt().mainWindow && rt().mainWindow->widget())
        setWindowIcon(rt().mainWindow->widget()->windowIcon());
    auto *layout = new QVBoxLayout(this);
    grdCtrl = core::namedChild<QTableWidget>(this, QStringLiteral("grdCtrl"), 0, 5);
    grdCtrl->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdCtrl->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdCtrl->verticalHeader()->hide();
    // Only the two titled columns show; the keys and the group ride along hidden.
    for (int c = 2; c < 5; ++c)
        grdCtrl->setColumnHidden(c, true);
    layout->addWidget(grdCtrl);
    txtCtrlId = core::namedChild<QLineEdit>(this, QStringLiteral("txtCtrlId"));
    GrpId = core::namedChild<QLineEdit>(this, QStringLiteral("GrpId"));
    txtCtrlId->hide();
    GrpId->hide();
    auto *buttons = new QHBoxLayout;
    BtnFinish =
        core::namedChild<QPushButton>(this, QStringLiteral("BtnFinish"), QStringLiteral("&New"));
    BtnCancel =
        core::namedChild<QPushButton>(this, QStringLiteral("BtnCancel"), QStringLiteral("&Cancel"));
    // QDialog makes its push buttons auto-default; turning that off keeps Enter from starting the
    // wizard through New.
    BtnFinish->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(BtnFinish);
    buttons->addWidget(BtnCancel);
    layout->addLayout(buttons);
    connect(BtnFinish, &QPushButton::clicked, this, &fCtrlAcc::BtnFinish_Click);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(grdCtrl, &QTableWidget::cellClicked, this,
            [this](int row, int) { grdCtrl_Click(row); });
    resize(core::twipsToPixels(6500), core::twipsToPixels(4500));
}

bool fCtrlAcc::event(QEvent *e) {
    // The first showing also activates the window, which is why the constructor does not fill the
    // grid itself.
    if (e->type() == QEvent::WindowActivate)
        FillControlAccounts();
    return QDialog::event(e);
}

void fCtrlAcc::FillControlAccounts() {
    // Rows are read into a local vector first, so a failed read leaves the grid as it was.
    std::vector<ControlAccountRow> rows;
    if (!core::runGuarded(
            this, [&] { rows = readControlAccounts(rt().voConData); }, {},
            platform::Icon::Critical))
        return;
    // With none the grid keeps what it showed.
    if (rows.empty())
        return;
    grdCtrl->clearContents();
    // The titles are set here and not in the constructor, so they first appear with a read that
    // returned rows.
    grdCtrl->setHorizontalHeaderLabels({QStringLiteral("Control Accounts"),
                                        QStringLiteral("N.Code"), QString(), QString(), QString()});
    grdCtrl->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const ControlAccountRow &a = rows[size_t(r)];
        // The order is fixed by grdCtrl_Click, which takes the account code from column 2 and the
        // group from column 3.
        const QString cells[] = {a.name, a.userCode, QString::number(a.code),
                                 QString::number(a.group), a.groupName};
        for (int c = 0; c < 5; ++c)
            grdCtrl->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
}

void fCtrlAcc::grdCtrl_Click(int row) {
    const auto cell = [this, row](int c) {
        // A cell without an item gives a null pointer, which becomes empty text.
        const QTableWidgetItem *i = grdCtrl->item(row, c);
        return i ? i->text() : QString();
    };
    txtCtrlId->setText(cell(2));
    GrpId->setText(cell(3));
}

void fCtrlAcc::BtnFinish_Click() {
    if (core::MainWindowPort *main = rt().mainWindow)
        main->setPanelText(4, QStringLiteral("Nominal"));
    // The register has to be set before the wizard is shown, so that the wizard can find it on
    // opening.
    rt().registers<Registers>().vsNewCtrlAcc = QStringLiteral("T");
    core::showRegisteredForm(QStringLiteral("FMWizard"), true);
    FillControlAccounts();
}

// QDialog brings accept, reject and the window's close button through here, so one reset covers
// them. Until then the register stays "T" after New was pressed.
void fCtrlAcc::done(int result) {
    rt().registers<Registers>().vsNewCtrlAcc = QStringLiteral("F");
    QDialog::done(result);
}

} // namespace tarvik::accounts::masters::forms
