#pragma once

#include "core/forms/ExploringForm.h"
#include "travel/reference/TravelExplorerViews.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvik::travel::reference::forms {

// The travel explorer: folders, BSP bills, hotel rate contracts, ATOL returns, insurance
// products, city codes and airlines, one view at a time (the lists are TravelExplorerViews').
// A row opens its record form through the form registry, each behind its right; the toolbar
// opens the travel masters, imports and reports, and the BSP panel runs the BSP reports.
// The folder view's order reverses at every listing (the first descending), sharing one toggle
// with the heading sorts; headings 2, 6 and 8 order the folders in the database instead.
class FInvTravel : public core::forms::ExploringForm {
    Q_OBJECT
public:
    explicit FInvTravel(QWidget *parent = nullptr);

    Q_INVOKABLE void ShowListView(int sortIndex) override;
    Q_INVOKABLE void ShowListView() { ShowListView(-1); }
    Q_INVOKABLE void lblHead_Click() { ExploringForm::lblHead_Click(); }
    Q_INVOKABLE void InvlistRefresh() { pct2_Click(); }
    Q_INVOKABLE void FinvListRefresh() { pct2_Click(); }
    Q_INVOKABLE void CallGrdTransDoubleClick();

    // The toolbar's buttons and drop-down entries by key ("New", "Hotel", "BSPReport", ...).
    void Toolbar1_Click(const QString &key) { toolbarCommand(key); }
    // The BSP panel: opened for a report's menu key; OK runs the report of Label44.
    void showBspPanel(const QString &menuKey);
    void cmdBSPReOK_Click();
    void btnInvoiceno_Click();

    const FolderOrder &folderOrder() const { return order_; }

    // The public query of the main window's quick menu and the "New" button (the user's name).
    QString SQL;

    // The BSP statement panel.
    QFrame *FrBSPReStmt = nullptr;
    QLabel *Label44 = nullptr;
    QLineEdit *txtBSPReStmtDateFrom = nullptr;
    QLineEdit *TxtBSPReStmtDateTo = nullptr;
    QLineEdit *TxtBSPReInvoiceno = nullptr;
    QLineEdit *txtBSPReStmtIATANo = nullptr;
    QLineEdit *txtBSPReStmtDate = nullptr;
    QComboBox *ComBSPReStmtStatus = nullptr;
    QComboBox *ComBSPReStmtSortby = nullptr;
    QPushButton *BtnBSPReStmtDatefrom = nullptr;
    QPushButton *BtnBSPReStmtDateto = nullptr;
    QPushButton *BtnBSPReStmtDate = nullptr;
    QPushButton *btnInvoiceno = nullptr;
    QPushButton *cmdBSPReOK = nullptr;
    QPushButton *cmdBSPReCancel = nullptr;
    // The in-window search frame, which no command of this window shows.
    QFrame *fmeSearch = nullptr;

protected:
    void openRow(int row) override;
    void toolbarCommand(const QString &key) override;
    void search() override;
    void activated() override;
    void escape() override;
    void headerClicked(int column) override;
    void rowSelected(int row) override;
    void afterListing(const QString &view) override;
    void listCleared() override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildBspPanel();
    void applyTwipsWidths();
    void showView(const QString &view);
    void cancel();
    void calendarFor(QPushButton *button, QLineEdit *box);

    FolderOrder order_;
    int localSortColumn_ = -1;
    Qt::SortOrder localSortOrder_ = Qt::AscendingOrder;
};

// The folder view's filter values for the current state: the last folder search while one holds.
TravelListRequest travelListRequest(const QString &view, bool filtered, const FolderOrder &order);

} // namespace tarvik::travel::reference::forms
