// A seeded mutation loop for the readers that take files: small real inputs
// are flipped, cut, grown, spliced and given hostile numbers, case after
// case, and each case is handed to a check that must hold for any input.
// CI plays a bounded number of cases; VELMORA_FUZZ_CASES=N plays more and
// VELMORA_FUZZ_SEED=N another stream. A failing case names its seed and
// index, so it can be replayed and turned into a test of its own.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace fuzz {

inline long casesToPlay(long fallback) {
    const char* v = std::getenv("VELMORA_FUZZ_CASES");
    const long n = v ? std::strtol(v, nullptr, 10) : 0;
    return n > 0 ? n : fallback;
}

inline std::uint32_t seedToPlay() {
    const char* v = std::getenv("VELMORA_FUZZ_SEED");
    return v ? static_cast<std::uint32_t>(std::strtoul(v, nullptr, 10)) : 1u;
}

// One mutation of `input`, drawing from `rng`; `corpus` gives pieces to
// splice in.
inline std::string mutate(std::string input, std::mt19937& rng,
                          const std::vector<std::string>& corpus) {
    auto pick = [&](std::size_t n) {
        return n == 0 ? std::size_t{0} : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
    };
    static const char* const kHostile[] = {
        "nan",        "inf",        "-inf",        "1e39",
        "-1e39",      "2147483648", "-2147483649", "99999999999999999999",
        "0x7fffffff", "",           "\x01\x7f",    "%s%n",
        "<",          "&#0;"};
    const int steps = 1 + static_cast<int>(pick(4));
    for (int s = 0; s < steps; ++s) {
        switch (pick(7)) {
            case 0:  // flip a byte
                if (!input.empty()) input[pick(input.size())] ^= static_cast<char>(1 + pick(255));
                break;
            case 1:  // cut a range out
                if (!input.empty()) {
                    const std::size_t at = pick(input.size());
                    input.erase(at, pick(input.size() - at + 1));
                }
                break;
            case 2: {  // insert random bytes
                std::string bytes(1 + pick(16), '\0');
                for (char& c : bytes) c = static_cast<char>(pick(256));
                input.insert(pick(input.size() + 1), bytes);
                break;
            }
            case 3:  // repeat a range
                if (!input.empty()) {
                    const std::size_t at = pick(input.size());
                    const std::string part = input.substr(at, 1 + pick(64));
                    for (std::size_t k = 0, n = 1 + pick(8); k < n; ++k) input.insert(at, part);
                }
                break;
            case 4:  // cut the end off
                input.resize(pick(input.size() + 1));
                break;
            case 5: {  // splice a piece of another input
                const std::string& other = corpus[pick(corpus.size())];
                if (!other.empty()) {
                    const std::size_t from = pick(other.size());
                    input.insert(pick(input.size() + 1), other.substr(from, 1 + pick(128)));
                }
                break;
            }
            default: {  // a hostile number or text where a number stood
                const std::size_t at = input.find_first_of("0123456789", pick(input.size() + 1));
                const std::string hostile = kHostile[pick(std::size(kHostile))];
                if (at == std::string::npos) {
                    input += hostile;
                } else {
                    const std::size_t end = input.find_first_not_of("0123456789.", at);
                    input.replace(at, (end == std::string::npos ? input.size() : end) - at,
                                  hostile);
                }
            }
        }
    }
    return input;
}

// Plays `cases` mutations of the corpus through `check`, which answers an
// empty string when the case holds and what went wrong otherwise. Answers
// the first failure as "seed S case N: what", or empty.
inline std::string play(const std::vector<std::string>& corpus, long cases,
                        const std::function<std::string(const std::string&)>& check) {
    const std::uint32_t seed = seedToPlay();
    std::mt19937 rng(seed);
    for (const std::string& original : corpus) {
        const std::string why = check(original);
        if (!why.empty()) return "an unmutated input: " + why;
    }
    for (long n = 0; n < cases; ++n) {
        const std::string input =
            mutate(corpus[static_cast<std::size_t>(rng() % corpus.size())], rng, corpus);
        const std::string why = check(input);
        if (!why.empty()) {
            return "seed " + std::to_string(seed) + " case " + std::to_string(n) + ": " + why;
        }
    }
    return {};
}

}  // namespace fuzz
