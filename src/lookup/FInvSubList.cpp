/*
 * Fills a pick list from a caller's statement and carries the chosen line back to that caller.
 * Fill_InvList keeps the statement and its connection, fillLines loads a first block and gives the
 * model the means to read the rest, and the key events keep the chosen key in txtGrpId.
 * BtnFinish_Click then runs the first return table and, unless that closed the dialog, offers the
 * pair to the second. The texts in txtReturnFrm and txtReturnText name the caller and the kind of
 * return, so they must be set before a choice is made.
 */
#include "lookup/FInvSubList.h"

#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "lookup/KeyedList.h"
#include "lookup/LookupReturns.h"
#include "lookup/SubListFill.h"
#include "platform/Messages.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>

namespace tarvik::lookup {

using core::rt;

namespace {
bool formVisible(const QString &name) {
    QWidget *w = core::FormRegistry::instance().loadedForm(name);
    return w && w->isVisible();
}
} // namespace

FInvSubList::FInvSubList(QWidget *parent) : PickListDialog(QStringLiteral("FInvSubList"), parent) {
    if (QWidget *main = rt().mainWindow ? rt().mainWindow->widget() : nullptr)
        setWindowIcon(main->windowIcon());
}

// The match is exact and case-sensitive; for a key outside this set Fill_InvList takes voConData.
bool FInvSubList::usesSystemConnection(const QString &key) {
    static const QStringList systemKeys{QStringLiteral("Modules"),
                                        QStringLiteral("Roles"),
                                        QStringLiteral("TxtUID"),
                                        QStringLiteral("SelectUsers"),
                                        QStringLiteral("SelectUsers1"),
                                        QStringLiteral("SelectUsers2"),
                                        QStringLiteral("SelectUsers3"),
                                        QStringLiteral("SelectBranch"),
                                        QStringLiteral("SelectBranchSAS"),
                                        QStringLiteral("SelectProCentre"),
                                        QStringLiteral("SelectProCentreRec"),
                                        QStringLiteral("SelectLanguage"),
                                        QStringLiteral("SelectMessage")};
    return systemKeys.contains(key);
}

bool FInvSubList::fillLines() {
    const auto told = [this](const QString &message) {
        platform::Messages::show(message, core::programTitle(), platform::Buttons::Ok,
                                 platform::Icon::Critical, this);
    };
    // A list ordered by its fields is read by the keys of that order, a block from any line.
    const platform::Backend backend = connection_.backend();
    if (auto keyed = KeyedList::of(connection_, query_, invListColumns,
                                   [backend](const platform::Row &row, int columns, QString *line) {
                                       // backend is captured by value because the KeyedList keeps
                                       // this function and calls it for later blocks, after
                                       // fillLines has returned.
                                       layInvListLine(row, columns, backend, line);
                                   })) {
        core::KeyedRows::Block first;
        try {
            // An empty key means the start of the list. The block is read here, before the model
            // is touched, so a failing statement can still fall through to reading by place.
            keyed->after({}, false, SubListModel::FirstBlock, first);
            model_.setKeyedLines(keyed->columns(), keyed, std::move(first), told);
            applyHeading(format_);
            return true;
        } catch (const platform::DbError &) {
            // Read by place instead, which tells the statement's own failure.
        }
    }
    SubListLines result;
    bool read = true;
    try {
        result = readInvListLines(connection_, query_, 0, SubListModel::FirstBlock);
    } catch (const platform::DbError &e) {
        // The list stays empty so the caller shows nothing; the failure is still told.
        result = {};
        // Six is the column count Fill_InvList prepared the grid with, so an empty list after a
        // failure keeps that shape.
        result.columns = 6;
        read = false;
        platform::Messages::show(e.message(), core::programTitle(), platform::Buttons::Ok,
                                 platform::Icon::Critical, this);
    }
    // The rest is read as the list shows it, by the same statement.
    const platform::Db db = connection_;
    // The readers below outlive this call, so they hold their own copies; a later fill that
    // replaces query_ or connection_ cannot switch a list halfway through.
    const LookupQuery query = query_;
    model_.setFirstLines(
        result.columns, std::move(result.cells), result.more,
        [db, query, columns = result.columns](int skip, int limit, std::vector<QString> &cells) {
            // The model's cells are moved in rather than copied, so new lines are appended to the
            // ones already there.
            SubListLines lines{columns, std::move(cells)};
            // The store comes back whatever happens: what the read added goes on a failure.
            const auto giveBack = qScopeGuard([&] { cells = std::move(lines.cells); });
            return appendInvListLines(db, query, skip, limit, lines);
        },
        [db, query] { return countLines(db, query); },
        [this](const QString &message) {
            platform::Messages::show(message, core::programTitle(), platform::Buttons::Ok,
                                     platform::Icon::Critical, this);
        });
    applyHeading(format_);
    // Tells a failed statement from one without rows: after a failure Fill_InvList must not add
    // "No Records Found." to the error already shown.
    return read;
}

void FInvSubList::Fill_InvList(const LookupQuery &mSqlQry, const QString &mFormatString,
                               qint64 mFHeight, qint64 mFWidth, qint64 mFTop, qint64 mFLeft,
                               const QString &mReturnFrm, const QString &mreturnTextType) {
    // Kept for activated(), which may run the same statement again. It is set before the check for
    // an empty query, so an older statement cannot be refilled by mistake.
    query_ = mSqlQry;
    txtGrpId->clear();
    TxtGrid1->clear();
    lblChr->clear();
    prepareFill(6, mFormatString, mFHeight, mFWidth, mFTop, mFLeft);
    if (mSqlQry.isEmpty())
        return;
    txtReturnFrm->setText(mReturnFrm);
    txtReturnText->setText(mreturnTextType);
    // Chosen before fillLines, which takes both the backend and the copies for its readers from
    // connection_.
    connection_ = usesSystemConnection(mreturnTextType) ? rt().voConSystem : rt().voConData;
    // The caller shows no empty list: the user is told there is nothing to choose from.
    if (fillLines() && model_.lineCount() == 0)
        platform::Messages::inform(QStringLiteral("No Records Found."), core::programTitle(), this);

    // New-record button: the caller forms' rules of the fill.
    applyNewButtonRules(newButtonOnFill(), mReturnFrm, mreturnTextType, Command3);

    GridSubList->setCurrentIndex(model_.index(0, 0));
    setCurrentLine(1);
}

void FInvSubList::activated() {
    // The flag is shared by the whole program and asks for one refill; it is cleared below even
    // when there is no statement to run, so the request does not linger.
    if (rt().vbRefillSubList) {
        if (!query_.isEmpty()) {
            fillLines();
            GridSubList->setCurrentIndex(model_.index(0, 0));
            setCurrentLine(1);
        }
        rt().vbRefillSubList = false;
    }
    setWindowTitle(QStringLiteral("Select From...."));

    // New-record button, second rules: a later rule overrides an earlier one.
    const QString form = txtReturnFrm->text();
    const QString key = txtReturnText->text();
    // Returns at once, so the form rules further down cannot show the button again for this key.
    if (key == QLatin1String("Modules")) {
        Command3->setVisible(false);
        return;
    }
    if (formVisible(QStringLiteral("FPrdGroup")))
        Command3->setVisible(false);
    if (key.isEmpty()) {
        Command3->setVisible(false);
        return;
    }
    // Runs last because its rules may overrule the hiding done for FPrdGroup above.
    applyNewButtonRules(newButtonOnShow(), form, key, Command3);
}

void FInvSubList::takeKey() {
    const int row = currentRow();
    if (row < 1)
        return;
    // The key is the last column, whatever the number of columns before it.
    txtGrpId->setText(core::valueText(textMatrix(row, model_.columnCount() - 1)));
}

void FInvSubList::chooseFromList() {
    // A line whose key is blank cannot be chosen this way, nor can the heading row.
    if (currentRow() >= 1 && !txtGrpId->text().trimmed().isEmpty())
        BtnFinish_Click();
}

bool FInvSubList::listKey(QKeyEvent *event) {
    // Done for any key pressed, so that Enter finishes with the key of the line that is current
    // now.
    takeKey();
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        chooseFromList();
        return true;
    }
    if (key == Qt::Key_Backspace) {
        QString text = TxtGrid1->text();
        // With nothing typed there is nothing to take back, but the key still counts as handled.
        if (text.isEmpty())
            return true;
        text.chop(1);
        TxtGrid1->setText(text);
    } else {
        const QString typed = event->text();
        // Characters below 32 are control characters, such as Escape or Tab, and do not belong to
        // the search text.
        if (typed.isEmpty() || typed.at(0).unicode() < 32)
            return false; // arrows and the like move in the list
        TxtGrid1->setText(TxtGrid1->text() + typed);
    }
    typeAhead(TxtGrid1->text(), false, false);
    showStatus();
    return true;
}

