#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/search/SearchIndex.h"
#include "platform/Mutex.h"

namespace verbarium {

// The copies that term searches of a catalogue still growing (an import under way, which publishes
// what it has read between two bundles) make for themselves, kept in pieces from one search to the
// next: each search folds only the tables added since the search before, as a piece of its own,
// instead of the whole language again. A piece is kept while it stands for the same run of tables
// as they are now; from the first one that does not (a catalogue replaced, removed or changed, a
// filter changed), the rest is made again as one piece.
//
// Threads: any thread may call For; calls take turns, and a piece is made under the lock, so that
// two searches at once make it once. The pieces handed out are never written again.
class GrowingSearchCopies {
  public:
    using Pieces = std::vector<std::shared_ptr<const SearchIndex>>;

    // Pieces, in order, that together stand for sources (those kept that stand for a leading run
    // of them, then one made now for the rest) in the form fold and normalise say; name (the
    // language and the form: CatalogueSnapshot::IndexName) tells the chains apart.
    std::shared_ptr<const Pieces> For(const std::string& name, bool fold, bool normalise,
                                      const std::vector<SearchIndex::Source>& sources);

  private:
    Mutex mMutex;
    std::map<std::string, std::shared_ptr<const Pieces>> mChains VERBARIUM_GUARDED_BY(mMutex);
};

}  // namespace verbarium
