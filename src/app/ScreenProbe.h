#pragma once

#include <QString>

namespace tarvik::app {

// Tells a test that drives the program with real mouse and keys where its controls lie, so the
// test finds them whatever fonts and window manager the machine has. Started only when the
// environment variable TARVIK_SCREEN_PROBE names a local socket; the program then listens there
// and answers one JSON line per request line:
//
//     {"ask":"widget","name":"txtGridPass"}            the shown control of that name
//     {"ask":"widget","name":"chkItinerary","index":1} a control array's member by its "Index"
//     {"ask":"cell","grid":"GrdPass","row":1,"col":1}  a grid cell (row 1 = first data row)
//     {"ask":"action","name":"Folder"}                 the shown button of a tool bar's command
//     {"ask":"tab","name":"SSFolder","text":"Pricing"}  a tab, by its text or "index"
//     {"ask":"state"}                                  active window, focus, open top windows
//
// A widget request may name an ancestor ("in") to choose among controls of one name. Places are
// rectangles ("x","y","w","h") inside the top window whose X window is "wid": the X server knows
// where that lies better than the program while the window manager moves it. A "caret" of n in
// a widget or cell request adds the point where the text shown there has its boundary before
// character n ("caretX","caretY"). Texts of password boxes are never given. The probe reads
// only; nothing changes but a cell scrolled into view.
void startScreenProbe(const QString &socketName);

} // namespace tarvik::app
