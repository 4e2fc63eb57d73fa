/*
 * Derives a shot's direction and fan from a seed made of its time and owner, so equal inputs give
 * equal bullets.
 */
#include "game/gameplay/combat/damage/shot_spread.h"

#include <bit>

namespace GameLayer::DamageManagement {
namespace {

constexpr float SeedScale = 325.325f;
constexpr uint32_t SeedModulus = 65535;
constexpr float VerticalSpread = 0.15f;

uint32_t ShotSeed(float syncTime, GameCore::Network::UserId owner) {
    const float scaled = syncTime * SeedScale;
    // Zero and minus zero differ in bits, so both are mapped to one seed.
    const uint32_t timeBits = scaled == 0 ? 0 : std::bit_cast<uint32_t>(scaled);
    // The result is 1 to 65535, because xorshift never leaves 0.
    return (timeBits ^ static_cast<uint32_t>(owner.GetHashCode())) % SeedModulus + 1;
}

// One xorshift step, as a number in [0, 1).
float Draw(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return std::bit_cast<float>(std::bit_cast<uint32_t>(1.0f) | state >> 9) - 1;
}

}

ShotSpread::ShotSpread(float syncTime, GameCore::Network::UserId owner, Engine::Vector3 aim, float accuracy,
                       float projectileCount) {
    uint32_t state = ShotSeed(syncTime, owner);
    const float cone = (1 - accuracy) * (Engine::Pi / 2) / projectileCount;
    // The tilt is drawn before the angle around; swapping the draws changes every shot.
    const float cosine = std::cos(Draw(state) * cone), sine = std::sqrt(1 - cosine * cosine);
    const float around = Draw(state) * 2 * Engine::Pi;

    Direction = Engine::LookRotation(aim) * Engine::Vector3(sine * std::cos(around), sine * std::sin(around), cosine);
    Direction.y *= VerticalSpread;
    Direction = Engine::Normalized(Direction);

    // Accuracy 0.8 with 4 bullets gives a step of 4.5 degrees: they start at -13.5 and turn by 9,
    // to -4.5, 4.5 and 13.5.
    const float step = projectileCount > 1 ? (1 - accuracy) * 180 / (2 * projectileCount) : 0;
    FirstRotation =
        Engine::LookRotation(Engine::AngleAxis(-(projectileCount - 1) * step, Engine::Axis::Up) * Direction);
    Turn = Engine::AngleAxis(2 * step, Engine::Axis::Up);
}

}
