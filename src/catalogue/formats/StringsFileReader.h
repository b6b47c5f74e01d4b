#pragma once

#include <memory>
#include <string_view>

#include "platform/TextTable.h"

namespace verbarium {

class FileItem;

// Reader of `.strings` files in text form: entries "key" = "value"; with white space, block
// comments and line comments between the tokens. Only quoted keys and values are accepted. In a
// quoted string a backslash escapes the next character: \n, \r and \t (either letter case) stand
// for line feed, carriage return and tab, any other character stands for itself (\U1234 is
// "U1234"). A last value without its ";" is kept. A file cut short, one that ends inside a string
// or a block comment or after a key without its value, is an error. An empty or blank file is an
// empty table. Positions count characters (code points), not bytes.
//
// The encoding comes from a byte-order mark (UTF-8, UTF-16 big- or little-endian); without one, the
// text is UTF-8, and its first non-blank character must be "/", a double quote, or (a syntax error
// where it stands) the first character of a key written without quotes. Invalid sequences read as
// U+FFFD. Returns a new table of key to value (both strings, keys compared without regard to
// letter case), in file order, or raises CustomException(message, file, false) with:
//   "File is not a valid text file or has unsupported encoding"
//   "Duplicate Key used (keys must be case-insensitive) for use with Basalt: " + key
//   "Syntax error at pos " + N + ", line L, column C: " + the 10 characters from the offending one
//   "The file ends inside the string that begins at line L, column C: " + 10 characters
//   "The file ends inside the comment that begins at line L, column C: " + 10 characters
//   "The file ends after the key at line L, column C, before its value: " + 10 characters
// where N is one more than the 1-based character position of the offending character; the line
// and column are those of the offending character (or of what was cut short), also carried by
// the exception (CustomException::Line, Column). Control characters of the file's text are
// written escaped in every message (Text::EscapeControls), so that a message stays one line.
// Nothing is returned after an error. `file` is only carried by the exception and may be null.
//
// An entry's note (TextTable::NoteAt) is the comment directly above its key: the last block
// comment, or the last run of line comments one under the other, with only white space between it
// and the key (an empty line too). Its lines are trimmed (and a block comment's leading "*"
// decoration dropped); genstrings' "No comment provided by engineer." (and the like) is none, and
// so is a comment that opens the file with an empty line after it (the file's header). Comments
// inside an entry belong to none.
//
// tolerant reads what the platform's own property-list parser reads in a .strings file as well:
//   - keys and values written without quotes, made of ASCII letters, digits and _$+/:.- (a "/" that
//     starts a token followed by "*" or "/" still starts a comment);
//   - keys are exact: keys that differ only in letter case are two entries (the table
//     returned compares keys exactly), and a key repeated in the file keeps its last value,
//     without an error;
//   - a file cut short keeps what was read: a string or a block comment left open runs to the
//     end of the text, and a last key without a value is dropped;
//   - a byte-order mark repeated after the first is dropped; UTF-16 without a mark is recognised by
//     a zero byte among the first two; any other text without a mark is read as UTF-8;
//   - a file whose first non-blank character is "<", or whose first non-blank bytes are "bplist",
//     is a property list (PlistReaders::ParsePlistStrings), after a byte-order mark or blank
//     lines too.
// What still cannot be read raises as above (syntax errors keep their form).
std::shared_ptr<TextTable> ParseStringsText(std::string_view bytes,
                                            const std::shared_ptr<FileItem>& file,
                                            bool tolerant = false);

// Reads the whole file and parses it as ParseStringsText does. A file larger than the cap of
// strings files (Formats::CheckSize) raises CustomException without being read; the file item's
// IOException passes through unchanged; a null file raises NilObjectException.
std::shared_ptr<TextTable> ReadStringsText(const std::shared_ptr<FileItem>& file,
                                           bool tolerant = false);

}  // namespace verbarium
