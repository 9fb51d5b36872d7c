#pragma once

namespace tarvik::lookup {

// The pick-list dialogs.
void registerAll();

} // namespace tarvik::lookup
