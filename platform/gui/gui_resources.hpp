// Menus, accelerators, toolbars and string tables written as C++ tables
// of numeric command ids, and the actions built from them: one action per
// id, shared by its menu item, toolbar button and keys.
#pragma once

#include <functional>
#include <map>
#include <span>
#include <vector>

class QAction;
class QIcon;
class QMainWindow;
class QMenu;
class QToolBar;

inline constexpr int kGuiPopup = 0;
inline constexpr int kGuiSeparator = -1;

// One row of a menu tree: depth 0 is a menu of the bar; a popup (id
// kGuiPopup) holds the rows of the next depth that follow it.
struct GuiMenuItem {
    int depth;
    const char* text;
    int id;
};

// Keys as Qt writes them ("Ctrl+Shift+Z").
struct GuiAccelerator {
    const char* keys;
    int id;
};

// "status-bar prompt\ntool tip"; either part may be absent.
struct GuiString {
    int id;
    const char* text;
};

struct GuiCommands {
    std::map<int, QAction*> actions;
    std::vector<QMenu*> menus;        // the bar's menus in order
    std::vector<QMenu*> all_menus;    // with every popup
    // Called with the id of every triggered command.
    std::function<void(int)> dispatch;

    QAction* action(int id) const;
};

void gui_build_menu_bar(QMainWindow* window, std::span<const GuiMenuItem> items,
                        GuiCommands& commands);
// Keys of ids without an action get a hidden action of the window, so
// that they reach dispatch like every other command.
void gui_add_accelerators(QMainWindow* window, std::span<const GuiAccelerator> keys,
                          GuiCommands& commands);
// Buttons by id, kGuiSeparator between groups.
QToolBar* gui_build_toolbar(QMainWindow* window, std::span<const int> buttons,
                            GuiCommands& commands, const std::function<QIcon(int)>& icon);
void gui_apply_strings(std::span<const GuiString> strings, GuiCommands& commands);
// Text of string id, "" when absent.
const char* gui_string(std::span<const GuiString> strings, int id);
