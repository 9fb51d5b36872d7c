#pragma once

#include "core/grid/GridCells.h"
#include "trading/common/AccountGrid.h"

#include <QMap>
#include <QStringList>
#include <vector>

namespace tarvik::trading::common {

// The extra account rows of a stock document: the user's grid (columns code, name, narration,
// debit, credit; rows 1 to nextRow - 1 in use) and the account grid that shows them after the
// computed rows. The sales and purchase windows keep their messages and focus; the rows live here.

// Puts the five values (code first) in: every row of that account takes them, else the next free
// row (one row is added when the grid is full). Nothing without an account code.
void putExtraRow(core::GridCells &extras, int &nextRow, const QStringList &values);

// The entry row's boxes (txtAccCode, txtAccountName, txtNarration, txtDebit, txtCredit) put in as
// above, then emptied.
void takeExtraRowEntry(QMap<QString, QString> &boxes, core::GridCells &extras, int &nextRow);

// Delete on row `accountRow` of the account grid: on a row with an account, asks "Do you want To
// Delete the Current Row"; Yes removes the extra row it shows from both grids (each keeps its row
// count), a computed row is refused with "Deletion is Not Possiable".
enum class ExtraRowDeletion { NotAsked, Declined, Removed, Refused };
ExtraRowDeletion deleteExtraRow(core::GridCells &accounts, core::GridCells &extras, int accountRow,
                                int &nextRow);

// The extra rows with an account, as lines for the account-grid builder; an empty side stays
// empty.
std::vector<AccountLine> extraLines(const core::GridCells &extras);

} // namespace tarvik::trading::common
