#pragma once

#include "core/ui/CallerKeyedReturn.h"
#include "lookup/LookupQuery.h"
#include "lookup/PickListDialog.h"
#include "platform/Db.h"

namespace tarvik::lookup {

// "Select From....": the program-wide pick list. The caller fills it (Fill_InvList), shows it
// only when gridRows() > 1, and the dialog writes the chosen row into the caller itself through
// firstReturnTable() and then secondReturnTable() (CallerKeyedReturn).
class FInvSubList : public PickListDialog {
    Q_OBJECT
public:
    explicit FInvSubList(QWidget *parent = nullptr);

    // Fills the list from a statement (display columns first, key last) and prepares the
    // dialog; shows nothing. Sizes and places are twips.
    void Fill_InvList(const LookupQuery &mSqlQry, const QString &mFormatString, qint64 mFHeight,
                      qint64 mFWidth, qint64 mFTop, qint64 mFLeft, const QString &mReturnFrm,
                      const QString &mreturnTextType);
    // The Select step (BtnFinish, Alt+S, Enter and double-click in the list).
    void BtnFinish_Click();
    // The second return table; acts only on pairs the first table does not hold.
    void ReturnSelectionRest();
    // The new-record button.
    void Command3_Click();

    // The keys whose lists read the system connection.
    static bool usesSystemConnection(const QString &key);

protected:
    void choose() override { BtnFinish_Click(); }
    void newRecord() override { Command3_Click(); }
    bool listKey(QKeyEvent *event) override;
    void lineClicked(int row) override;
    void lineDoubleClicked(int row) override;

private:
    void activated() override;
    // False when the statement failed (and said so).
    bool fillLines();
    void takeKey();
    void chooseFromList();
    core::ReturnContext selectionContext();

    LookupQuery query_;
    platform::Db connection_;
};

// The program-wide list the form registry holds (none before the lookup forms are registered).
FInvSubList *invSubList();

// Fills the program-wide list for `caller` (width 5625, height 3255 twips, at the given place) and
// shows it when it lists a row, modally or not; the list writes the chosen row back into the
// caller through the return rows. True when it was shown. A database error is thrown, nothing
// shown.
bool showInvList(QWidget *caller, const LookupQuery &query, const QString &heading,
                 const QString &returnKey, qint64 topTwips, qint64 leftTwips, bool modal = true);

} // namespace tarvik::lookup
