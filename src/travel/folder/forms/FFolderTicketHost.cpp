/*
 * Answers questions about the open folder and edits the rows of its ticket grid. The getters read
 * text boxes, the status and the grid straight from model_, while folderEditable() looks at the
 * grid widget itself. The two methods that change rows write to the model first and then emit
 * stateChanged() once, so listeners see the finished row.
 */
#include "travel/folder/forms/FFolder.h"

namespace tarvik::travel::folder::forms {

QString FFolder::folderNumber() const {
    return model_->box(QStringLiteral("txtFolder"));
}

int FFolder::folderStatusIndex() const {
    return model_->status();
}

// "No Edit" disables every named control, the ticket grid too, which the status lock never does.
bool FFolder::folderEditable() const {
    const auto *grid = findChild<QWidget *>(QStringLiteral("GrdAirTickets"));
    return grid && grid->isEnabledTo(this);
}

QString FFolder::folderPartyCode() const {
    return model_->box(QStringLiteral("txtPartyCode"));
}

QString FFolder::folderBookedBy() const {
    return model_->box(FolderWindow::arrayName(QStringLiteral("txtBookedBy"), 0));
}

QString FFolder::folderBranch() const {
    return model_->box(FolderWindow::arrayName(QStringLiteral("txtBookedBy"), 1));
}

QString FFolder::folderProfitCentre() const {
    return model_->box(QStringLiteral("txtCC"));
}

int FFolder::currentTicketRow() const {
    return model_->ticketRow();
}

int FFolder::ticketRows() const {
    return model_->GrdAirTickets.Rows();
}

QStringList FFolder::ticketLine(int row) const {
    QStringList cells;
    const core::STDGRID &grid = model_->GrdAirTickets;
    for (int col = 0; col < grid.Cols(); ++col)
        cells << grid.Grd(row, col);
    return cells;
}

void FFolder::setTicketLine(int row, const QStringList &cells) {
    core::STDGRID &grid = model_->GrdAirTickets;
    // A short list leaves the remaining columns as they were, and surplus cells are dropped.
    for (int col = 0; col < grid.Cols() && col < cells.size(); ++col)
        grid.setGrd(row, col, cells.at(col));
    emit model_->stateChanged();
}

void FFolder::removeTicketLine(int row) {
    core::GridCells &cells = model_->GrdAirTickets.cells();
    if (row < 1 || row >= cells.Rows())
        return;
    // Appending after the removal keeps the row count constant: with 10 rows, removing row 3 moves
    // rows 4 to 9 up one place.
    cells.removeRowAt(row);
    cells.appendRow();
    emit model_->stateChanged();
}

} // namespace tarvik::travel::folder::forms
