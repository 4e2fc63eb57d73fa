/*
 * Puts vectors and rotations into a message as bare MessagePack values and reads them back. No
 * header marks them, so a read must match its write in form and order, or the values after it are
 * misread. The packed forms give up precision for size.
 */
#include "game/network/core/raw_channel_extensions.h"

#include "game/core/networking/compression.h"

namespace GameCore::Network::Buffers::RawChannelVessinExtensions {

using Utility::Networking::Compression::QuaternionCompressionUtility;
using Utility::Networking::Compression::VectorCompressionUtility;

void WriteVector3(MessagePack::Writer& writer, Engine::Vector3 vector3) {
    writer.WriteAll(vector3.x, vector3.y, vector3.z);
}

Engine::Vector3 ReadVector3(MessagePack::Reader& reader) {
    Engine::Vector3 vector3;
    // One read per statement keeps the order x, y, z; reads passed as call arguments could run in
    // another order.
    for (float* component : {&vector3.x, &vector3.y, &vector3.z}) *component = reader.ReadSingle();
    return vector3;
}

void WriteQuaternion(MessagePack::Writer& writer, Engine::Quaternion quaternion) {
    writer.WriteAll(quaternion.x, quaternion.y, quaternion.z, quaternion.w);
}

Engine::Quaternion ReadQuaternion(MessagePack::Reader& reader) {
    Engine::Quaternion quaternion;
    for (float* component : {&quaternion.x, &quaternion.y, &quaternion.z, &quaternion.w})
        *component = reader.ReadSingle();
    return quaternion;
}

void WriteCompressedQuaternionToUInt32(MessagePack::Writer& writer, Engine::Quaternion rotation) {
    // At most 5 bytes, against 20 for four floats; the rotation read back is approximate.
    writer.Write(QuaternionCompressionUtility::PackToUint32(rotation));
}

Engine::Quaternion ReadCompressedQuaternionFromUInt32(MessagePack::Reader& reader) {
    return QuaternionCompressionUtility::Unpack(reader.ReadUInt32());
}

void WritePackedDirectionToUint16(MessagePack::Writer& writer, Engine::Vector3 direction) {
    // 16 bits can tell at most 65536 directions apart.
    writer.Write(VectorCompressionUtility::PackDirectionToUint16(direction));
}

Engine::Vector3 ReadPackedDirectionFromUInt16(MessagePack::Reader& reader) {
    return VectorCompressionUtility::UnpackDirection(reader.ReadUInt16());
}

}
