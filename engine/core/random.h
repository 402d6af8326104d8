// The two random sources the game draws from: the shared MT19937 engine for
// closed ranges, and a 32-bit source standing in for the C library's
// arc4random. Both can be seeded so runs repeat exactly.
#pragma once

#include <cstdint>

namespace eng {

// Uniform integer in [low, high], both included, from the shared engine.
// One seed gives the same numbers with any standard library. Each call takes
// one or more of the engine's draws, [x, x] included; low > high answers low
// and draws nothing.
int randomInt(int low, int high);
// Seeds the shared engine; until called it is seeded once from a random device.
void seedRandom(std::uint32_t seed);

// 32-bit draw, used by the game as "arc4random() % n".
std::uint32_t random32();
void seedRandom32(std::uint32_t seed);

// One xorshift32 step of a private stream (the state must not be 0): what
// random32 draws from, for parts that keep a stream of their own.
std::uint32_t xorshift32(std::uint32_t& state);

}  // namespace eng
