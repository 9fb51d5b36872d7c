#pragma once

namespace tarvik::travel::folder::forms {

// Travel folder: registers the subsystem's forms, commands, quick-menu codes and return rows.
void registerAll();

// The parts of registerAll, each in its own file.
void registerForms();
void registerCommands();
void registerReturnRows();
void registerHotelReturnRows();

} // namespace tarvik::travel::folder::forms

namespace tarvik::travel::folder::forms {
// The refund-date frame of FDetails (FolderDocumentCommands.cpp).
void registerRefundDateFrame();
} // namespace tarvik::travel::folder::forms
