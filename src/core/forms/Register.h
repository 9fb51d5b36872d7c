#pragma once

namespace tarvik::core::forms {

// The core's windows (main window, login, pop-ups) and its own commands.
void registerAll();

// The return rows and pick-list rules of the core's own forms.
void registerReturnRows();
// The core's commands: login, dates, the window, help, exit, companions and repairs.
void registerCommands();

} // namespace tarvik::core::forms
