#pragma once

#include <QString>

namespace tarvik::travel::import::forms {

// Opens the record of a code a booking brought that the lists lack: view "Airways" (the airways
// companion when it is in use, else FAirways) or "CityCodes" (FCity), with the code in its Id
// box, the travel explorer switched to that view first.
void openReferenceRecord(const QString &view, const QString &code);

} // namespace tarvik::travel::import::forms
