#pragma once

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace tarvik::accounts::masters::forms {

// "Tax Codes": every tax code with its name and rate; a double-click opens the code in FVat.
// The list is filled when it opens and not refilled after an edit.
class FTaxCodes : public QDialog {
    Q_OBJECT
public:
    explicit FTaxCodes(QWidget *parent = nullptr);

    Q_INVOKABLE void SelectTaxDetails();
    void GrdTax_DblClick(int row);

    QTableWidget *GrdTax = nullptr;
    QPushButton *cmdCancel = nullptr;
};

} // namespace tarvik::accounts::masters::forms
