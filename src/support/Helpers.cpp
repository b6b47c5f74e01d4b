/*
 * Small conversions and tests on text, file names, paths, value lists and dates, shared by other
 * code. They keep no changing state, so calls need no order. Overloads taking a pointer deal with
 * null first, by raising or returning an empty list, and then hand over to the plain version.
 */
#include "support/Helpers.h"

#include "platform/Exceptions.h"
#include "platform/FileItem.h"
#include "platform/Text.h"

namespace verbarium::StringUtils {

bool EndsIn(std::string_view text, std::string_view suffix) {
    if (suffix.empty())
        return true;
    const std::u32string wideText = Text::ToUtf32(text);
    const std::size_t n = Text::ToUtf32(suffix).size();
    // For "Film.TXT" and ".txt" this is 8 - 4 = 4, so ".TXT" is compared. A shorter text starts at
    // 0, which avoids unsigned wrap-around.
    const std::size_t start = wideText.size() > n ? wideText.size() - n : 0;
    return Text::Equals(Text::FromUtf32(std::u32string_view(wideText).substr(start)), suffix);
}

}  // namespace verbarium::StringUtils

namespace verbarium::Files {

std::string NameWithoutExtension(std::string_view name) {
    const std::size_t last = name.rfind('.');
    if (last == std::string_view::npos)
        return std::string(name);
    // A hidden file's name starts with its only dot; that dot does not start an extension.
    if (last == 0)
        return std::string(name);
    return std::string(name.substr(0, last));
}

std::string NameWithoutExtension(const std::shared_ptr<FileItem>& file) {
    if (!file)
        throw NilObjectException("Files.NameWithoutExtension: no file item given");
    return NameWithoutExtension(file->Name());
}

std::string AbsolutePath(const std::filesystem::path& path) {
    std::error_code ec;
    // The error-code overload reports failure in ec instead of throwing, which allows the fallback
    // to the given path.
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    if (ec)
        full = path;
    std::string text = full.lexically_normal().string();
    // Normalising "/a/b/." leaves "/a/b/", so the slash is cut here; the size test keeps the root
    // "/" from becoming empty.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

}  // namespace verbarium::Files

namespace verbarium::Helpers {

PreciseDate Now() {
    return PreciseDate();
}

const std::string& TAB() {
    static const std::string tab(1, '\t');
    return tab;
}

std::vector<std::string> StringValues(const std::vector<Value>& values) {
    std::vector<std::string> out;
    out.reserve(values.size());
    for (const Value& v : values)
        out.push_back(v.StringValue());
    return out;
}

std::vector<std::string> StringValues(const std::shared_ptr<Array>& values) {
    if (!values)
        return {};
    return StringValues(values->Items);
}

void ClearTime(DateTime& date) {
    date.SetSecond(0);
    date.SetMinute(0);
    date.SetHour(0);
}

// A PreciseDate at 00:00:00.250000 passes this test; PreciseDate::IsClearedTime also checks the
// microseconds.
bool IsClearedTime(const DateTime& date) {
    return date.Second() == 0 && date.Minute() == 0 && date.Hour() == 0;
}

std::shared_ptr<FileItem> GetFolderItemFromPOSIXPath(const std::string& path) {
    return FileItem::FromPath(path);
}

std::string POSIXPath(const std::shared_ptr<FileItem>& file) {
    if (!file)
        throw NilObjectException("Helpers.POSIXPath: no file item given");
    return file->NativePath();
}

}  // namespace verbarium::Helpers
