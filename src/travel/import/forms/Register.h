#pragma once

namespace tarvik::travel::import::forms {

// Reservation-system import: registers the subsystem's forms, commands, quick-menu codes and return
// rows.
void registerAll();

// The parts of registerAll (the forms in Register.cpp, the others each in its own file).
void registerForms();
void registerCommands();
void registerReturnRows();

} // namespace tarvik::travel::import::forms
