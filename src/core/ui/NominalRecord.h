#pragma once

#include <QtGlobal>

namespace tarvik::core::inline ui {

// Opens a nominal account in its record form for editing, as report rows do: "Nominal" into the
// account-kind panel, the record form unloaded and loaded afresh with vnRecordCode = code and
// vbEditRecord set, on its first tab, shown (not modal). False, doing nothing, while no
// subsystem has registered FNomRecord or when the user lacks the nominal record's right.
bool openNominalRecord(qint64 code);

} // namespace tarvik::core::inline ui
