#pragma once

namespace tarvik::platform::ui {

// Shows the program's message and input boxes as real dialogs (the program and the set-up
// companion install them at start; tests answer through a scripted responder instead).
void installMessageBoxes();

} // namespace tarvik::platform::ui
