#pragma once

#include <optional>
#include <string>

namespace verbarium::fixtures {

// What xmllint (libxml2, a reader of its own) says against text as an XML document: "" when it is
// well-formed XML 1.0, else its complaints; nullopt when xmllint is not installed.
std::optional<std::string> XmlLintErrors(const std::string& text);

}  // namespace verbarium::fixtures
