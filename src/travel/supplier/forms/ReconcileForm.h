#pragma once

#include "travel/supplier/ReconcileWindow.h"

#include <QWidget>
#include <functional>
#include <initializer_list>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace tarvik::core::forms {
class GridBinding;
}

namespace tarvik::travel::supplier::forms {

// The widgets every reconciliation window shares: the two tabs with the ticket grid (mark box
// chkGrid, floating editor txtGrid, date button BtnHDDATE) and the extra-lines grid (editor
// txtGridOther, account button cmdAcc), the header sums (Report Balance, Assigned, Difference),
// the search and the window's keys. A kind builds its own header and buttons on `header()` and
// `buttons()` and answers the hooks; the state lives in ReconcileWindow.
class ReconcileForm : public QWidget {
    Q_OBJECT
public:
    ReconcileForm(const QString &formName, const QString &caption, ReconcileLayout layout,
                  QWidget *parent = nullptr);
    ~ReconcileForm() override;

    ReconcileWindow &window() { return w_; }

    Q_INVOKABLE void ClearGrid();
    Q_INVOKABLE void GrdCard_EnterCell();
    Q_INVOKABLE void GrdCard_LeaveCell();
    Q_INVOKABLE void GrdCardOther_EnterCell();
    Q_INVOKABLE void GrdCardOther_LeaveCell();
    // The editors follow the grids' current cells (the grid controller places them).
    Q_INVOKABLE void txtPosition();
    Q_INVOKABLE void txtPositionOthers();
    Q_INVOKABLE void txtPositionOthersScroll();
    Q_INVOKABLE void txtPositionAccountName();
    Q_INVOKABLE void fnCalculateSumOther();
    platform::Money fnSelectedSum() { return w_.fnSelectedSum(); }

    // The mark box over the current line (a click on the mark column) and Space anywhere.
    void markClicked(int row);
    void toggleCurrentMark();
    // Search in the ticket grid from row 1, or below the current row for Search Next.
    void runSearch(bool fromCurrent);
    virtual void BtnCancel_Click();

    QTabWidget *SSTab1 = nullptr;
    QLineEdit *TxtREPBAL = nullptr, *TxtASSIGNED = nullptr, *TxtDIFFERENCE = nullptr,
              *TxtSELC = nullptr;
    QComboBox *cmbSearch = nullptr;
    QLineEdit *txtSearchTicket = nullptr;
    QPushButton *cmdSearchNext = nullptr;
    QTableView *GrdCard = nullptr, *GrdCardOther = nullptr;
    QLineEdit *txtSumPayable = nullptr, *txtSumDebit = nullptr, *txtSumCredit = nullptr;
    QLineEdit *txtGrid = nullptr, *txtGridOther = nullptr;
    QCheckBox *chkGrid = nullptr;
    QPushButton *BtnHDDATE = nullptr, *cmdAcc = nullptr;

protected:
    QWidget *header() const { return header_; }
    QWidget *buttons() const { return buttons_; }
    // A named box of the header and its "..." pick button.
    QLineEdit *headerBox(const char *name);
    QPushButton *headerPick(const char *name);
    // Captioned boxes along one row of the header's grid, each with its pick button (or none).
    struct HeaderBox {
        const char *caption;
        QLineEdit *box;
        QPushButton *pick;
    };
    void addHeaderRow(int row, std::initializer_list<HeaderBox> boxes);
    // A named button of the button row that runs `clicked`.
    QPushButton *addButton(const char *name, const char *text, std::function<void()> clicked);
    // Everything above as one widget, which a kind may hide behind a frame of its own.
    QWidget *body() const { return body_; }
    // Shows the window's stored status (TxtSELC and its tag).
    void setStatus(const QString &tag);
    // The period calendar and the account list of the kind.
    virtual void pickGridDate();
    virtual void pickAccount();
    // Enter in a header box; true when the kind took it.
    virtual bool headerEnter(QWidget *) { return false; }
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    ReconcileWindow w_;
    core::forms::GridBinding *cardBinding_ = nullptr;
    core::forms::GridBinding *otherBinding_ = nullptr;
    QString formName_;

private:
    void configureCardGrid();
    void configureOtherGrid();
    void showSums(const ReconcileWindow::Sums &sums);

    QWidget *header_ = nullptr;
    QWidget *buttons_ = nullptr;
    QWidget *body_ = nullptr;
    bool searching_ = false;
};

} // namespace tarvik::travel::supplier::forms
