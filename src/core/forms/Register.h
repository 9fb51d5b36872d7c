#pragma once

namespace tarvik::core::forms {

// The core's windows (main window, login, pop-ups) and its own commands.
void registerAll();

// The return rows and pick-list rules of the core's own forms.
void registerReturnRows();

} // namespace tarvik::core::forms
