/*
 * Turns JSON text into a flat array of nodes that refer to each other by index, and looks members
 * up in it. Parse hands a builder to the library's event parser; each value event appends a node
 * and files it under the innermost open container, so a parent comes before its children and the
 * root is node 0. When an object closes, its repeated names are merged and, if it is large, a
 * sorted index is made, which Find later relies on. A handler that returns false stops the parser,
 * and Parse then turns the builder's recorded state into an exception.
 */
#include "catalogue/formats/JsonTree.h"

#include <algorithm>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "support/Exceptions.h"
#include "support/TextPosition.h"

namespace verbarium::Formats {

namespace {

// Objects up to this size are searched member by member.
constexpr std::size_t kScanned = 16;

}  // namespace

// Builds the tree from the parser's events. Each node's cost (its record, its text, its place in
// its parent) is charged as it is made.
class JsonTreeBuilder : public nlohmann::json_sax<nlohmann::json> {
  public:
    JsonTreeBuilder(JsonTree& tree, ReadBudget& budget) : mTree(tree), mBudget(budget) {}

    bool null() override { return leaf(JsonTree::Type::Null) != kNone; }
    bool boolean(bool value) override {
        // leaf may reallocate the node array, but as the subscript's argument it runs before the
        // element is reached.
        mTree.mNodes[leaf(JsonTree::Type::Boolean)].Flag = value;
        return true;
    }
    bool number_integer(number_integer_t) override { return number(); }
    bool number_unsigned(number_unsigned_t) override { return number(); }
    bool number_float(number_float_t, const string_t&) override { return number(); }
    bool string(string_t& value) override {
        mBudget.Charge(value.size());
        mTree.mNodes[leaf(JsonTree::Type::String)].Text = std::move(value);
        return true;
    }
    // Required by the interface; JSON text has no binary values, only the library's binary formats
    // do.
    bool binary(binary_t&) override { return number(); }
    bool start_object(std::size_t) override { return open(JsonTree::Type::Object); }
    bool key(string_t& name) override {
        mBudget.Charge(name.size());
        // Kept until leaf files the value that follows, even when that value is itself a
        // container.
        mKey = std::move(name);
        return true;
    }
    bool end_object() override {
        // Only here are all members known. settle adds no nodes, so the reference stays good
        // throughout.
        settle(mTree.mNodes[mOpen.back()]);
        mOpen.pop_back();
        return true;
    }
    bool start_array(std::size_t) override { return open(JsonTree::Type::Array); }
    bool end_array() override {
        mOpen.pop_back();
        return true;
    }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& error) override {
        mErrorAt = position;
        mError = error.what();
        return false;
    }

    bool TooDeep() const { return mTooDeep; }
    const std::string& Error() const { return mError; }
    std::size_t ErrorAt() const { return mErrorAt; }

  private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFF;

    bool number() {
        leaf(JsonTree::Type::Number);
        return true;
    }

    bool open(JsonTree::Type type) {
        // With 64 containers open the 65th is refused, while scalars inside the 64th still pass.
        // The parser reports no error for this stop, hence the flag.
        if (mOpen.size() >= static_cast<std::size_t>(JsonTree::kMaxDepth)) {
            mTooDeep = true;
            return false;
        }
        // leaf runs before the push, so it still sees the enclosing container as the parent and
        // not the new node itself.
        mOpen.push_back(leaf(type));
        return true;
    }

    // Makes a node and files it in the container being read.
    std::uint32_t leaf(JsonTree::Type type) {
        mBudget.Charge(sizeof(JsonTree::Node) + sizeof(JsonTree::Member));
        const auto index = static_cast<std::uint32_t>(mTree.mNodes.size());
        mTree.mNodes.emplace_back().Kind = type;
        if (!mOpen.empty()) {
            // Taken only after emplace_back, which may move every node.
            JsonTree::Node& parent = mTree.mNodes[mOpen.back()];
            parent.Members.push_back(
                {parent.Kind == JsonTree::Type::Object ? std::move(mKey) : std::string(), index});
            mKey.clear();
        }
        return index;
    }

