#include "travel/import/forms/Register.h"

namespace tarvik::travel::import::forms {

void registerAll() {
    registerCommands();
    registerReturnRows();
}

} // namespace tarvik::travel::import::forms
