#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Checksums, digests, secrets and compression.
namespace Engine {

using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;

inline ByteView AsBytes(std::string_view text) { return {reinterpret_cast<const uint8_t*>(text.data()), text.size()}; }
inline std::string_view AsText(ByteView bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

std::string ToHex(ByteView bytes);  // Lower case.
std::optional<Bytes> FromHex(std::string_view text);

uint32_t Crc32(ByteView bytes);
Bytes Md5(ByteView bytes);
Bytes Sha256(ByteView bytes);
Bytes HmacSha256(ByteView key, ByteView bytes);

// From the operating system's generator: fit for keys and tickets.
Bytes RandomBytes(size_t count);
// Takes as long wherever the two differ.
bool SecretsEqual(ByteView a, ByteView b);

// A salted, deliberately slow hash, as text that carries its own salt and cost.
std::string HashPassword(std::string_view password);
bool VerifyPassword(std::string_view password, std::string_view hash);

Bytes Gzip(ByteView bytes);
// Throws InvalidDataError for damaged data, or data that would grow past the limit.
Bytes Gunzip(ByteView bytes, size_t mostBytes = 64 << 20);

}
