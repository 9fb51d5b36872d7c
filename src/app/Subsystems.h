#pragma once

namespace tarvik::app {

// Every subsystem's registration, in the order they build on each other: forms, commands,
// quick-menu codes, return rows and pick-list rules. Runs once per process.
void registerSubsystems();

// Only the return rows and pick-list rules of every subsystem (the same functions
// registerSubsystems calls), for tests that drive the pop-ups without the program's forms.
// Runs once per process; a process calls this or registerSubsystems, not both.
void registerSubsystemReturnRows();

} // namespace tarvik::app
