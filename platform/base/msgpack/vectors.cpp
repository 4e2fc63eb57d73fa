/*
 * Writes a few floats as one array and reads them back from an array of any length, leaving the
 * reader just past its end.
 */
#include "platform/base/msgpack/vectors.h"

namespace MessagePack {

void WriteComponents(Writer& writer, std::initializer_list<float> components) {
    writer.WriteArrayHeader(components.size());
    for (const float component : components) writer.Write(component);
}

void ReadComponents(Reader& reader, std::initializer_list<float*> components) {
    int left = reader.ReadArrayHeader();
    for (float* component : components) {
        if (left-- > 0) *component = reader.ReadSingle();
    }
    for (; left > 0; --left) reader.Skip();
}

}
