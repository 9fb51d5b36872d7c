// The passenger tab and the ten itinerary tabs: each grid a view of the window's grid with its
// floating editor. The frames of each service (segments, tickets, hotel ...) add theirs.
#include "travel/folder/forms/FFolder.h"

#include "core/forms/GridBinding.h"
#include "core/ui/FormBuilder.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvik::travel::folder::forms {

namespace {

struct ItineraryGrid {
    FolderGrid grid;
    QTableView *FFolder::*view;
    const char *editor; // nullptr: the grid is filled from its frame only
};

const ItineraryGrid kItineraryGrids[] = {
    {FolderGrid::GrdAirSeg, &FFolder::GrdAirSeg, nullptr},
    {FolderGrid::GrdAirTickets, &FFolder::GrdAirTickets, "txtGrdAirTick"},
    {FolderGrid::GrdHotel, &FFolder::GrdHotel, "txtGrdHotel"},
    {FolderGrid::GrdCar, &FFolder::GrdCar, "txtGrdCar"},
    {FolderGrid::GrdTour, &FFolder::GrdTour, "txtGrdTour"},
    {FolderGrid::GrdRail, &FFolder::GrdRail, "txtGrdRail"},
    {FolderGrid::GrdCruise, &FFolder::GrdCruise, "txtGrdCruise"},
    {FolderGrid::GrdInsurance, &FFolder::GrdInsurance, "txtGrdInsurance"},
    {FolderGrid::GrdOthers, &FFolder::GrdOthers, "txtGrdOthers"},
    {FolderGrid::GrdTransfers, &FFolder::GrdTransfers, "txtGrdTransfers"},
};

// Columns past the headings carry codes and serial numbers the user does not see.
void applyWidths(QTableView *view, FolderGrid grid) {
    const QList<qint64> widths = folderGridWidths(grid);
    for (int c = 0; c < widths.size(); ++c) {
        view->setColumnHidden(c, widths.at(c) == 0);
        if (widths.at(c) > 0)
            view->setColumnWidth(c, core::twipsToPixels(widths.at(c)));
    }
}

} // namespace

QTableView *FFolder::bindGrid(QWidget *page, FolderGrid grid, const char *editorName) {
    const QString name = QString::fromLatin1(folderGrid(grid).name);
    auto *view = core::namedChild<QTableView>(page, name);
    QLineEdit *editor = nullptr;
    if (editorName) {
        editor = core::namedChild<QLineEdit>(view, QString::fromLatin1(editorName));
        // The binding passes the editor's text to the grid; the window does not keep it as a box.
        editor->setProperty("gridEditor", true);
    }
    auto *binding = new core::forms::GridBinding(model_->grid(grid));
    binding->SetAllObjects(view, editor, nullptr, serviceGridCombo(view, grid), nullptr);
    bindings_.insert(int(grid), binding);
    applyWidths(view, grid);
    // Emptying the grid resets the view's columns.
    connect(&model_->grid(grid).cells(), &QAbstractItemModel::modelReset, view,
            [view, grid] { applyWidths(view, grid); });
    (new QVBoxLayout(page))->addWidget(view);
    return view;
}

QWidget *FFolder::buildPassengerTab() {
    auto *page = new QWidget;
    GrdPass = bindGrid(page, FolderGrid::GrdPass, "txtGridPass");
    bindPassengerEditors();
    return page;
}

QWidget *FFolder::buildItineraryTab(int tab) {
    const ItineraryGrid &g = kItineraryGrids[tab];
    if (g.grid == FolderGrid::GrdAirTickets)
        return buildTicketTab();
    auto *page = new QWidget;
    this->*g.view = bindGrid(page, g.grid, g.editor);
    return page;
}

} // namespace tarvik::travel::folder::forms
