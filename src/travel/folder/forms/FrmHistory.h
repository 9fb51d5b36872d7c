#pragma once

#include "travel/folder/FolderWindow.h"

namespace tarvik::travel::folder::forms {

class FDetails;

// The options frame of FDetails ("Options" beside the folder's notes): option date, marketing
// code, "Ticket Delivered", "Quotes only" and the receipt state. Its OK hands the values to the
// folder window; nothing is written until the folder is saved.
void registerFrmHistory();
// Fills the frame from the window (FrmHistory of the loaded FDetails) and shows it modally.
void showFolderOptions(FolderWindow &window);
// The two halves of that, for the dialog and its tests.
void fillFolderOptions(FDetails &details, const FolderOptions &options);
FolderOptions takeFolderOptions(const FDetails &details);

} // namespace tarvik::travel::folder::forms
