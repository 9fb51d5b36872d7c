#pragma once

namespace tarvik::company::forms {

// Company, financial year and administration: forms, commands and return rows.
void registerAll();

// The company, year and administration commands of the menus and the developer panel.
void registerCommands();

} // namespace tarvik::company::forms
