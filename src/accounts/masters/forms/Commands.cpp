#include "accounts/masters/forms/Register.h"

namespace tarvik::accounts::masters::forms {

void registerCommands() {}

} // namespace tarvik::accounts::masters::forms
