// The property box of the drawing-control bar: "0" for all properties,
// then the mesh's property numbers in ascending order.
#include "property_combo.hpp"

#include <climits>
#include <string>

std::vector<std::string> PropertyComboSet(ViewModel& view)
{
    view.m_ComboIndex.fill(0);
    std::vector<std::string> entries{"0"};
    int previous = INT_MIN;
    bool first = true;
    // Each pass takes the smallest number above the previous one, so the list 7, 3, 7 gives the
    // entries "0", "3", "7" and the index table 1, 0: equal numbers appear once, with their first
    // position.
    for (int k = 0; k < view.m_PropertyCount; ++k) {
        int best = -1;
        for (int j = 0; j < view.m_PropertyCount; ++j) {
            int p = view.m_PropertyList[j];
            if ((first || p > previous) && (best < 0 || p < view.m_PropertyList[best]))
                best = j;
        }
        if (best < 0)
            break;
        previous = view.m_PropertyList[best];
        first = false;
        entries.push_back(std::to_string(previous));
        view.m_ComboIndex[k] = best;
    }
    return entries;
}

void PropertyDisplaySet(ViewModel& view, int index)
{
    if (index <= 0 || index > static_cast<int>(view.m_ComboIndex.size())) {
        view.m_PropertySelect = 0;
        view.m_SingleProperty = 0;
    } else {
        // Entry k sits in table slot k - 1. The stored position is raised by one because 0 stands
        // for all properties.
        view.m_PropertySelect = view.m_ComboIndex[index - 1] + 1;
        view.m_SingleProperty = 1;
    }
    ListsStale(view, 30, kListSlots - 1);
    view.ReDraw(0);
}
