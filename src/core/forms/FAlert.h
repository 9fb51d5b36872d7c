#pragma once

#include <QDialog>

class QTableWidget;

namespace tarvik::core::forms {

// "Alert...": the alerts due now (filled by showAlertRows), one row each. A double-click on a
// row with a folder number opens that folder afresh; closing the window sets vvLastAlertCheck,
// from which the main window's timer counts to its next look.
class FAlert : public QDialog {
    Q_OBJECT
public:
    explicit FAlert(QWidget *parent = nullptr);

    // Hides the list and opens the folder of a grid row (nothing for a row without one, or while
    // the folder window is not part of the program).
    void GrdAlert_DblClick(int row);

    void done(int result) override;

    QTableWidget *GrdAlert = nullptr;
};

} // namespace tarvik::core::forms
