#pragma once

namespace tarvik::core::forms {

// Registers the login window (frmLogin) in the form registry.
void registerIdentityForms();

} // namespace tarvik::core::forms
