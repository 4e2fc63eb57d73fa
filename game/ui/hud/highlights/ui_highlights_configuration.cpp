#include "game/ui/hud/highlights/ui_highlights_configuration.h"

#include "platform/assets/registry.h"
#include "platform/render/sprite.h"

namespace GameLayer::UserInterface::Panels::GameHud::Highlights {

REGISTER_TYPE(UiHighlightsConfiguration)

}
