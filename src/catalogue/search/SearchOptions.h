#pragma once

#include <chrono>

namespace verbarium {

// How a term search compares the term with the strings.
struct SearchOptions {
    enum class Match {
        Contains,    // the term anywhere
        WholeWord,   // the term with no letter, digit or connector right before or after it
        StartsWith,  // the term at the start of the text
        Exact,       // the whole text
        Regex,       // a regular expression (PCRE2 syntax) found anywhere
    };
    // Where to look: notes are what the files say of their strings for translators.
    enum class Scope { KeysAndValues, ValuesOnly, KeysOnly, NotesOnly, All };

    Match Mode = Match::Contains;
    // Letter case counts (otherwise texts and term are compared case-folded, or with a caseless
    // regular expression).
    bool CaseSensitive = false;
    Scope In = Scope::KeysAndValues;
    // Compare the forms SearchText::Normalise gives (mnemonics, ellipses, quotes and white space
    // overlooked); the results still show the texts as they are.
    bool Normalised = true;
    // How long one search may run, whatever the mode: a pattern that backtracks on every string
    // is stopped with a message naming this, never left running.
    std::chrono::milliseconds TimeLimit{kDefaultTimeLimit};
    static constexpr std::chrono::milliseconds kDefaultTimeLimit{10000};

    friend bool operator==(const SearchOptions&, const SearchOptions&) = default;
};

}  // namespace verbarium
