#pragma once

namespace tarvik::company::forms {

// Company, financial year and administration: forms, commands and return rows.
void registerAll();

} // namespace tarvik::company::forms
