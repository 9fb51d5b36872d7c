#pragma once

#include "lookup/SubListModel.h"
#include "travel/import/retrieve/RetrieveStep.h"

#include <QDialog>
#include <array>

class QLineEdit;
class QPushButton;
class QTableView;

namespace tarvik::travel::import::forms {

// "Select From....": the staged bookings of every reservation system, one row per passenger.
// Upload (or a double-click, or Enter) takes the chosen booking into the folder window; Delete
// removes a staged booking after asking. Grid rows in the program's terms: row 0 holds the
// headings, data rows start at 1, and there are always at least five.
class FRetrieve : public QDialog {
    Q_OBJECT
public:
    static inline const QString FormatString = QStringLiteral(
        "<Source         |<Staff  |<Booking   |>No    |<Last Name   |<First Name    ");

    explicit FRetrieve(QWidget *parent = nullptr);
    ~FRetrieve() override;

    QTableView *GrdRetrieve = nullptr;
    QPushButton *cmdUpload = nullptr;
    QPushButton *BtnCancel = nullptr;
    QLineEdit *txtGrpId = nullptr;
    QLineEdit *TxtGrid1 = nullptr;
    QLineEdit *lblChr = nullptr;

    // Fills the list with the pending uploads, the window placed and sized in twips. A failing
    // read leaves the headings and empty rows.
    void Fill_InvList(const QString &format, qint64 height, qint64 width, qint64 top, qint64 left);
    void cmdUpload_Click();
    void BtnCancel_Click();

    int Rows() const { return model_.lineCount() + 1; }
    QString TextMatrix(int row, int col) const;
    int Row() const; // the current row, 0 when none
    void setRow(int row);
    // The heading click: sorts by the column and moves the marker.
    void headingClicked(int column);
    QString sortToggle() const;
    int searchColumn() const { return model_.markerColumn(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fill();
    void chooseRow();
    void deleteUpload();
    void typed(const QString &text, bool backspace);
    void showStatus();
    retrieve::ChosenUpload chosenRow() const;
    retrieve::ChosenUpload rowAt(int row) const;

    lookup::SubListModel model_;
    std::array<qint64, 4> geometry_{};  // the last fill's height, width, top, left
    retrieve::RetrieveLookups lookups_; // kept while the list is open
};

} // namespace tarvik::travel::import::forms
