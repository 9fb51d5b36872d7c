#pragma once

#include "reports/engine/ReportGridWindow.h"

class QFrame;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarvik::reports::final::forms {

// The financial reports hub: the tree of reports (ReportTree.h) and the period frame in which
// the user confirms the dates (and, for the profit and loss account, a profit centre). Each
// node asks its right first; OK leaves the period in vdReportFrom / vdReportTo and opens or
// prints the report. Esc and Alt+C close the frame, or the hub when no frame is shown; Alt+O is
// OK while the frame is shown.
class FFinalAcc : public engine::ReportGridWindow {
    Q_OBJECT
public:
    explicit FFinalAcc(QWidget *parent = nullptr);

    void CloseFrames();
    void TreeM_NodeClick(const QString &key);
    void cmdDayBook_Click();
    void cmdPCID_Click();
    void cmdH2Date_Click();

    QString reportKind() const { return mReportKind; }

    QTreeWidget *TreeM = nullptr;
    QLabel *lblHeading = nullptr;
    QFrame *Pct = nullptr;
    QLabel *lblSub0 = nullptr; // lblSub(0)
    QLabel *lblSub1 = nullptr; // lblSub(1)
    QFrame *lineBlack = nullptr;
    QFrame *lineWhite = nullptr;
    QFrame *FrmDayBook = nullptr;
    QLabel *lblDayBook = nullptr;
    QLabel *lblStart = nullptr;
    QLabel *lblEnd = nullptr;
    QLineEdit *DayStartDate = nullptr;
    QLineEdit *DayEndDate = nullptr;
    QLabel *Label7 = nullptr;
    QLineEdit *txtPCID = nullptr;
    QPushButton *cmdPCID = nullptr;
    QPushButton *cmdH2Date = nullptr;
    QPushButton *cmdDayBook = nullptr;
    QPushButton *cmdDayCancel = nullptr;
    // Boxes other pick lists and the calendar write into (the cash book period, the member
    // details); they stay hidden.
    QFrame *FrmOther = nullptr;
    QLineEdit *CashStartDate = nullptr;
    QLineEdit *CashEndDate = nullptr;
    QLineEdit *txtStartSummary = nullptr;
    QLineEdit *txtEndSummary = nullptr;
    QLineEdit *txtMemberName = nullptr;
    QLineEdit *txtRefNo = nullptr;
    QLineEdit *txtMemPartyCode = nullptr;

protected:
    void escape() override { CloseFrames(); }
    void layoutControls() override;
    bool previewKey(QObject *watched, QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTree();
    void showDateFrame(const QString &caption, const QString &kind, bool profitCentre);
    void openLedgerDialog(const QString &mode);
    void printClosingTrial();
    void printInstantClosingTrial();
    void profitAndLoss();
    // The frame's two dates once both passed the financial-year check (its message shown).
    bool periodDates(QDate &from, QDate &to);
    void dateBoxFocused(int target);

    QString mReportKind;
    int mDateTarget = 1;
    bool checkingDate_ = false;
};

} // namespace tarvik::reports::final::forms
