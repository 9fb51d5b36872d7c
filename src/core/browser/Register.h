#pragma once

namespace tarvik::core::browser {

// Registers the browser window FExplorer with its web engine view (the program only).
void registerBrowserForms();

} // namespace tarvik::core::browser
