#include "accounts/masters/forms/Register.h"

namespace tarvik::accounts::masters::forms {

void registerReturnRows() {}

} // namespace tarvik::accounts::masters::forms
