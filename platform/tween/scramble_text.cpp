/*
 * Reveals a text from left to right while the characters still hidden show as random capitals.
 * ScrambleText splits the text once and keeps the pieces in the setter of a tween from 0 to 1,
 * which builds a new string at each step.
 */
#include <random>
#include <string_view>

#include "platform/tween/tween.h"

namespace Tweens {
namespace {

struct TextPiece {
    std::string Text;
    bool IsLetter;
};

// Splits into whole UTF-8 characters and, in rich text, whole tags.
std::vector<TextPiece> SplitText(std::string_view text, bool richText) {
    std::vector<TextPiece> pieces;
    while (!text.empty()) {
        // A '<' with no '>' after it counts as an ordinary character.
        const std::size_t tagEnd = richText && text.front() == '<' ? text.find('>') : text.npos;
        const bool isTag = tagEnd != text.npos;
        std::size_t length = isTag ? tagEnd + 1 : 1;
        while (!isTag && length < text.size() && (text[length] & 0xC0) == 0x80) ++length;
        pieces.push_back({std::string(text.substr(0, length)), !isTag});
        text.remove_prefix(length);
    }
    return pieces;
}

std::string Scramble(const std::vector<TextPiece>& pieces, float progress) {
    // A generator of its own: what a label shows must not change the game's random numbers.
    static std::minstd_rand noise;
    const auto letters = std::ranges::count_if(pieces, &TextPiece::IsLetter);
    // Ten letters at progress 0.26 give 3. Spaces count too, since everything but a tag is a
    // letter here.
    long revealed = std::lround(static_cast<float>(letters) * progress);
    std::string text;
    for (const TextPiece& piece : pieces) {
        // Tags are added whole and do not use up the count, so the markup stays intact at each
        // step.
        if (!piece.IsLetter || revealed-- > 0) {
            text += piece.Text;
        } else {
            text += static_cast<char>('A' + noise() % 26);
        }
    }
    return text;
}

}  // namespace

Tween ScrambleText(Engine::Owner owner, std::function<void(const std::string&)> set, std::string end, float duration,
                   bool richText) {
    auto show = [set = std::move(set), pieces = SplitText(end, richText)](float progress) {
        set(Scramble(pieces, progress));
    };
    return To(
        std::move(owner), [] { return 0.0f; }, std::move(show), 1.0f, duration);
}

}  // namespace Tweens
