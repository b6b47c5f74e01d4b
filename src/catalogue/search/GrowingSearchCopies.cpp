/*
 * Extends the named chain of pieces to cover the sources: the leading pieces that still stand for
 * them are reused, and one new SearchIndex is prepared for whatever remains.
 */
#include "catalogue/search/GrowingSearchCopies.h"

namespace verbarium {

std::shared_ptr<const GrowingSearchCopies::Pieces> GrowingSearchCopies::For(
    const std::string& name, bool fold, bool normalise,
    const std::vector<SearchIndex::Source>& sources) {
    const MutexLock lock(mMutex);
    std::shared_ptr<const Pieces>& chain = mChains[name];
    auto next = std::make_shared<Pieces>();
    std::size_t covered = 0;
    if (chain) {
        for (const auto& piece : *chain) {
            if (!piece->StandsFor(sources, covered))
                break;
            next->push_back(piece);
            covered += piece->SharedSources()->size();
        }
        // Both tests are needed: if the sources have shrunk, the kept pieces cover them all while
        // stale ones remain in the chain.
        if (covered == sources.size() && next->size() == chain->size())
            return chain;
    }
    if (covered < sources.size()) {
        auto piece = std::make_shared<SearchIndex>(fold, normalise);
        piece->Prepare({sources.begin() + static_cast<std::ptrdiff_t>(covered), sources.end()});
        next->push_back(std::move(piece));
    }
    // Earlier callers may still hold the old list, so it is replaced, not edited.
    chain = std::move(next);
    return chain;
}

}  // namespace verbarium
