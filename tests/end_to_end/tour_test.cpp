#include "tests/support/game/player/tour.h"

#include <gmock/gmock.h>

namespace {

struct Setting {
    int Width, Height;
    const char* Language;
};

class EveryScreen : public testing::TestWithParam<Setting> {};

TEST_P(EveryScreen, IsBoundTranslatedAndFits) {
    const auto [width, height, language] = GetParam();
    Testing::Tour tour({.ScreenSize = {width, height}, .Seconds = 30}, language);
    tour.Run();

    // An unreached view is a fault too, and so is one that never draws anything.
    EXPECT_THAT(tour.Faults(), testing::IsEmpty());
    EXPECT_THAT(tour.Seen(), testing::IsSupersetOf({"options_custom_ui_view", "colored_ship_view", "servers_list"}));
}

// Nothing but the tour's own drag shows the dragged icon.
TEST(Tour, ReportsAViewThatWasShownAndNeverDrew) {
    Testing::Tour tour({.Seconds = 30}, "en", false);
    tour.Run();
    EXPECT_THAT(tour.Faults(), testing::ElementsAre("draggable_view: was shown, and never drew anything"));
}

INSTANTIATE_TEST_SUITE_P(Tour, EveryScreen, testing::Values(Setting{2400, 1080, "en"}, Setting{1024, 768, "es"}),
                         [](const auto& setting) { return std::string(setting.param.Language); });

}
