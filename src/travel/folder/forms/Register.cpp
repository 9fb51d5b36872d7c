#include "travel/folder/forms/Register.h"

namespace tarvik::travel::folder::forms {

void registerAll() {
    registerCommands();
    registerReturnRows();
}

} // namespace tarvik::travel::folder::forms
