/*
 * Publishes one score cell to its view: the text, its activation flag and its colour.
 */
#include "game/ui/menu/last_match/score_data.h"

namespace GameLayer::UserInterface::Panels::LastGameResult {

void SimpleScoreDataContext::Bind(BindContext& context) {
    context.Bind("ValueActivation", _isValueActive);
    context.Bind("Color", _currentColor);
    context.TextData("Value", _value);
}

}
