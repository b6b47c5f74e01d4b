#include "catalogue/search/SourceWording.h"

#include "platform/SearchText.h"

namespace verbarium::SourceWording {

namespace {

// The normalised text without the one space Normalise may leave at either end.
std::string trimmedNormal(std::string_view text) {
    std::string normal =
        SearchText::NeedsNormalising(text) ? SearchText::Normalise(text) : std::string(text);
    std::size_t begin = 0;
    std::size_t end = normal.size();
    while (begin < end && normal[begin] == ' ')
        ++begin;
    while (end > begin && normal[end - 1] == ' ')
        --end;
    if (begin > 0 || end < normal.size())
        normal = normal.substr(begin, end - begin);
    return normal;
}

bool endsWithDots(std::string_view text) {
    return text.size() >= 3 && text.substr(text.size() - 3) == "...";
}

}  // namespace

std::string Of(std::string_view text) {
    std::string wording = trimmedNormal(text);
    while (endsWithDots(wording)) {
        std::size_t end = wording.size() - 3;
        while (end > 0 && wording[end - 1] == ' ')
            --end;
        // "..." alone stays a wording; so does a run of more dots ("Wait....").
        if (end == 0 || wording[end - 1] == '.')
            break;
        wording.resize(end);
    }
    return wording;
}

bool Same(std::string_view a, std::string_view b) {
    return Of(a) == Of(b);
}

bool HasTrailingEllipsis(std::string_view text) {
    const std::string normal = trimmedNormal(text);
    return endsWithDots(normal) && Of(text).size() < normal.size();
}

}  // namespace verbarium::SourceWording
