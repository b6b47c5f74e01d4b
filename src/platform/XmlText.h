#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text written into XML documents: property lists, XML dictionaries and translation memories all
// escape through here, so that every file the system writes holds only what XML 1.0 allows.
namespace verbarium::XmlText {

// The characters an XML 1.0 document may hold: tab, line feed, carriage return, U+0020 to U+D7FF,
// U+E000 to U+FFFD and U+10000 to U+10FFFF.
bool IsXmlChar(char32_t c);

// Where text first holds something an XML 1.0 document cannot: an invalid UTF-8 byte or a
// character IsXmlChar refuses. std::string_view::npos when there is nothing of the kind.
std::size_t FindUnrepresentable(std::string_view text);
// What stands at that offset, for a message: "U+0001", or "the byte 0xFF" (not UTF-8).
std::string DescribeAt(std::string_view text, std::size_t offset);

enum class Context {
    // Element content: "&", "<" and ">" escaped, tab and line feed as they are.
    Content,
    // An attribute value in either kind of quotes: quotes escaped as well, and tab and line feed
    // as references, which attribute normalisation would otherwise turn into spaces.
    Attribute,
};

// Appends text escaped for the context. A carriage return is written "&#13;" (a reader would turn
// a raw one into a line feed); DEL and the C1 controls (U+0080 to U+009F), which XML holds but
// which terminals act on, as references. Invalid UTF-8 and characters XML 1.0 cannot hold become
// U+FFFD, visibly, rather than vanishing: a caller to whom such a change matters checks
// FindUnrepresentable first.
// Appends the character reference of c ("&#x1B;").
void AppendReference(std::string& out, char32_t c);

void AppendEscaped(std::string& out, std::string_view text, Context context = Context::Content);
std::string Escape(std::string_view text, Context context = Context::Content);

}  // namespace verbarium::XmlText
