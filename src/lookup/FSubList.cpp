/*
 * Runs the seven-column pick list of the account side, from filling it to writing the choice back.
 * Fill_SubList first tries to read one ordered statement by its keys and otherwise reads one or
 * two statements by position; both ways load a first block and leave the rest to the model. Clicks
 * and Enter copy the line's last column into txtGrpId, and BtnFinish_Click needs that text as well
 * as the return key before it runs subListReturnTable. A failed return leaves the list open.
 */
#include "lookup/FSubList.h"

#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "lookup/KeyedList.h"
#include "lookup/LookupReturns.h"
#include "lookup/SubListFill.h"
#include "platform/Messages.h"

#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QTableView>
#include <memory>

namespace tarvik::lookup {

using core::rt;

FSubList::FSubList(QWidget *parent) : PickListDialog(QStringLiteral("FSubList"), parent) {
    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral("Cancel"));
    Command1->hide();
    // The button has no place in a layout and starts hidden; its filter and its click go to this
    // dialog, and a click unloads it as a cancel.
    Command1->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, &PickListDialog::unload);
}

// Matched by exact object name. Fill_SubList passes the answer on to the row layout, for keyed
// reading and for reading by place alike.
bool FSubList::keepsCode(const QString &form) {
    return form == QLatin1String("FAccGroup") || form == QLatin1String("FRecord") ||
           form == QLatin1String("FNomRecord") || form == QLatin1String("FMWizard");
}

void FSubList::Fill_SubList(const LookupQuery &mSqlQry, const LookupQuery &mSqlQryMulty,
                            const QString &mFormatString, qint64 mFHeight, qint64 mFWidth,
                            qint64 mFTop, qint64 mFLeft, const QString &mReturnFrm,
                            const QString &mreturnTextType) {
    // Cleared before the fill, since choose() takes any text in txtGrpId as a line already picked
    // and would return the last caller's choice.
    txtGrpId->clear();
    TxtGrid1->clear();
    lblChr->clear();
    GridSubList->setProperty("Tag", QStringLiteral("False"));
    // The count includes the kind column, index 6, which takeKind reads.
    prepareFill(7, mFormatString, mFHeight, mFWidth, mFTop, mFLeft);
    txtReturnFrm->setText(mReturnFrm);
    txtReturnText->setText(mreturnTextType);
    const auto told = [this](const QString &message) {
        platform::Messages::show(message, core::programTitle(), platform::Buttons::Ok,
                                 platform::Icon::Critical, this);
    };
    // One statement ordered by its fields is read by the keys of that order, a block from any
    // line.
    const platform::Db db = rt().voConData;
    // Copied into locals because the layout function below is kept by the KeyedList and runs again
    // for later blocks.
    const platform::Backend backend = db.backend();
    const bool keepCode = keepsCode(mReturnFrm);
    // Two statements have no common order to continue from, so a second one rules out reading by
    // keys; so does a text statementOrder cannot take apart.
    const auto order = mSqlQryMulty.isEmpty() ? statementOrder(mSqlQry.sql) : std::nullopt;
    // The kind is settled once for the whole list from the name of its last field: a statement
    // ending in "p.PRTYCODE" gives "0002", any other "0011".
    const QString kind = order && lastFieldName(*order) == QLatin1String("PRTYCODE")
                             ? QStringLiteral("0002")
                             : QStringLiteral("0011");
    // KeyedList::of also gives null for a statement it cannot read by keys, and the code below
    // then takes over.
    if (auto keyed =
            order ? KeyedList::of(
                        db, mSqlQry, [](int) { return 7; },
                        [backend, keepCode, kind](const platform::Row &row, int, QString *line) {
                            laySubListLine(row, keepCode, kind, backend, line);
                        })
                  : nullptr) {
        core::KeyedRows::Block first;
        try {
            // An empty key starts at the top. An error here leaves the model untouched, so reading
            // by place can start from nothing.
            keyed->after({}, false, SubListModel::FirstBlock, first);
            model_.setKeyedLines(7, keyed, std::move(first), told);
            applyHeading(mFormatString);
            if (model_.lineCount() > 0) {
                GridSubList->setCurrentIndex(model_.index(0, 0));
                setCurrentLine(1);
            }
            // The keyed list is now in the model; going on would replace it with one read by
            // place.
            return;
        } catch (const platform::DbError &) {
            // Read by place instead, which tells the statement's own failure.
        }
    }
    // The first block alone; the rest is read as the list shows it, by the same statements.
    auto statements = std::make_shared<SubListStatements>(rt().voConData, mSqlQry, mSqlQryMulty,
                                                          keepsCode(mReturnFrm));
    SubListLines lines;
    lines.columns = 7;
    bool more = false;
    try {
        more = statements->read(0, SubListModel::FirstBlock, lines);
    } catch (const platform::DbError &e) {
        // No line, so the caller shows nothing; the failure is still told.
        lines.cells.clear();
        more = false;
        platform::Messages::show(e.message(), core::programTitle(), platform::Buttons::Ok,
                                 platform::Icon::Critical, this);
    }
    model_.setFirstLines(
        7, std::move(lines.cells), more,
        [statements](int skip, int limit, std::vector<QString> &cells) {
            // The model's lines are moved into the block, and new ones are added behind them with
            // the same width of 7.
            SubListLines block{7, std::move(cells)};
            // The store comes back whatever happens: what the read added goes on a failure.
            const auto giveBack = qScopeGuard([&] { cells = std::move(block.cells); });
            return statements->read(skip, limit, block);
        },
        [statements] { return statements->count(); },
        [this](const QString &message) {
            platform::Messages::show(message, core::programTitle(), platform::Buttons::Ok,
                                     platform::Icon::Critical, this);
        });
    applyHeading(mFormatString);
    // An empty list gets no current line, so currentRow() does not point at a line that is not
    // there.
    if (model_.lineCount() > 0) {
        GridSubList->setCurrentIndex(model_.index(0, 0));
        setCurrentLine(1);
    }
}

