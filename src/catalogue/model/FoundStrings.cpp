/*
 * Turns search results, held as pairs of table number and entry number, into readable fields and
 * tuples, and collects them while a search runs. Reads go from the result's pair to its source and
 * on to the table's entry; the context and key also pass through Translations::Shown, so they can
 * differ from the stored text. A source has to be added before its results are read, since reads
 * do not check the number. The source list is copied on write, so adding to it leaves other
 * holders' lists as they were.
 */
#include "catalogue/model/FoundStrings.h"

#include <string_view>
#include <unordered_set>

#include "catalogue/model/Translations.h"

namespace verbarium {

std::string_view FoundStrings::StoredKey(std::size_t i) const {
    return source(i).table->perKey->KeyAt(mRefs[i].entry);
}

Translations::ShownKey FoundStrings::shown(std::size_t i) const {
    const Source& s = source(i);
    return Translations::Shown(s.context.StringRef(), s.table->perKey->KeyAt(mRefs[i].entry),
                               s.table->FileOf(mRefs[i].entry).StringRef());
}

std::string_view FoundStrings::Context(std::size_t i) const {
    return shown(i).Context;
}

std::string_view FoundStrings::Key(std::size_t i) const {
    return shown(i).Key;
}

std::string_view FoundStrings::Text(std::size_t i) const {
    return source(i).table->perKey->ValueAt(mRefs[i].entry);
}

const Value& FoundStrings::File(std::size_t i) const {
    return source(i).table->FileOf(mRefs[i].entry);
}

std::string_view FoundStrings::Note(std::size_t i) const {
    return source(i).table->NoteOf(mRefs[i].entry);
}

std::string_view FoundStrings::Element(std::size_t i, int e) const {
    switch (e) {
        case 0:
            return Lang(i).StringRef();
        case 1:
            return Context(i);
        case 2:
            return Key(i);
        case 3:
            return Text(i);
        case 4:
            return App(i).StringRef();
        case 5:
            return File(i).StringRef();
        case 6:
            return Note(i);
        default:
            return {};
    }
}

Tuple FoundStrings::Row(std::size_t i) const {
    // Worked out once for both context and key, where separate calls of Context and Key would each
    // repeat it.
    const Translations::ShownKey k = shown(i);
    const Value& context = source(i).context;
    // The table's name is shared, not copied, where it is the row's context.
    return Tuple::Of(
        Lang(i),
        k.Context.data() == context.StringRef().data() ? context : Value(std::string(k.Context)),
        std::string(k.Key), std::string(Text(i)), App(i), File(i), std::string(Note(i)));
}

std::vector<Tuple> FoundStrings::Rows() const {
    std::vector<Tuple> rows;
    rows.reserve(mRefs.size());
    for (std::size_t i = 0; i < mRefs.size(); ++i)
        rows.push_back(Row(i));
    return rows;
}

std::size_t FoundStrings::AppCount() const {
    // Catalogue names are unique, so the tables results come from name their applications.
    const std::vector<Source>& sources = Sources();
    // Marking the tables first means one set insert per table used, not per result: 1000 results
    // from two tables of one application make two inserts and a count of 1.
    std::vector<bool> used(sources.size());
    for (const Ref& r : mRefs)
        used[r.source] = true;
    std::unordered_set<std::string_view> apps;
    for (std::size_t s = 0; s < sources.size(); ++s) {
        if (used[s])
            apps.insert(sources[s].app.StringRef());
    }
    return apps.size();
}

const std::vector<FoundStrings::Source>& FoundStrings::Sources() const {
    // A reference is returned, so the empty list has to outlive the call.
    static const std::vector<Source> kNone;
    return mSources ? *mSources : kNone;
}

std::vector<FoundStrings::Source>& FoundStrings::ownSources() {
    // A list that someone else also holds is replaced by a private copy before it is written; a
    // missing one starts as an empty list.
    if (!mSources || mSources.use_count() > 1)
        mSources = std::make_shared<std::vector<Source>>(Sources());
    // Made here or copied above: held by this object alone.
    return const_cast<std::vector<Source>&>(*mSources);
}

std::uint32_t FoundStrings::AddSource(Source s) {
    std::vector<Source>& sources = ownSources();
    sources.push_back(std::move(s));
    return static_cast<std::uint32_t>(sources.size() - 1);
}

std::uint32_t FoundStrings::AddSources(std::shared_ptr<const std::vector<Source>> sources) {
    if (!mSources) {
        mSources = std::move(sources);
        return 0;
    }
    std::vector<Source>& own = ownSources();
    // This is the offset to add to numbers counted within the added list: with 3 tables here
    // already, the result is 3 and the added list's table 1 becomes 4.
    const auto first = static_cast<std::uint32_t>(own.size());
    own.insert(own.end(), sources->begin(), sources->end());
    return first;
}

void FoundStrings::Reorder(const std::vector<std::size_t>& order) {
    std::vector<Ref> refs;
    refs.reserve(order.size());
    // An order of 2, 0, 1 puts the third result first. A position out of range throws from at
    // before mRefs is replaced, so the results then keep their old order.
    for (const std::size_t i : order)
        refs.push_back(mRefs.at(i));
    mRefs = std::move(refs);
}

}  // namespace verbarium
