/*
 * Turns layer names and numbers from content into layer numbers from 0 to 31 and into bit masks.
 */
#include "platform/assets/layers.h"

#include "platform/assets/content.h"
#include "platform/base/text.h"

namespace Engine {

int LayerByName(std::string_view name) {
    const Data* layer = Content::ReadData("index").Get("layers").Find(name);
    return layer ? static_cast<int>(layer->Integer()) : -1;
}

int ReadLayer(const Data& data) {
    // A number is taken as it is, ahead of a name.
    const int layer = ParseInteger(data.Text()).value_or(LayerByName(data.Text()));
    if (layer < 0 || layer > 31) data.Fail("unknown layer '" + data.Text() + "'");
    return layer;
}

void LayerMask::Load(const Data& data) {
    bits = data.IsScalar() ? static_cast<uint32_t>(data.Integer()) : 0;
    if (data.IsScalar()) return;
    // The list [1, 3] sets 2 and 8, which gives bits 10.
    for (const Data& layer : data.Items()) bits |= Of(ReadLayer(layer));
}

}
