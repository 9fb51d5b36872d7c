#pragma once

namespace tarvik::company::forms {

// Registers the administration forms: FAdminExplorer, FUsers, FRoles, FModules, FMDetails and
// FMessage.
void registerAdminForms();

} // namespace tarvik::company::forms
