#pragma once

#include "reports/books/forms/BookWindowParts.h"
#include "reports/engine/PagedReportModel.h"
#include "reports/engine/ReportGridWindow.h"

#include <QDate>
#include <QString>
#include <array>
#include <memory>
#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tarvik::reports::final::forms {

// "Value Added Tax Details": the VAT return of a period (VatReturn.h) as eleven rows a) to g) of
// amount and VAT buttons, its print, and the breakdown panel of each box b) to f)
// (VatBreakdown.h) whose sales and purchase lines open their documents. The date boxes take free
// text: an empty box gets the year's start or end, a text that is no date is refused before
// anything is worked out or printed. Reads only.
class FNetVat : public engine::ReportGridWindow {
    Q_OBJECT
public:
    explicit FNetVat(QWidget *parent = nullptr);

    Q_INVOKABLE void BtnGenerate_Click();
    Q_INVOKABLE void BtnPrint_Click();
    Q_INVOKABLE void BtnCAncel_Click();
    Q_INVOKABLE void BtnHDate_Click();
    Q_INVOKABLE void BtnHDate1_Click();
    // A box button's click: its breakdown when its row's amount is not empty.
    void boxClicked(const QString &key);
    // The drill-down of the breakdown row `row`.
    void Grd_DblClick(int row);

    // The breakdown shown, read whole.
    engine::ReportGrid breakdownGrid() const;

    QLabel *lblMHead = nullptr;
    QLineEdit *DtpDate1 = nullptr;
    QLineEdit *DtpDate2 = nullptr;
    QPushButton *BtnHDate = nullptr;
    QPushButton *BtnHDate1 = nullptr;
    QFrame *Shape2 = nullptr;
    QLineEdit *LblOpp = nullptr;
    QLineEdit *Text3 = nullptr;
    QLineEdit *Text2 = nullptr;
    QLineEdit *Text5 = nullptr;
    QLineEdit *Text6 = nullptr;
    QLineEdit *Text1 = nullptr;
    QLineEdit *Text7 = nullptr;
    QLineEdit *Text4 = nullptr;
    QLineEdit *Text8 = nullptr;
    QLineEdit *Text9 = nullptr;
    QLineEdit *LblClose = nullptr;
    QPushButton *BtnA = nullptr, *BtnATax = nullptr;
    QPushButton *BtnB = nullptr, *BtnBTax = nullptr;
    QPushButton *BtnB2 = nullptr, *BtnB2Tax = nullptr;
    QPushButton *BtnC = nullptr, *BtnCTax = nullptr;
    QPushButton *BtnC2 = nullptr, *BtnC2Tax = nullptr;
    QPushButton *BtnD = nullptr, *BtnDTax = nullptr;
    QPushButton *BtnD2 = nullptr, *BtnD2Tax = nullptr;
    QPushButton *BtnE = nullptr, *BtnETax = nullptr;
    QPushButton *BtnE2 = nullptr, *BtnE2Tax = nullptr;
    QPushButton *BtnE3 = nullptr, *BtnE3Tax = nullptr;
    QPushButton *BtnF = nullptr, *BtnFTax = nullptr;
    QPushButton *BtnGenerate = nullptr;
    QPushButton *BtnPrint = nullptr;
    QPushButton *BtnCAncel = nullptr;
    QLineEdit *txtSS = nullptr; // VatBreakdownKey
    QFrame *frameS = nullptr;
    QLabel *lblHh = nullptr;
    QTableView *Grd = nullptr;
    QLabel *LTot = nullptr;
    QPushButton *CmdCancel = nullptr;

protected:
    void escape() override;
    bool event(QEvent *event) override;

private:
    void ClearReturn();
    void showBreakdown();
    // The two date boxes read as dates; a text that is no date is said and gives nothing.
    std::optional<std::pair<QDate, QDate>> periodDates();
    void calendar(QPushButton *button, const QString &target);

    // The 22 buttons of rows a) to g), amount and VAT of each row.
    std::array<QPushButton *, 22> captions_{};
    // Per box b) to f): the amount button, whose caption says whether the box found anything.
    std::array<QPushButton *, 9> amountButtons_{};
    engine::PagedReportModel *breakdown_ = nullptr;
    std::shared_ptr<engine::ReportRowSource> source_; // what breakdown_ reads
    books::forms::LaterFigures *total_ = nullptr;     // LTot of a long breakdown
};

} // namespace tarvik::reports::final::forms
