#pragma once

#include <QString>

namespace tarvik::core::inline ui::formNames {

// Registry names of forms that a folder other than their owner opens or closes.
inline const QString Company = QStringLiteral("FCompany");           // company
inline const QString TravelExplorer = QStringLiteral("FInvTravel");  // travel/reference
inline const QString TravelSearch = QStringLiteral("FTravelSearch"); // travel/reference
inline const QString Folder = QStringLiteral("FFolder");             // travel/folder

} // namespace tarvik::core::inline ui::formNames