void FInvSubList::lineClicked(int row) {
    if (row >= 1)
        txtGrpId->setText(core::valueText(textMatrix(row, model_.columnCount() - 1)));
}

void FInvSubList::lineDoubleClicked(int row) {
    if (row >= 1)
        chooseFromList();
}

core::ReturnContext FInvSubList::selectionContext() {
    core::ReturnContext ctx =
        core::makeReturnContext(txtReturnFrm->text(), txtReturnText->text(), this);
    const int row = currentRow();
    if (row >= 1)
        ctx.cells = model_.line(row - 1);
    // Captures this dialog, so the context must not be used after the dialog is gone; here it
    // lives no longer than the click that made it.
    ctx.closePopup = [this] { unload(); };
    return ctx;
}

void FInvSubList::BtnFinish_Click() {
    if (txtReturnText->text().isEmpty())
        return;
    // Built afresh for each attempt, since the steps read the line that is current at the click.
    core::ReturnContext ctx = selectionContext();
    auto outcome = core::ReturnTable::Outcome::NoRow;
    // A database error in a step is told; the list stays open.
    if (!core::runGuarded(
            this,
            [&] { outcome = firstReturnTable().run(ctx, core::FailurePolicy::StopAtFirstFailure); },
            {}, platform::Icon::Critical))
        return;
    if (outcome == core::ReturnTable::Outcome::Failed)
        return; // silently; the dialog stays open unless the row closed it
    // A step of the first table may close the dialog itself; then neither the second table nor
    // another unload may follow.
    if (!ctx.closed)
        ReturnSelectionRest();
    if (!ctx.closed)
        unload();
}

