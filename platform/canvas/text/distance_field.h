#pragma once

#include "platform/canvas/text/font.h"

namespace Engine {

// Turns a glyph's coverage into its signed distance to the outline at half the resolution, with a margin of `spread`
// texels all round. 128 lies on the outline; 255 is `spread` texels inside it and 0 as far outside. Such a field stays
// sharp however far it is magnified.
Fonts::Coverage MakeDistanceField(const Fonts::Coverage& glyph, int spread);

}
