#pragma once

#include "core/ui/ExploringWindow.h"
#include "travel/reference/TravelExplorerViews.h"

#include <functional>

class QWidget;

namespace tarvik::travel::reference::forms {

// What the travel and products explorers share: a view of TravelExplorerViews as the explorer's
// view (columns as shares of the window; twips columns are sized by the window), its rows, and
// the opening of registered forms.

core::ExplorerView explorerView(const QString &name, bool others);
// Appends the rows of a view after the first `skip`, at most `limit` of them (-1: all the rest),
// and tells in `rows.more` whether more lie beyond.
void fillRows(const platform::Db &db, TravelListRequest request, core::ExplorerRows &rows,
              int skip = 0, int limit = -1);

// The view reads the rows of the request `request` makes of each fill; a view read in blocks
// (travelViewInBlocks) is counted with it and read as it shows.
using RequestOfFill = std::function<TravelListRequest(const core::ExplorerFill &)>;
void readViewRows(core::ExplorerView &view, bool others, RequestOfFill request);

// The text of a row that a double-click opens; "" for no row or a row without text.
QString openableRowText(const core::TextTableModel &model, int row);

// The pop-up menu a right click shows for the mirrored panel's text: only the product and order
// lists have one.
QString listPopupMenu(const QString &panelText);

// A registered form shown through the main window (modal or not); nullptr, and nothing opened,
// for a form nobody registered.
QWidget *showRegisteredForm(const QString &name, bool modal);

// The travel explorer, when open, lists its view again: a master saved in its record form shows
// there at once.
void refreshTravelExplorer();

// A city or airline row: its right asked first ("" for none), then the city form or the airline
// form on its code, modal; the airline goes to its companion program when the settings name one.
void openCityOrAirline(const QString &view, const QString &code, const QString &moduleId);

} // namespace tarvik::travel::reference::forms
