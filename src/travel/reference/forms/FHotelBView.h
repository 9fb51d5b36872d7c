#pragma once

#include "core/ui/ReferenceDialog.h"

#include <QDate>

class QFrame;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvik::travel::reference::forms {

// "Hotel Booking View": for one hotel and project over a range of nights, the allotment against
// the rooms of saved and invoiced folders. Three panels, one shown at a time: the search, the
// summary per night and room type, and the folders behind one figure; Esc steps back one panel
// and closes the window from the search. A folder of the list opens in the folder window.
class FHotelBView : public core::ReferenceDialog {
    Q_OBJECT
public:
    explicit FHotelBView(QWidget *parent = nullptr);
    ~FHotelBView() override;

    // Builds the summary and shows its panel; nothing while a date, the hotel or project is
    // missing.
    void cmdHInvStOK_Click();
    void cmdHInvStCancel_Click();
    void cmdHInvStDFrom_Click();
    void cmdHInvStDTo_Click();
    void cmdHInvStHFrom_Click();
    void cmdHInvStPFrom_Click();
    // The folders behind the figure at (row, column) of the summary.
    void GrdTrans_DblClick(int row, int column);
    // Opens the folder of a list row (right "01.12.01").
    void GrdHDetails_DblClick(int row);
    void cmdHSReport_Click();
    void cmdHDReport_Click();
    // Esc: details to summary, summary to search, search closes the window.
    Q_INVOKABLE void CloseFrames();

    // The shown panel: 0 search, 1 summary, 2 details.
    int shownPanel() const { return panel_; }

    QFrame *frSearch = nullptr;
    QLineEdit *txtHInvStDFrom = nullptr;
    QPushButton *cmdHInvStDFrom = nullptr;
    QLineEdit *txtHInvStDTo = nullptr;
    QPushButton *cmdHInvStDTo = nullptr;
    QLineEdit *txtHInvStHFrom = nullptr;
    QPushButton *cmdHInvStHFrom = nullptr;
    QLineEdit *txtHInvStPFrom = nullptr;
    QPushButton *cmdHInvStPFrom = nullptr;
    QPushButton *cmdHInvStOK = nullptr;
    QPushButton *cmdHInvStCancel = nullptr;
    QFrame *FrHotelSummary = nullptr;
    QLineEdit *txtHotel = nullptr;
    QLineEdit *txtProject = nullptr;
    QLineEdit *txtDFrom = nullptr;
    QLineEdit *txtDTo = nullptr;
    QTableWidget *GrdTrans = nullptr;
    QPushButton *cmdHSReport = nullptr;
    QFrame *FrHotelDetails = nullptr;
    QTableWidget *GrdHDetails = nullptr;
    QPushButton *cmdHDReport = nullptr;

protected:
    void startOver() override;
    void cancelRequested() override { CloseFrames(); }
    bool enterPressed(QWidget *focused) override;
    // Loaded while shown or hidden behind a preview or a folder; Esc from the search unloads.
    void showEvent(QShowEvent *event) override;

private:
    void showPanel(int panel);
    void pickDate(QLineEdit *box, QPushButton *button);
    void pick(const QString &sql, const QString &heading, QLineEdit *box, QPushButton *button);
    void preview(const QString &formula, const QString &report, const QString &head);

    int panel_ = 0;
    int detailStatus_ = 2;
};

void registerHotelBookingViewForm();

} // namespace tarvik::travel::reference::forms
