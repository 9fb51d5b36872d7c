#include "travel/folder/forms/Register.h"

namespace tarvik::travel::folder::forms {

void registerReturnRows() {}

} // namespace tarvik::travel::folder::forms
