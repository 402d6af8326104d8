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

int randomInt(int low, int high) {
    if (high < low) return low;
    std::uniform_int_distribution<int> dist(low, high);
    return dist(shared());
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
