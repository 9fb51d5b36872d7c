#pragma once

#include "travel/folder/FolderColumns.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tarvik::travel::folder {

class FolderWindow;

// The item frames of FDetails (FrmCar, FrmTour, FrmRail) without widgets: one car, tour or rail
// row of the folder window in more detail. Opening fills the fields from the grid's current row;
// the supplier comes by user code or pick list with its commission basis, the amount in the
// item's currency converts to home currency by CURN100's rate, and Save works out the payable
// (PayableFromHC) and writes every field back into the row, then rebuilds the pricing grid.
// Cancel writes nothing. Nothing reaches the database: the folder save stores the row.
//
//     ServiceItemDialog d(window, FolderGrid::GrdCar);   // the car grid's current row
//     d.setField("txtCarLC", "70");  d.amountLeft();     // Amount in HC from the rate
//     d.save();
//
// Fields are kept by their controls' names as texts, date pickers as "dd/MMM/yyyy"; Tags apart.
class ServiceItemDialog {
public:
    ServiceItemDialog(FolderWindow &window, FolderGrid grid);

    FolderGrid grid() const { return grid_; }
    // "FrmCar", "FrmTour" or "FrmRail".
    QString frameName() const;
    // The control of a role: "UCode", "Supplier", "SuppName" (the name label), "Curr", "LC", "HC",
    // "CommOn", "DateIn", "DateOut", "Days", "Rate", "KM", "From", "To".
    QString control(const QString &role) const;

    QString field(const QString &control) const { return fields_.value(control); }
    void setField(const QString &control, const QString &text) { fields_.insert(control, text); }
    QString tag(const QString &control) const { return tags_.value(control); }
    void setTag(const QString &control, const QString &text) { tags_.insert(control, text); }
    QStringList fieldNames() const { return fields_.keys(); }

    // The user code typed: the supplier by PRTYUSRCODE; the basis stays as it is.
    void userCodeChanged();
    // Car and tour: a date changed gives the days between them (no extra day); typed days move
    // the end date.
    void dateChanged();
    void daysChanged();
    // Car: Amount in LC = rate x kilometres.
    void rateOrKmLeft();
    // Amount in LC left: the currency's rate from CURN100 (0 when unknown) and Amount in HC.
    void amountLeft();
    // The pick lists' answers (the chosen row's columns from the first).
    void supplierPicked(const QStringList &cells);
    void currencyPicked(const QStringList &cells);
    void stationPicked(bool from, const QStringList &cells);
    // Writes the row, runs the grid's change step and the pricing rebuild.
    void save();

    qint64 productCode() const;

private:
    struct Exchange;
    const std::vector<Exchange> &exchange() const;
    void open();

    FolderWindow &window_;
    FolderGrid grid_;
    QHash<QString, QString> fields_;
    QHash<QString, QString> tags_;
};

} // namespace tarvik::travel::folder
