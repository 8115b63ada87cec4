#pragma once
// Base of a cell of the recycling list view. One cell object shows many rows over time: the list binds it
// to a data index when it comes into view and takes it back (moves it off the list) when it leaves.
#include <string>

#include "engine/core/Component.h"

namespace engine::ui {

class ListViewCell : public Component {
public:
    // Which template the cell was made from; a recycled cell is only reused for the same identifier.
    std::string cellIdentifier;
    int dataIndex = -1; // the row it shows, -1 while recycled
    int cellIndex = -1; // its place in the list (beyond the row count when the list loops)
    bool active = false; // bound and in view

    // Redraws the cell from its data (RefreshActiveCellViews calls it on every bound cell).
    virtual void RefreshCellView() {}
};

} // namespace engine::ui
