#pragma once

namespace tarvik::company::forms {

// Registers the maintenance forms: FClearDatabase, FToolsM and FWorkshop.
void registerMaintenanceForms();

} // namespace tarvik::company::forms
