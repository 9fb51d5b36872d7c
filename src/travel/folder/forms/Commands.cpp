#include "travel/folder/forms/Register.h"

namespace tarvik::travel::folder::forms {

void registerCommands() {}

} // namespace tarvik::travel::folder::forms
