#pragma once

#include <QStyle>
#include <span>

namespace tarvik::core::forms {

// The main window's menus and toolbar as data. FMain builds its menu bar, toolbar and drop-down
// menus from these tables; each entry runs a command by id (core/ui/Commands.h), so a menu entry,
// a toolbar button, a drop-down entry and a quick-menu code of one command share its handler.

struct MenuEntry {
    enum class Kind { TopMenu, SubMenu, Entry, Toggle };
    Kind kind;
    const char *name; // the given name: the action's (and menu's) objectName
    const char *caption;
    const char *parent;  // the menu it sits in; nullptr for a top menu
    const char *command; // nullptr: an entry that does nothing (and stays enabled)
    int shortcut = 0;    // a QKeyCombination's combined value; 0: none
    bool visible = true;
    // The entry acts as this toolbar button (runs its command after the button's own step).
    int toolbarButton = 0;
};

struct ToolbarButton {
    int index; // 1..29; an index without a button is a separator
    const char *caption;
    QStyle::StandardPixmap icon;
    const char *command; // nullptr: the button acts only through its drop-down (or not at all)
};

struct DropDownEntry {
    int button;
    const char *caption;
    const char *key; // the entry's given key (TBar_ButtonMenuClick)
    const char *command;
};

std::span<const MenuEntry> mainMenuEntries();
std::span<const ToolbarButton> toolbarButtons();
std::span<const DropDownEntry> toolbarDropDowns();

// A toolbar button by its index, a drop-down entry by its key; nullptr when there is none.
const ToolbarButton *toolbarButtonEntry(int index);
const DropDownEntry *dropDownEntry(const QString &key);

} // namespace tarvik::core::forms
