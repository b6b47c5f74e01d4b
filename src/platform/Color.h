#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace verbarium {

// An RGB colour with an alpha channel (255 opaque). Its text form is "&hAARRGGBB" with AA the
// transparency (00 opaque), as the framework writes colours; FromText also reads "&cRRGGBB[AA]"
// and "#RRGGBB[AA]".
struct Color {
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;
    std::uint8_t Alpha = 255;

    std::string ToText() const;
    static std::optional<Color> FromText(std::string_view text);
    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace verbarium
