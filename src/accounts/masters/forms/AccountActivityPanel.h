#pragma once

#include "accounts/masters/AccountActivity.h"

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QTableWidget;

namespace tarvik::accounts::masters::forms {

// The activity tab of the account record forms (the nominal record, the party record): the
// summary per voucher type (ListVActivity) with "Include Opp.Balance", the totals and the balance,
// and the "Voucher Details" frame (lstVouCher) whose vouchers drill down to the form that made
// them, through the form registry (a form not registered yet opens nothing). The owner decides
// when to build; the panel reads the rows (AccountActivity.h) and shows them.
class AccountActivityPanel : public QWidget {
    Q_OBJECT
public:
    // The nominal record and the party record differ in column widths, in the balance's format
    // and in the voucher list's background.
    enum class Owner { NominalRecord, PartyRecord };
    explicit AccountActivityPanel(Owner owner, QWidget *parent = nullptr);

    // Builds the summary of the account; a database error is shown and leaves the list empty.
    // openingAllowed false: no opening balance even with the switch ticked.
    void buildSummary(ActivityKind kind, qint64 code, bool openingAllowed = true);
    // Blanks the totals, the opening balance and the balance.
    void blankTotals();
    // Removes the rows and columns of both lists and blanks the labels (the form is cleared).
    void clear();
    bool voucherFrameVisible() const;
    void hideVoucherFrame();
    // The vouchers of a summary row (0-based) in the frame; nothing when there are none.
    void showVoucherList(int summaryRow);
    // The drill-down of a voucher row (0-based).
    void openVoucher(int voucherRow);

    QTableWidget *ListVActivity = nullptr;
    QCheckBox *chkOpBalance = nullptr;
    QLabel *labDrTotal = nullptr;
    QLabel *labCrTotal = nullptr;
    QLabel *lblOpBalance = nullptr;
    QLabel *labBalanceTitle = nullptr;
    QLabel *lblBalance = nullptr;
    QGroupBox *fmeVou = nullptr;
    QTableWidget *lstVouCher = nullptr;

signals:
    // The user ticked or cleared "Include Opp.Balance".
    void openingToggled();

protected:
private:
    void addSummaryColumns();
    void addVoucherColumns();
    void showError(const QString &message);

    Owner owner_;
    ActivityKind kind_ = ActivityKind::Nominal;
    qint64 code_ = 0;
    std::vector<VoucherLine> vouchers_;
};

} // namespace tarvik::accounts::masters::forms