    // A name given twice keeps its first place and takes its last value, as an ordered map
    // would have it; a large object gets its index.
    void settle(JsonTree::Node& object) {
        // For {"a":1,"b":2,"a":3} the third member hands its child to the first and is dropped,
        // leaving a:3, b:2. The node of the 1 stays in the array, with no member pointing to it.
        std::vector<JsonTree::Member>& members = object.Members;
        if (members.size() <= 1)
            return;
        std::unordered_map<std::string_view, std::size_t> first;
        first.reserve(members.size());
        std::vector<bool> dropped;
        for (std::size_t i = 0; i < members.size(); ++i) {
            const auto [it, added] = first.emplace(members[i].Key, i);
            if (!added) {
                members[it->second].Child = members[i].Child;
                // Sized at the first repeat only, so an empty vector means that all names are
                // distinct.
                dropped.resize(members.size());
                dropped[i] = true;
            }
        }
        if (!dropped.empty()) {
            // The map's keys are views into the members' strings, which the moves below would
            // invalidate.
            first.clear();
            std::size_t kept = 0;
            for (std::size_t i = 0; i < members.size(); ++i) {
                if (dropped[i])
                    continue;
                if (kept != i)
                    members[kept] = std::move(members[i]);
                ++kept;
            }
            members.resize(kept);
        }
        // Tested after the repeats are gone: 20 members with 5 repeats leave 15 and get no index.
        // The index holds positions, so it must follow the compaction.
        if (members.size() > kScanned) {
            mBudget.Charge(members.size() * sizeof(std::uint32_t));
            object.Sorted.resize(members.size());
            for (std::size_t i = 0; i < members.size(); ++i)
                object.Sorted[i] = static_cast<std::uint32_t>(i);
            std::sort(
                object.Sorted.begin(), object.Sorted.end(),
                [&](std::uint32_t a, std::uint32_t b) { return members[a].Key < members[b].Key; });
        }
    }

    JsonTree& mTree;
    ReadBudget& mBudget;
    // The containers being read, innermost last; indices, because pointers would not survive the
    // node array's growth.
    std::vector<std::uint32_t> mOpen;
    std::string mKey;
    bool mTooDeep = false;
    std::string mError;
    std::size_t mErrorAt = 0;
};

const char* JsonTree::TypeName(Type type) {
    switch (type) {
        case Type::Null:
            return "null";
        case Type::Boolean:
            return "boolean";
        case Type::Number:
            return "number";
        case Type::String:
            return "string";
        case Type::Array:
            return "array";
        case Type::Object:
            return "object";
    }
    return "value";
}

JsonTree JsonTree::Parse(std::string_view bytes, const Source& source, ReadBudget& budget,
                         std::string_view prefix) {
    JsonTree tree;
    JsonTreeBuilder builder(tree, budget);
    if (nlohmann::json::sax_parse(bytes.begin(), bytes.end(), &builder))
        return tree;
    // Checked first, since a stop for depth leaves no library error to report.
    if (builder.TooDeep())
        throw CustomException(std::string(prefix) + "JSON nested deeper than " +
                                  std::to_string(kMaxDepth) + " levels",
                              source.File, false);
    // The library's messages start with its own tag ("[json.exception.parse_error.101] ") and
    // count columns in bytes; what the file quotes may be any bytes.
    std::string why = builder.Error();
    if (const auto end = why.find("] "); why.starts_with("[json.") && end != std::string::npos)
        why.erase(0, end + 2);
    // The position counts the characters read, the offending one included.
    const TextPosition at = PositionOf(bytes, builder.ErrorAt() > 0 ? builder.ErrorAt() - 1 : 0);
    constexpr std::string_view kAtLine = "parse error at line ";
    if (why.starts_with(kAtLine)) {
        // The library's own line and column, up to the first ": ", give way to ours. Other errors,
        // such as a number out of range, state no position and get it appended below.
        if (const auto colon = why.find(": "); colon != std::string::npos)
            why = "parse error at " + PositionText(at) + why.substr(colon);
    } else {
        why += " (" + PositionText(at) + ")";
    }
    CustomException error(std::string(prefix) + QuoteForMessage(why, 400), source.File, false);
    error.Line = at.Line;
    error.Column = at.Column;
    throw error;
}

const JsonTree::Node* JsonTree::Find(const Node& object, std::string_view name) const {
    if (object.Kind != Type::Object)
        return nullptr;
    const std::vector<JsonTree::Member>& members = object.Members;
    // No index means at most kScanned members. The first match is the only one, as settle has
    // merged repeats.
    if (object.Sorted.empty()) {
        for (const JsonTree::Member& m : members) {
            if (m.Key == name)
                return &mNodes[m.Child];
        }
        return nullptr;
    }
    const auto it =
        std::lower_bound(object.Sorted.begin(), object.Sorted.end(), name,
                         [&](std::uint32_t i, std::string_view n) { return members[i].Key < n; });
    // lower_bound gives the first key not less than name, perhaps a greater one: looking for "c"
    // among "b" and "d" lands on "d", so equality is still checked.
    if (it == object.Sorted.end() || members[*it].Key != name)
        return nullptr;
    return &mNodes[members[*it].Child];
}

}  // namespace verbarium::Formats
