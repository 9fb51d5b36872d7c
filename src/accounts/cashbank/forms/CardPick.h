#pragma once

#include "lookup/LookupQuery.h"

#include <QString>

class QWidget;

namespace tarvik::accounts::cashbank::forms {

// Fills the program-wide pick list for a card window (width 5625, height 3255 twips, at the
// given place) and shows it when it lists a row: modally, or not (the processor grid's card
// type list). The list writes the chosen row back into the window through the return rows.
void cardPick(QWidget *form, const lookup::LookupQuery &query, const QString &heading,
              const QString &returnKey, qint64 topTwips, qint64 leftTwips, bool modal = true);

} // namespace tarvik::accounts::cashbank::forms
