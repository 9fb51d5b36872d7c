#pragma once

#include "core/grid/STDGRID.h"
#include "platform/Money.h"
#include "travel/folder/FolderColumns.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tarvik::travel::folder {

class FolderWindow;
struct FolderLookup;

// The editing rules of the folder's other-service grids: car, tour, rail, cruise and transfers
// (one rule table, ServiceGridRules in ServiceGrids.cpp, one row per grid), insurance and other
// products. It sets the hooks of the window's STDGRIDs once and reacts to them: dates checked
// and rewritten on leaving, days and amounts worked out, the default VAT of a service, the pick
// lists of the lookup buttons and their answers, the item dialog's opening, and a pricing rebuild
// after every change.
//
//     ServiceGrids &s = window.services();
//     s.openLookup = [](const FolderLookup &l) { ... };   // the view shows the list
//     s.pickReturned("SuppCar", {"Hertz", "HZ", "31", "31"}); // the list's answer, then Enter
//
// It writes nothing to the database; the folder save stores the grids.
class ServiceGrids : public QObject {
    Q_OBJECT
public:
    explicit ServiceGrids(FolderWindow &window);

    // ---- What the view supplies ----
    std::function<void(const FolderLookup &)> openLookup;
    // The item dialog of a car, tour or rail row (the grid's current row).
    std::function<void(FolderGrid grid)> openItemDialog;
    // cmdDate: the pop-up calendar for the insurance date cell ("InsDate").
    std::function<void()> openInsuranceCalendar;

    // The pick list of the grid's lookup button in its current column; none elsewhere.
    std::optional<FolderLookup> lookupFor(FolderGrid grid) const;
    // A pick list's answer by its return key (the chosen row's columns from the first): the
    // cells and the editor are written, then Enter moves on. False for a key of no grid here.
    bool pickReturned(const QString &key, const QStringList &cells);

    // A click on a car, tour or rail row of a folder past Saved opens its item dialog; a
    // double-click in the grid's text editor always does.
    void gridClicked(FolderGrid grid);
    void editorDoubleClicked(FolderGrid grid);

    // The change step of a grid's text editor: the amount rules, then the pricing rebuild.
    void txtGrdCar_Change();
    void txtGrdTour_Change();
    void txtGrdRail_Change();
    void GrdRail_LeaveCell();

    // The character the grid's text editor takes for a typed one; 0 refuses it (a cell filled
    // by its pick list only, a policy already invoiced, the column's key filter).
    int filterKey(FolderGrid grid, int keyAscii) const;
    // An arrow key in the grid's open editor; true when the grid's own rule took it.
    bool editorKey(FolderGrid grid, int key);

    // The units of the product whose Description was left last (cmbOtherUnit's list).
    const QStringList &otherUnits() const { return otherUnits_; }

    // Payable of a policy: the commission comes off the premium net of VAT, the VAT part is
    // passed on whole; four places, half away from zero.
    static platform::Money insurancePayable(platform::Money gross, platform::Money vatPercent,
                                            platform::Money commissionPercent);
    // Qty x Rate, and that plus VAT at the percentage, as plain decimal text with every digit.
    static QString exactAmount(const QString &qty, const QString &rate);
    static QString exactTotal(const QString &qty, const QString &rate, const QString &vatPercent);

    // What sets one grid apart from the others (ServiceGrids.cpp).
    struct Rules;

private:
    const Rules *rulesOf(FolderGrid grid) const;
    void configure(FolderGrid grid);
    void beforeStart(FolderGrid grid, int row, int col);
    void whenStart(FolderGrid grid, core::GridEditor kind, int row, int col);
    void beforeFinish(FolderGrid grid, int col, QVariant &value);
    void whenFinish(FolderGrid grid, core::GridEditor kind, int row, int col);
    void whenEditing(FolderGrid grid, core::GridEditor kind, int row, int col);
    void arrowKey(FolderGrid grid, core::GridEditor kind, int key, int row, int col, bool &handled);
    void editorChanged(FolderGrid grid);
    void openItem(FolderGrid grid);
    void defaultVat(FolderGrid grid, int row);
    void insuranceDays(int row);
    void insurancePayableOf(int row);
    void otherProduct(int row);
    bool isDateColumn(FolderGrid grid, int col) const;
    QString programDate() const;

    FolderWindow &window_;
    QStringList otherUnits_;
};

} // namespace tarvik::travel::folder
