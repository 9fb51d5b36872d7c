/*
 * Registers nothing: the function is empty, and registerAll still calls it.
 */
#include "travel/import/forms/Register.h"

namespace tarvik::travel::import::forms {

void registerReturnRows() {}

} // namespace tarvik::travel::import::forms
