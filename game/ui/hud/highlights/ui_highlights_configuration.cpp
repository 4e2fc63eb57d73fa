/*
 * Registers the highlight configuration type from a source file, not from its header.
 */
#include "game/ui/hud/highlights/ui_highlights_configuration.h"

#include "platform/render/sprite.h"
#include "platform/rx/stored_property.h"

namespace GameLayer::UserInterface::Panels::GameHud::Highlights {

REGISTER_TYPE(UiHighlightsConfiguration)

}
