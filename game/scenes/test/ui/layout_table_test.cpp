// F fills a table with a sample and C clears it.
#include "game/ui/hud/scores/collection_layout_control.h"
#include "platform/assets/registry.h"
#include "platform/input/input.h"

namespace Scenes::Tables {

using namespace Engine;
using namespace GameCore::UserInterfaceFramework::Datas::Layout;

class LayoutTableTest final : public Component {
public:
    STORED_FIELDS(_control)

private:
    // Cell texts join the column number and a cell number that starts at 1, so column 2 with 4
    // cells reads Test21 to Test24. A cellCount of zero gives a column without cells.
    static CollectionLayoutColumn SampleColumn(int number, Color color, int cellCount, float cellWidth,
                                               Color cellColor) {
        CollectionLayoutColumn column{color, 2, {}};
        for (int cell = 1; cell <= cellCount; ++cell)
            column.Cells.push_back(
                {{cellWidth, 50}, cellColor, Format("Test{0}{1}", number, cell), Color::White(), Color::White()});
        return column;
    }

    void OnUpdate() override {
        // When both keys go down in the same frame, F wins and the table is filled.
        if (Input::Pressed(Key::F))
            _control->Fill(_data);
        else if (Input::Pressed(Key::C))
            _control->Clear();
    }

    Ref<GameLayer::UserInterface::UIControls::CollectionLayoutControl> _control;
    // The columns hold 6, 4 and 3 cells with widths of 200, 100 and 200, so the layout has to cope
    // with columns of unequal length and width.
    CollectionLayoutData _data{
        2,
        {SampleColumn(1, Color::Gray(), 6, 200, Color::Red()), SampleColumn(2, Color::Black(), 4, 100, Color::Green()),
         SampleColumn(3, Color::Gray(), 3, 200, Color::Red())}};
};
REGISTER_TYPE(LayoutTableTest)

}