void FInvSubList::ReturnSelectionRest() {
    if (txtReturnText->text().isEmpty())
        return;
    core::ReturnContext ctx = selectionContext();
    // A pair the first table holds has been dealt with there, and running the second as well would
    // write the choice twice.
    if (firstReturnTable().holds(ctx))
        return;
    core::runGuarded(
        this, [&] { secondReturnTable().run(ctx, core::FailurePolicy::StopAtFirstFailure); }, {},
        platform::Icon::Critical);
}

void FInvSubList::Command3_Click() {
    rt().vbCustomerListOpen = false;
    rt().vbSupplierListOpen = false;
    rt().vbNominalListOpen = false;
    rt().vbBankListOpen = false;
    rt().vbProductListOpen = false;
    rt().vsListHead.clear();
    hide();
    if (QWidget *wizard = core::FormRegistry::instance().loadedForm(QStringLiteral("FMWizard")))
        wizard->close();
    // The rule is looked up by caller and key together; without one the list is hidden and nothing
    // opens.
    if (const NewRecordRule *rule = findNewRecordRule(txtReturnFrm->text(), txtReturnText->text()))
        rule->open(*this);
}

FInvSubList *invSubList() {
    return qobject_cast<FInvSubList *>(core::GetFormByName(QStringLiteral("FInvSubList")));
}

bool showInvList(QWidget *caller, const LookupQuery &query, const QString &heading,
                 const QString &returnKey, qint64 topTwips, qint64 leftTwips, bool modal) {
    auto *list = invSubList();
    if (!list)
        return false;
    list->Fill_InvList(query, heading, 3255, 5625, topTwips, leftTwips, caller->objectName(),
                       returnKey);
    // Row 0 is the heading, so a count of 1 means an empty list; the fill has already told the
    // user why.
    if (list->gridRows() <= 1)
        return false;
    // exec() returns when the dialog is closed, so a modal caller finds its fields already
    // written; show() returns at once and the choice comes later.
    if (modal)
        list->exec();
    else
        list->show();
    return true;
}

} // namespace tarvik::lookup
