#pragma once

#include <cstddef>
#include <string>

#include <pugixml.hpp>

// Helpers shared by XMLDictionary's writing and reading files; not for use outside them.
namespace verbarium::XMLDictionary::detail {

// Collects what pugixml prints, for the document text and for the markup inside an element.
struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, std::size_t size) override {
        text.append(static_cast<const char*>(data), size);
    }
};

}  // namespace verbarium::XMLDictionary::detail
