#include "reports/books/forms/Register.h"

namespace tarvik::reports::books::forms {

void registerAll() {
    registerCommands();
    registerReturnRows();
}

} // namespace tarvik::reports::books::forms
