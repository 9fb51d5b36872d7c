#pragma once

#include <QString>
#include <QVariantList>

namespace tarvik::core::inline ui {

// The big pick list ("Select From....") as the core's own forms reach it: the lookup folder
// builds on the core, so the core cannot call its dialog; src/lookup installs this port when it
// registers its forms, as the main window installs MainWindowPort.
//
//     pickFromList({sql, {}, heading, 3255, 5625, 4500, 3350, "FSetAlert", "SelectAction"});
//
// The chosen row goes back into the caller through firstReturnTable() (CallerKeyedReturn).

struct PickListRequest {
    QString sql;                                     // display columns first, the key last
    QVariantList values;                             // bound values of the statement
    QString heading;                                 // the grid's format string
    qint64 height = 0, width = 0, top = 0, left = 0; // twips
    QString callerForm;
    QString returnKey;
};

class PickListPort {
public:
    virtual ~PickListPort() = default;
    // Fills the list and shows it modally when it holds a line; false when there was none to
    // choose from.
    virtual bool pickFromList(const PickListRequest &request) = 0;
};

// Installs the pick list (nullptr removes it).
void installPickList(PickListPort *port);
// Fills and shows the installed pick list; false (nothing shown) without one.
bool pickFromList(const PickListRequest &request);

} // namespace tarvik::core::ui
