#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/formats/Formats.h"

namespace verbarium::Formats {

// A JSON document as the readers walk it: members in the order the file gives them (a repeated
// name keeps its first place and its last value), numbers by their kind only. Made from the
// parser's events in time linear in the text, within the reader's budget, at most kMaxDepth
// levels deep; a member of a large object is found through a sorted index, not by a scan.
class JsonTree {
  public:
    enum class Type : std::uint8_t { Null, Boolean, Number, String, Array, Object };
    // "null", "boolean", "number", "string", "array", "object".
    static const char* TypeName(Type type);

    // Real catalogues nest about ten levels; the parser gives up far above that, before a
    // hostile file can make the tree costly.
    static constexpr int kMaxDepth = 64;

    struct Member {
        // Empty for an array's items.
        std::string Key;
        std::uint32_t Child;
    };
    struct Node {
        Type Kind = Type::Null;
        bool Flag = false;
        // A string's text.
        std::string Text;
        // An object's members or an array's items, in file order.
        std::vector<Member> Members;
        // For a large object: its members' positions sorted by key.
        std::vector<std::uint32_t> Sorted;
    };

    // Parses bytes; malformed JSON (invalid UTF-8, numbers out of range, nesting deeper than
    // kMaxDepth) raises CustomException for source's file: prefix, then what is wrong and its
    // line and column (also in CustomException::Line and Column). What the tree takes is
    // charged to budget.
    static JsonTree Parse(std::string_view bytes, const Source& source, ReadBudget& budget,
                          std::string_view prefix);

    const Node& Root() const { return mNodes.front(); }
    const Node& At(std::uint32_t index) const { return mNodes[index]; }
    // The member of object named name; nullptr when absent or when object is no object.
    const Node* Find(const Node& object, std::string_view name) const;

  private:
    friend class JsonTreeBuilder;
    std::vector<Node> mNodes;
};

}  // namespace verbarium::Formats
