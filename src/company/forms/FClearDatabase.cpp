/*
 * Offers the year's transaction and master tables as two tick lists and empties the ticked ones,
 * or resets balances and number series. The names shown are already the full per-year names:
 * fillLists() builds them, ticked() reads them back from the rows and clearTables() receives them
 * unchanged. The deleting and resetting is done by company functions on the open data connection;
 * the dialog adds the confirmation, the progress text in the main window and the closing messages.
 */
#include "company/forms/FClearDatabase.h"

#include "company/ClearData.h"
#include "core/session/CompanyContext.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/session/YearContext.h"
#include "core/ui/Guarded.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace tarvik::company::forms {

using core::rt;
using platform::Messages;

namespace {

constexpr int kClearingPanel = 2;
// 5000 twips at 15 twips a pixel.
constexpr int kColumnWidth = 333;

QTreeWidget *tableList(const char *name) {
    auto *list = new QTreeWidget;
    list->setObjectName(QString::fromLatin1(name));
    list->setRootIsDecorated(false);
    list->setColumnCount(1);
    list->setHeaderLabels({QStringLiteral("TABLE NAME ")});
    list->header()->resizeSection(0, kColumnWidth);
    return list;
}

// Replaces the rows, so earlier ticks are lost. Qt draws a tick box only once an item has a check
// state, hence the explicit Unchecked beside the flag.
void fill(QTreeWidget *list, const QStringList &names) {
    list->clear();
    for (const QString &name : names) {
        auto *item = new QTreeWidgetItem(list, {name});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
}

void tickAll(QTreeWidget *list, bool ticked) {
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        list->topLevelItem(i)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
}

// Goes by the rows alone and not by the Select All boxes. The row text is the table name itself,
// so any decoration added to it for display would end up in the clearing.
QStringList ticked(const QTreeWidget *list) {
    QStringList names;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->checkState(0) == Qt::Checked)
            names << list->topLevelItem(i)->text(0);
    return names;
}

void clearingPanel(const QString &text) {
    if (rt().mainWindow)
        rt().mainWindow->setPanelText(kClearingPanel, text);
}

} // namespace

FClearDatabase::FClearDatabase(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FClearDatabase"));
    setWindowTitle(QStringLiteral("Clear Database"));
    setModal(true);
    if (rt().mainWindow && rt().mainWindow->widget())
        setWindowIcon(rt().mainWindow->widget()->windowIcon());
    lstTran = tableList("lstTran");
    lstMaster = tableList("lstMaster");
    chk1 = new QCheckBox(QStringLiteral("Select All"));
    chk1->setObjectName(QStringLiteral("chk1"));
    Chk2 = new QCheckBox(QStringLiteral("Select All"));
    Chk2->setObjectName(QStringLiteral("Chk2"));
    cmdClear = new QPushButton(QStringLiteral("Clear"));
    cmdClear->setObjectName(QStringLiteral("cmdClear"));
    cmdUpdate = new QPushButton(QStringLiteral(" Update"));
    cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    // Buttons in a QDialog are auto-default, and Enter on a focused one would press it. With that
    // off, Enter passes on to keyPressEvent() and closes the dialog.
    for (QPushButton *b : {cmdClear, cmdUpdate})
        b->setAutoDefault(false);

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Transaction Tables")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Master Tables")), 0, 1);
    grid->addWidget(lstTran, 1, 0);
    grid->addWidget(lstMaster, 1, 1);
    grid->addWidget(chk1, 2, 0);
    grid->addWidget(Chk2, 2, 1);
    grid->addWidget(cmdClear, 3, 0);
    grid->addWidget(cmdUpdate, 3, 1);

    // The link runs one way: Select All sets the rows, but unticking a single row afterwards
    // leaves Select All ticked.
    connect(chk1, &QCheckBox::toggled, this, [this](bool on) { tickAll(lstTran, on); });
    connect(Chk2, &QCheckBox::toggled, this, [this](bool on) { tickAll(lstMaster, on); });
    connect(cmdClear, &QPushButton::clicked, this, &FClearDatabase::cmdClear_Click);
    connect(cmdUpdate, &QPushButton::clicked, this, &FClearDatabase::cmdUpdate_Click);
    fillLists();
}

void FClearDatabase::fillLists() {
    // Without an open year the per-year names cannot be given: the lists stay empty and say so.
    core::runGuarded(this, [this] {
        const QString year = rt().vsYEARID;
        fill(lstTran, withYearSuffix(clearableTransactionTables(), year));
        fill(lstMaster, withYearSuffix(clearableMasterTables(), year));
    });
}

// Enter closes the dialog just as Escape does, so a stray Enter cannot start a clearing. The
// buttons answer to the mouse and the space bar.
void FClearDatabase::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FClearDatabase::cmdClear_Click() {
    const QString title = core::programTitle();
    const QString question =
        QStringLiteral("Do you want to Clear the Datebase ?") + QStringLiteral("\r\r") +
        QStringLiteral(" Warning :Before Clearing the Database take Two "
                       "BackUp Copies  ") +
        QStringLiteral("\r") + QStringLiteral("                    of Your Database  ");
    if (!Messages::yes(question, title, this))
        return;
    // Transaction tables are handed over before master tables, each group in list order. With
    // nothing ticked the list is empty.
    const QStringList tables = ticked(lstTran) + ticked(lstMaster);
    QStringList skipped;
    bool cleared = false;
    {
        // The block ends the wait pointer before the message boxes below open.
        core::WaitPointer wait;
        cleared = core::runGuarded(this, [&] {
            skipped =
                clearTables(core::RightHolder::fromRunTime(), rt().voConData, rt().vsYEARID, tables,
                            [](const QString &t) {
                                clearingPanel(QStringLiteral("Clearing  ") + t);
                                // The clearing blocks the event loop, so the panel text would not
                                // repaint without this. User input is held back, as a second click
                                // on Clear would otherwise start another run inside this one.
                                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                            });
        });
        // Blanks the panel after a failure as well as after a success.
        clearingPanel(QString());
    }
    if (!cleared)
        return;
    // Skipped tables do not count as a failure: they are named first and the success message still
    // follows.
    if (!skipped.isEmpty())
        Messages::inform(QStringLiteral("These tables do not exist in this company and were "
                                        "skipped: %1")
                             .arg(skipped.join(QStringLiteral(", "))),
                         title, this);
    Messages::inform(QStringLiteral("Data's Cleared Successfully"), title, this);
}

// The ticks play no part here; the run-time year decides what is reset. An error ends in
// runGuarded, and the dialog stays open either way.
void FClearDatabase::cmdUpdate_Click() {
    core::runGuarded(this, [&] {
        resetBalancesAndNumbers(core::RightHolder::fromRunTime(), rt().voConData,
                                core::YearContext::fromRunTime());
    });
}

} // namespace tarvik::company::forms
