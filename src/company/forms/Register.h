#pragma once

namespace tarvik::company::forms {

// Company, financial year and administration: forms, commands and return rows.
void registerAll();

// The return rows and pick-list rules of the subsystem's forms.
void registerReturnRows();
// The company, year and administration commands of the menus and the developer panel.
void registerCommands();

} // namespace tarvik::company::forms
