#pragma once

namespace tarvik::core::forms {

// The core's windows (main window, login, pop-ups) and its own commands.
void registerAll();

} // namespace tarvik::core::forms
