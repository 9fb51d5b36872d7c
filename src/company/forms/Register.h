#pragma once

namespace tarvik::company::forms {

// Company, financial year and administration: forms, commands and return rows.
void registerAll();

// The return rows and pick-list rules of the subsystem's forms.
void registerReturnRows();

} // namespace tarvik::company::forms
