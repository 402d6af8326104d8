#include "engine/core/random.h"

#include <random>

namespace eng {

namespace {
std::mt19937& shared() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

// xorshift32 with a non-zero state; enough for game draws, and repeatable.
std::uint32_t& state32() {
    static std::uint32_t s = std::random_device{}() | 1u;
    return s;
}
}  // namespace

// Our own mapping of the engine's 32-bit draws, not a standard distribution:
// the library's distributions differ between standard libraries, the
// engine's raw output does not, so a seed plays the same game everywhere.
int randomInt(int low, int high) {
    if (high < low) return low;
    constexpr std::uint64_t kDraws = std::uint64_t{1} << 32;
    const auto span = static_cast<std::uint64_t>(std::int64_t{high} - low) + 1;
    std::mt19937& engine = shared();
    std::uint64_t draw = engine();
    if (span < kDraws) {
        // Draws from the last, partial run of span values would make the
        // low end of the range likelier; they are drawn again.
        const std::uint64_t limit = kDraws - kDraws % span;
        while (draw >= limit) draw = engine();
        draw %= span;
    }
    return static_cast<int>(std::int64_t{low} + static_cast<std::int64_t>(draw));
}

void seedRandom(std::uint32_t seed) {
    shared().seed(seed);
}

std::uint32_t xorshift32(std::uint32_t& x) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

std::uint32_t random32() {
    return xorshift32(state32());
}

void seedRandom32(std::uint32_t seed) {
    state32() = seed ? seed : 0x9e3779b9u;
}

}  // namespace eng
