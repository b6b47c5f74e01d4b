#include "support/FixturesBundle.h"

#include "support/Fixtures.h"

namespace verbarium::fixtures {

namespace {
std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}
}  // namespace

std::string StringsText(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string out = "/* Generated for a test. */\n";
    for (const auto& [k, v] : entries)
        out += quoted(k) + " = " + quoted(v) + ";\n";
    return out;
}

std::filesystem::path MakeBundle(const std::filesystem::path& parent, const std::string& name) {
    const auto bundle = parent / name;
    WriteFile(
        bundle / "Contents" / "Info.plist",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict/></plist>\n");
    std::filesystem::create_directories(bundle / "Contents" / "Resources");
    return bundle;
}

std::filesystem::path AddResource(const std::filesystem::path& bundle, const std::string& lproj,
                                  const std::string& file, const std::string& bytes) {
    return WriteFile(bundle / "Contents" / "Resources" / lproj / file, bytes);
}

}  // namespace verbarium::fixtures
