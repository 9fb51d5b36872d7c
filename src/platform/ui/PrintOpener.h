#pragma once

namespace tarvik::platform::ui {

// Plain-text prints go to the desktop: the written print file is opened with the desktop's
// opener, which prints or shows it (the program installs this at start).
void installPrintOpener();

} // namespace tarvik::platform::ui
