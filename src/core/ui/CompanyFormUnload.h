#pragma once

#include <QStringList>

namespace tarvik::core::inline ui {

// The forms that hold company data, in the order UnloadCompanyForms closes them.
QStringList companyFormNames();
// Closes every form that holds company data; a form that is not loaded is skipped.
void UnloadCompanyForms();

} // namespace tarvik::core::inline ui
