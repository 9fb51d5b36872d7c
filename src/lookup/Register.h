#pragma once

namespace tarvik::lookup {

// The pick-list dialogs and their own return rules.
void registerAll();

} // namespace tarvik::lookup
