// A small table, column by column, as values that a presenter hands to a view.
#pragma once

#include <string>
#include <vector>

#include "platform/base/maths.h"

namespace GameCore::UserInterfaceFramework::Datas::Layout {

struct CollectionLayoutCell {
    Engine::Vector2 Size{0};
    Engine::Color Color;
    std::string Text;
    Engine::Color TextColor;
    Engine::Color LineColor;
};

struct CollectionLayoutColumn {
    Engine::Color Color;
    float CellOffset = 0;                     // the gap between two cells
    std::vector<CollectionLayoutCell> Cells;  // from the top down
};

struct CollectionLayoutData {
    float ColumnOffset = 0;                       // the gap between two columns
    std::vector<CollectionLayoutColumn> Columns;  // from left to right
};

}
