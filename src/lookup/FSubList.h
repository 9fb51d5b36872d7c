#pragma once

#include "lookup/LookupQuery.h"
#include "lookup/PickListDialog.h"

namespace tarvik::lookup {

// The small "Select From...." list of the account side: 7 columns, the last one the line's
// LedgerKind ("0011" / "0002") or, for a few callers, its code; returns through
// subListReturnTable(). Both statements read the company connection.
class FSubList : public PickListDialog {
    Q_OBJECT
public:
    explicit FSubList(QWidget *parent = nullptr);

    QPushButton *Command1 = nullptr; // a second cancel button

    void Fill_SubList(const LookupQuery &mSqlQry, const LookupQuery &mSqlQryMulty,
                      const QString &mFormatString, qint64 mFHeight, qint64 mFWidth, qint64 mFTop,
                      qint64 mFLeft, const QString &mReturnFrm, const QString &mreturnTextType);
    // The Select step.
    void BtnFinish_Click();
    // The new-record button: the product wizard, whatever the caller.
    void Command3_Click();

    // The callers whose kind column keeps the record's code.
    static bool keepsCode(const QString &form);

protected:
    void choose() override;
    void newRecord() override { Command3_Click(); }
    bool listKey(QKeyEvent *event) override;
    void lineClicked(int row) override;
    void lineDoubleClicked(int row) override;

private:
    void activated() override;
    void takeKind(int row);
    void chooseFromList();
};

// Fills the account side's list for `caller` (width 5625, height 3255 twips, at the given place)
// and shows it modally when it lists a row; true when it was shown. A database error is thrown,
// nothing shown.
bool showSubList(QWidget *caller, const LookupQuery &query, const LookupQuery &multiQuery,
                 const QString &heading, const QString &returnKey, qint64 topTwips,
                 qint64 leftTwips);

} // namespace tarvik::lookup
