/*
 * Passes gzip work straight to the engine, and parses dash-separated hexadecimal text one piece at
 * a time into bytes.
 */
#include "game/core/text/byte_array_utils.h"

#include "platform/base/digest.h"
#include "platform/base/errors.h"
#include "platform/base/text.h"

namespace Utility {

std::vector<uint8_t> ByteArrayUtils::Compress(std::span<const uint8_t> inputData) { return Engine::Gzip(inputData); }

std::vector<uint8_t> ByteArrayUtils::Decompress(std::span<const uint8_t> inputData) {
    return Engine::Gunzip(inputData);
}

std::vector<uint8_t> ByteArrayUtils::FromBitConverterString(std::string_view data) {
    std::vector<uint8_t> bytes;
    for (const std::string& piece : Engine::Split(data, '-')) {
        const std::optional<uint8_t> byte = Engine::ParseInteger<uint8_t>(piece, 16);
        // One bad piece refuses the whole text: the bytes parsed so far are discarded with the
        // vector.
        if (!byte) throw Engine::FormatError("Not a hexadecimal byte: \"" + piece + "\"");
        bytes.push_back(*byte);
    }
    return bytes;
}

}
