#pragma once

namespace tarvik::trading::sales::forms {

// Sales and service invoicing: registers the subsystem's forms, commands, quick-menu codes and
// return rows.
void registerAll();

// The parts of registerAll, each in its own file.
void registerForms();
void registerCommands();
void registerReturnRows();
// The manual sales window's pick-list returns.
void registerManualSalesRows();
void registerServiceReturnRows();

} // namespace tarvik::trading::sales::forms
