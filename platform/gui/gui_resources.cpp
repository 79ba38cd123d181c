/*
 * Turns tables of command ids into menus, keys and toolbar buttons. The builders all get their
 * actions from command_action, which keeps one QAction per id in GuiCommands, so enabling or
 * checking it shows everywhere it appears. Triggering it calls dispatch with the id. Build the
 * menus first, since they supply the texts, and apply the strings last, since ids without an
 * action are skipped.
 */
#include "gui_resources.hpp"

#include <cstring>

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

QAction* GuiCommands::action(int id) const
{
    auto it = actions.find(id);
    return it == actions.end() ? nullptr : it->second;
}

namespace {

QAction* command_action(QObject* owner, GuiCommands& commands, int id, const char* text)
{
    // The first caller's text stays: an action first made for a key or a button has an empty text,
    // and a later menu row does not fill it in.
    if (QAction* a = commands.action(id))
        return a;
    auto* a = new QAction(QString::fromUtf8(text), owner);
    a->setData(id);
    // The lambda refers to commands itself, which must stay at its address as long as the actions
    // live. dispatch is looked up at each trigger, so it may be set after building.
    QObject::connect(a, &QAction::triggered, owner, [&commands, id] {
        if (commands.dispatch)
            commands.dispatch(id);
    });
    commands.actions[id] = a;
    return a;
}

}  // namespace

void gui_build_menu_bar(QMainWindow* window, std::span<const GuiMenuItem> items,
                        GuiCommands& commands)
{
    QMenuBar* bar = window->menuBar();
    std::vector<QMenu*> open;    // the popup at each depth
    for (const GuiMenuItem& item : items) {
        // Closes the popups deeper than this row: after rows of depth 2, a row of depth 1 leaves
        // one popup open, and back() is the bar's menu. Depth may grow only by one, right after a
        // popup row, or null entries would fill the gap. Depth 0 must be a popup, as back() needs
        // an open menu.
        open.resize(item.depth);
        QString text = QString::fromUtf8(item.text);
        if (item.id == kGuiPopup) {
            QMenu* menu = item.depth == 0 ? bar->addMenu(text) : open.back()->addMenu(text);
            if (item.depth == 0)
                commands.menus.push_back(menu);
            commands.all_menus.push_back(menu);
            open.push_back(menu);
        } else if (item.id == kGuiSeparator) {
            open.back()->addSeparator();
        } else {
            open.back()->addAction(command_action(window, commands, item.id, item.text));
        }
    }
}

void gui_add_accelerators(QMainWindow* window, std::span<const GuiAccelerator> keys,
                          GuiCommands& commands)
{
    for (const GuiAccelerator& key : keys) {
        // Asked before command_action creates the action. A new one sits in no menu or toolbar,
        // and Qt honours a shortcut only once its action belongs to a widget.
        bool fresh = commands.action(key.id) == nullptr;
        QAction* a = command_action(window, commands, key.id, "");
        if (fresh)
            window->addAction(a);
        // setShortcuts replaces the whole list, so the new key is added to the old ones; a command
        // can have several.
        QList<QKeySequence> list = a->shortcuts();
        list.append(QKeySequence(QString::fromUtf8(key.keys)));
        a->setShortcuts(list);
    }
}

QToolBar* gui_build_toolbar(QMainWindow* window, std::span<const int> buttons,
                            GuiCommands& commands, const std::function<QIcon(int)>& icon)
{
    auto* bar = new QToolBar(window);
    for (int id : buttons) {
        if (id == kGuiSeparator) {
            bar->addSeparator();
            continue;
        }
        QAction* a = command_action(window, commands, id, "");
        if (icon)
            a->setIcon(icon(id));
        bar->addAction(a);
    }
    // The bar is a child of the window but not yet docked; the caller adds it to a toolbar area.
    return bar;
}

void gui_apply_strings(std::span<const GuiString> strings, GuiCommands& commands)
{
    for (const GuiString& s : strings) {
        QAction* a = commands.action(s.id);
        if (!a)
            continue;
        QString text = QString::fromUtf8(s.text);
        // "Open a file\nOpen" gives the status tip "Open a file" and the tool tip "Open". Without
        // a line break the tool tip is left alone.
        int cut = text.indexOf('\n');
        a->setStatusTip(cut < 0 ? text : text.left(cut));
        if (cut >= 0)
            a->setToolTip(text.mid(cut + 1));
    }
}

const char* gui_string(std::span<const GuiString> strings, int id)
{
    for (const GuiString& s : strings)
        if (s.id == id)
            return s.text;
    return "";
}