void FSubList::activated() {
    setWindowTitle(QStringLiteral("Select From...."));
    static const QStringList hiddenFor{
        QStringLiteral("FAgeIng"),       QStringLiteral("FBankReconcile"),
        QStringLiteral("FAccGroup"),     QStringLiteral("FEntryTrialBalance"),
        QStringLiteral("FInventoryRpt"), QStringLiteral("FFinalAcc"),
        QStringLiteral("FTran"),         QStringLiteral("FSubLedger")};
    QWidget *wizard = core::FormRegistry::instance().loadedForm(QStringLiteral("FMWizard"));
    // The button is only hidden here, not shown again. The wizard hides it for any caller while it
    // is visible; the names above do so by caller.
    if ((wizard && wizard->isVisible()) || hiddenFor.contains(txtReturnFrm->text()))
        Command3->setVisible(false);
}

// The heading row, and a row below zero when nothing is current, leave the earlier text in place.
void FSubList::takeKind(int row) {
    if (row >= 1)
        txtGrpId->setText(core::valueText(textMatrix(row, 6)));
}

void FSubList::chooseFromList() {
    // The kinds "0011" and "0002" both count as above zero; an empty text does not, so the heading
    // or an unset line is not chosen.
    if (currentRow() >= 1 && core::leadingNumber(txtGrpId->text()) > 0)
        BtnFinish_Click();
}

bool FSubList::listKey(QKeyEvent *event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // The current line may have moved by arrow keys since the last click, so its kind is taken
        // again before choosing.
        takeKind(currentRow());
        chooseFromList();
        return true;
    }
    if (key == Qt::Key_Backspace) {
        QString text = TxtGrid1->text();
        // An empty search text stays empty, and the key is still reported as handled.
        if (text.isEmpty())
            return true;
        text.chop(1);
        TxtGrid1->setText(text);
        typeAhead(text, true, false);
    } else {
        const QString typed = event->text();
        // Keys without a printable character are left to the caller of listKey, so arrows keep
        // moving through the list.
        if (typed.isEmpty() || typed.at(0).unicode() < 32)
            return false;
        TxtGrid1->setText(TxtGrid1->text() + typed);
        typeAhead(TxtGrid1->text(), false, true);
    }
    showStatus();
    return true;
}

void FSubList::lineClicked(int row) {
    takeKind(row);
}

void FSubList::lineDoubleClicked(int row) {
    if (row >= 1)
        chooseFromList();
}

// The button path asks for a text, not for a number as the list's own Enter and double-click do.
void FSubList::choose() {
    if (!txtGrpId->text().isEmpty() && !txtReturnText->text().isEmpty())
        BtnFinish_Click();
}

void FSubList::BtnFinish_Click() {
    if (txtGrpId->text().isEmpty() || txtReturnText->text().isEmpty())
        return;
    // The caller's name and return key pick the row of the return table; the cells added below are
    // what its steps write back.
    core::ReturnContext ctx =
        core::makeReturnContext(txtReturnFrm->text(), txtReturnText->text(), this);
    if (const int row = currentRow(); row >= 1)
        ctx.cells = model_.line(row - 1);
    ctx.closePopup = [this] { unload(); };
    auto outcome = core::ReturnTable::Outcome::NoRow;
    // A database error in a step is told; the list stays open.
    if (!core::runGuarded(
            this,
            [&] {
                outcome = subListReturnTable().run(ctx, core::FailurePolicy::StopAtFirstFailure);
            },
            {}, platform::Icon::Critical))
        return;
    if (outcome == core::ReturnTable::Outcome::Failed)
        return; // silently; ItemKindPanel keeps its text
    // Reached after a return that did not fail; the panel is emptied before the dialog goes.
    if (rt().mainWindow)
        rt().mainWindow->setPanelText(6, QString());
    // A return step may already have closed the dialog through closePopup.
    if (!ctx.closed)
        unload();
}

void FSubList::Command3_Click() {
    // These flags and the heading belong to the program-wide state, so they are reset before the
    // wizard opens and not after it.
    rt().vbCustomerListOpen = false;
    rt().vbSupplierListOpen = false;
    rt().vbNominalListOpen = false;
    rt().vbBankListOpen = false;
    rt().vbProductListOpen = false;
    rt().vsListHead.clear();
    QWidget *wizard = core::FormRegistry::instance().form(QStringLiteral("FInvWizard"));
    if (!wizard)
        return;
    // A dialog is run modally and this call waits for it; any other widget is just shown.
    if (auto *dialog = qobject_cast<QDialog *>(wizard))
        dialog->exec();
    else
        wizard->show();
}

bool showSubList(QWidget *caller, const LookupQuery &query, const LookupQuery &multiQuery,
                 const QString &heading, const QString &returnKey, qint64 topTwips,
                 qint64 leftTwips) {
    // Null when no such form can be had or the form is of another class; the caller then gets
    // false and nothing is shown.
    auto *list = qobject_cast<FSubList *>(core::GetFormByName(QStringLiteral("FSubList")));
    if (!list)
        return false;
    list->Fill_SubList(query, multiQuery, heading, 3255, 5625, topTwips, leftTwips,
                       caller->objectName(), returnKey);
    // One row is the heading alone. A failed statement ends here too, since Fill_SubList has told
    // the error and left no lines.
    if (list->gridRows() <= 1)
        return false;
    list->exec();
    return true;
}

} // namespace tarvik::lookup
