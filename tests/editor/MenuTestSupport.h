#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

// One menu item as a test reads it.
struct MenuItemView
{
    juce::String text;
    bool enabled = false, ticked = false;
};

// Every item with an id in a menu and its sub-menus, by id.
inline std::map<int, MenuItemView> collectMenuItems(const juce::PopupMenu& menu)
{
    std::map<int, MenuItemView> items;
    for (juce::PopupMenu::MenuItemIterator it(menu, true); it.next();)
    {
        const auto& item = it.getItem();
        if (item.itemID != 0)
            items[item.itemID] = {item.text, item.isEnabled, item.isTicked};
    }
    return items;
}

inline std::vector<int> tickedIds(const juce::PopupMenu& menu)
{
    std::vector<int> ids;
    for (const auto& [id, item] : collectMenuItems(menu))
        if (item.ticked)
            ids.push_back(id);
    return ids;
}
