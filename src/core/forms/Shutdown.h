#pragma once

#include <functional>

namespace tarvik::core::forms {

// The one way the program ends. An orderly end (the main window closed, the easy menu's Exit)
// first unloads the travel search window and the company forms and gives the user back the short
// date format; an immediate end (the stop file, a cancelled data-folder choice, a failed restart)
// only leaves the event loop.
enum class Shutdown { Orderly, Immediate };

void shutDownProgram(Shutdown how);

// How the event loop is left; tests record it instead. Empty: QCoreApplication::exit(0).
void setProgramEnder(std::function<void()> ender);

} // namespace tarvik::core::forms
