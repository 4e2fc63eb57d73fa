/*
 * Wraps OpenSSL and zlib behind functions that take byte views and return owned bytes. OpenSSL
 * failures pass through CheckCrypto and become exceptions, while malformed hex or password text
 * gives an empty result or false. HashPassword and VerifyPassword share Stretch, and Gzip and
 * Gunzip share Drain, which runs either direction of zlib through a step function.
 */
#include "platform/base/digest.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#define ZLIB_CONST
#include <zlib.h>

#include "platform/base/errors.h"
#include "platform/base/text.h"

namespace Engine {
namespace {

constexpr int PasswordRounds = 200'000;
constexpr int MostPasswordRounds = 5'000'000;
// In zlib's terms, 15 is the largest window and the added 16 selects the gzip wrapper instead of
// the zlib one.
constexpr int GzipWindow = 15 + 16;

void CheckCrypto(bool succeeded) {
    if (!succeeded) throw InvalidOperationError("The cryptography library refused an operation.");
}

Bytes DigestWith(const EVP_MD* kind, ByteView bytes) {
    Bytes digest(EVP_MD_get_size(kind));
    CheckCrypto(EVP_Digest(bytes.data(), bytes.size(), digest.data(), nullptr, kind, nullptr));
    return digest;
}

Bytes Stretch(std::string_view password, ByteView salt, int rounds) {
    Bytes key(32);
    CheckCrypto(PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                                  static_cast<int>(salt.size()), rounds, EVP_sha256(), static_cast<int>(key.size()),
                                  key.data()));
    return key;
}

// Runs a started stream to its end. None when it fails or gives too much.
std::optional<Bytes> Drain(z_stream& stream, ByteView input, int (*step)(z_streamp, int), int flush, size_t mostBytes) {
    stream.next_in = input.data();
    stream.avail_in = static_cast<uInt>(input.size());
    Bytes output;
    int status = Z_OK;
    // Z_OK means there may be more to come; the end of the stream, damaged data or input that runs
    // out all give another status and stop the loop. The limit is checked between chunks, so
    // output passes it by at most one chunk: with a limit of 20000, the second full chunk makes
    // 32768 and the result is none.
    while (status == Z_OK && output.size() <= mostBytes) {
        uint8_t chunk[16384];
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        status = step(&stream, flush);
        output.insert(output.end(), chunk, stream.next_out);
    }
    return status == Z_STREAM_END && output.size() <= mostBytes ? std::optional(output) : std::nullopt;
}

}

std::string ToHex(ByteView bytes) {
    constexpr char digits[] = "0123456789abcdef";
    std::string text;
    // The high half comes first: 175 gives 10 and 15, written "af".
    for (const uint8_t byte : bytes) text.append({digits[byte >> 4], digits[byte & 15]});
    return text;
}

std::optional<Bytes> FromHex(std::string_view text) {
    // Two digits make a byte, so an odd length is refused; empty text gives empty bytes, not none.
    if (text.size() % 2 != 0) return std::nullopt;
    Bytes bytes;
    for (size_t at = 0; at < text.size(); at += 2) {
        const auto byte = ParseInteger<uint8_t>(text.substr(at, 2), 16);
        if (!byte) return std::nullopt;
        bytes.push_back(*byte);
    }
    return bytes;
}

uint32_t Crc32(ByteView bytes) { return static_cast<uint32_t>(crc32_z(0, bytes.data(), bytes.size())); }
Bytes Md5(ByteView bytes) { return DigestWith(EVP_md5(), bytes); }
Bytes Sha256(ByteView bytes) { return DigestWith(EVP_sha256(), bytes); }

Bytes HmacSha256(ByteView key, ByteView bytes) {
    Bytes digest(32);
    CheckCrypto(HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), bytes.data(), bytes.size(), digest.data(),
                     nullptr));
    return digest;
}

Bytes RandomBytes(size_t count) {
    Bytes bytes(count);
    // RAND_bytes may return -1 on failure, which would pass for true as a bool, hence the
    // comparison with 1.
    CheckCrypto(RAND_bytes(bytes.data(), static_cast<int>(count)) == 1);
    return bytes;
}

bool SecretsEqual(ByteView a, ByteView b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string HashPassword(std::string_view password) {
    const Bytes salt = RandomBytes(16);
    return Join(
        {"pbkdf2-sha256", std::to_string(PasswordRounds), ToHex(salt), ToHex(Stretch(password, salt, PasswordRounds))},
        "$");
}

bool VerifyPassword(std::string_view password, std::string_view hash) {
    const std::vector<std::string> parts = Split(hash, '$');
    if (parts.size() != 4 || parts[0] != "pbkdf2-sha256") return false;
    const int rounds = ParseInteger(parts[1]).value_or(0);
    const auto salt = FromHex(parts[2]), key = FromHex(parts[3]);
    // The cost comes from the stored text, so hashes made with another round count still verify,
    // within a bound on the work one check can demand. A count that does not parse became 0 and
    // fails here.
    if (rounds < 1 || rounds > MostPasswordRounds || !salt || !key) return false;
    return SecretsEqual(Stretch(password, *salt, rounds), *key);
}

Bytes Gzip(ByteView bytes) {
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, GzipWindow, 8, Z_DEFAULT_STRATEGY);
    auto packed = Drain(stream, bytes, deflate, Z_FINISH, SIZE_MAX);
    // Ending the stream before the result is checked frees zlib's state on the failing path as
    // well.
    deflateEnd(&stream);
    if (!packed) throw InvalidOperationError("The data could not be compressed.");
    return *packed;
}

Bytes Gunzip(ByteView bytes, size_t mostBytes) {
    z_stream stream{};
    inflateInit2(&stream, GzipWindow);
    auto unpacked = Drain(stream, bytes, inflate, Z_NO_FLUSH, mostBytes);
    inflateEnd(&stream);
    if (!unpacked) throw InvalidDataError();
    return *unpacked;
}

}
