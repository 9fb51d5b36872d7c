#pragma once

namespace tarvik::app {

// Every subsystem registers its own forms, commands, quick-menu codes and return rows. The
// program and the main window's tests call this one list.
void registerSubsystems();

} // namespace tarvik::app
