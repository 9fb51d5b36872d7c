#pragma once

#include <QStringList>

namespace tarvik::core::inline ui {

// The forms that hold company data, in the order UnloadCompanyForms closes them.
QStringList companyFormNames();
// Closes every form that holds company data (the listed ones, then those the subsystems added);
// a form that is not loaded is skipped.
void UnloadCompanyForms();
// A subsystem's form that shows company data too: closed with the company or year.
void addCompanyForm(const QString &name);

} // namespace tarvik::core::inline ui
