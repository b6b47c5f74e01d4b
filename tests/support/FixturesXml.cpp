/*
 * Runs the installed xmllint on a temporary copy of the text. The result has no value when the
 * tool is absent or cannot be started, is empty when the document is accepted, and otherwise holds
 * what the tool said.
 */
#include "support/FixturesXml.h"

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

#include "support/Fixtures.h"

namespace verbarium::fixtures {

std::optional<std::string> XmlLintErrors(const std::string& text) {
    if (!std::filesystem::exists("/usr/bin/xmllint"))
        return std::nullopt;
    TempDir dir;
    const auto file = WriteFile(dir / "document.xml", text);
    // --nonet: the DOCTYPE names a URL that must not be fetched.
    const std::string command = "/usr/bin/xmllint --noout --nonet '" + file.string() + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return std::nullopt;
    std::string said;
    char buffer[4096];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        said.append(buffer, n);
    const int status = ::pclose(pipe);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return std::string();
    // A silent failure gets a text of its own, since an empty string would mean success.
    return said.empty() ? std::string("xmllint failed") : said;
}

}  // namespace verbarium::fixtures
