#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "CliRun.h"

namespace verbarium {
namespace {

// The long options a text names: "--word" in the help, "\-\-word" in troff.
std::set<std::string> longOptions(std::string text) {
    text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
    std::set<std::string> found;
    const std::regex option(R"(--[a-z][a-z-]*[a-z])");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
         it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The manual page and the shell completions name every option the help names, and no other:
// they are written by hand, and this keeps them in step with the program.
TEST(ManualPageTest, ManualAndCompletionsNameTheOptionsOfTheHelp) {
    const fixtures::CliResult help = fixtures::RunCli({"--help"});
    ASSERT_EQ(help.status, 0);
    const std::set<std::string> options = longOptions(help.out);
    ASSERT_GT(options.size(), 10u);
    const std::filesystem::path data = std::filesystem::path(VERBARIUM_SOURCE_DIR) / "data";
    for (const char* file :
         {"man/verbarium-cli.1", "completion/verbarium-cli.bash", "completion/_verbarium-cli"}) {
        SCOPED_TRACE(file);
        const std::string text = fileText(data / file);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(longOptions(text), options);
    }
}

}  // namespace
}  // namespace verbarium
