#pragma once

namespace tarvik::company::forms {

// Registers FCompany, FYearChange, FYearEnd and FCompPreference in the form registry.
void registerCompanyForms();

} // namespace tarvik::company::forms
