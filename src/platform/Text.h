#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// UTF-8 text helpers. Every plain comparison, dictionary key and substring search of the system
// ignores letter case through full Unicode case folding (NFC, then case fold: "ß" folds to "ss", so
// "Straße" and "STRASSE" are one key).
namespace verbarium::Text {

// The case-folded form of text. Invalid UTF-8 sequences are first replaced by U+FFFD.
std::string Fold(std::string_view text);
// Appends the case-folded form of text to out.
void FoldAppend(std::string& out, std::string_view text);

// Case-ignoring comparison: negative, 0 or positive, by the byte order of the folded forms.
int Compare(std::string_view a, std::string_view b);
bool Equals(std::string_view a, std::string_view b);

// True when needle occurs in haystack, letter case ignored. An empty needle occurs everywhere.
bool Contains(std::string_view haystack, std::string_view needle);
// As Contains, when the haystack is already folded and the needle is folded.
bool ContainsFolded(std::string_view foldedHaystack, std::string_view foldedNeedle);

// The Unicode white-space characters (space, tab, line ends, no-break spaces, ...).
bool IsWhiteSpace(char32_t c);
// Removes leading and trailing white space.
std::string Trim(std::string_view text);
std::string TrimRight(std::string_view text);

// Decoding never fails: an invalid or truncated sequence becomes U+FFFD.
// The code point at utf8[i]; i moves past it (at least one byte: an invalid sequence reads as
// U+FFFD for its first byte, and the next call reads on from the byte after).
char32_t DecodeAt(std::string_view utf8, std::size_t& i);
std::u32string ToUtf32(std::string_view utf8);
std::string FromUtf32(std::u32string_view text);
void AppendUtf8(std::string& out, char32_t c);
// Replaces every invalid UTF-8 sequence by U+FFFD; valid text comes back unchanged.
std::string Sanitize(std::string_view bytes);
bool IsValidUtf8(std::string_view bytes);
// Number of code points.
std::size_t Length(std::string_view utf8);

// text safe for a terminal and one line: control characters (C0, DEL, C1) as "\0", "\n", "\r",
// "\t", others as "\u001B"; an invalid UTF-8 byte as U+FFFD. Everything else, a backslash
// included, is kept as it is.
std::string EscapeControls(std::string_view text);

// UTF-16 bytes to UTF-8. Never fails: an unpaired surrogate and an odd trailing byte become U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian);
// As Utf16ToUtf8, but nullopt for an unpaired surrogate or an odd number of bytes.
std::optional<std::string> StrictUtf16ToUtf8(std::string_view bytes, bool bigEndian);

}  // namespace verbarium::Text
