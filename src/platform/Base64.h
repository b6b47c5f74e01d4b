#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Base64 (RFC 4648 alphabet) for the data and file elements of property lists and xmldict
// documents.
namespace verbarium::Base64 {

// bytes as Base64; lineLength input bytes per line (rounded up to whole groups of three, so that
// every line decodes on its own; 0: one line), lines joined by CR LF.
std::string Encode(std::string_view bytes, std::size_t lineLength = 0);

enum class Problem { None, NotBase64, TextAfterPadding, Truncated };

// The bytes of Base64 text read strictly: white space (space, tab, line ends) is skipped; any
// other character outside the alphabet, text after the padding, or a lone final character is a
// problem, reported through problem (and nothing is returned).
std::string DecodeStrict(std::string_view text, Problem& problem);
// The bytes of Base64 text read as leniently as old writers need: every character outside the
// alphabet is skipped, "-" and "_" (the URL-safe alphabet) stand for "+" and "/", and reading stops
// at the padding.
std::string DecodeLenient(std::string_view text);

}  // namespace verbarium::Base64
