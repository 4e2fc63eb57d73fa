// Vectors and rotations in event payloads: as bare floats, without an array around them, or packed into one integer.
#pragma once

#include "platform/base/maths.h"
#include "platform/base/msgpack/reader.h"
#include "platform/base/msgpack/writer.h"

namespace GameCore::Network::Buffers::RawChannelVessinExtensions {

void WriteVector3(MessagePack::Writer& writer, Engine::Vector3 vector3);
Engine::Vector3 ReadVector3(MessagePack::Reader& reader);

void WriteQuaternion(MessagePack::Writer& writer, Engine::Quaternion quaternion);
Engine::Quaternion ReadQuaternion(MessagePack::Reader& reader);

void WriteCompressedQuaternionToUInt32(MessagePack::Writer& writer, Engine::Quaternion rotation);
Engine::Quaternion ReadCompressedQuaternionFromUInt32(MessagePack::Reader& reader);

// Only the direction travels: what is read has length 1.
void WritePackedDirectionToUint16(MessagePack::Writer& writer, Engine::Vector3 direction);
Engine::Vector3 ReadPackedDirectionFromUInt16(MessagePack::Reader& reader);

}
