// The one rule for text that the script reader and the trace share: what
// counts as valid UTF-8 (shortest forms only, no surrogates, nothing past
// U+10FFFF).
#pragma once

#include <cstddef>
#include <string>

namespace utf8 {

// Length of the valid UTF-8 sequence at s[i], or 0 when it is not one.
std::size_t sequenceLength(const std::string& s, std::size_t i);

// Whether the whole of s is valid UTF-8.
bool valid(const std::string& s);

}  // namespace utf8
