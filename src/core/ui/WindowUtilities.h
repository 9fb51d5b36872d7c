#pragma once

#include <QString>

class QUrl;
class QWidget;

namespace tarvik::core::inline ui {

// Window placement and shape.
// The form's top comes just under the main window's toolbar, centred in the main window's width.
void PlaceUnderToolbar(QWidget *form);
// Rounded corners (10 x 10 pixel ellipses) on the form's window.
void RoundFormCorners(QWidget *form);

// Topmost switch: flag -1 places the window above all others, any other value removes it from
// the topmost band; position and size are kept. Gives back 1 in flag when it was done, 0 when not.
void SetWindowTopmost(QWidget *form, short &flag);
// The "Always on top" command added to a window's own menu; it switches the easy menu.
void AddAlwaysOnTopMenu(QWidget *window);
void RestoreWindowProc(QWidget *window);

// Web pages: the address completed with a scheme and opened by the desktop's opener; only http
// and https addresses are opened. True when the opener took it.
bool OpenUrl(const QString &address);
// The address as an http or https address with a host, scheme completed as AddWebScheme does;
// an invalid QUrl for anything else (a local file, a script, another scheme).
QUrl WebUrl(const QString &address);
// The text as it is when it begins with "https://" or "http://" (any case), else "http://" + text.
QString AddWebScheme(const QString &text);

// Closes the program's top-level window whose title is exactly `title`; nothing when none is.
void CloseWindowByTitle(const QString &title);

} // namespace tarvik::core::inline ui
