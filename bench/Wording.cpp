/*
 * Produces repeatable user-interface text in many languages from one seed. Text starts as a
 * Phrase, a list of word, placeholder and punctuation tokens, either drawn from weighted English
 * word lists or parsed from given English text. Render walks the tokens for one language and asks
 * word for each word, which prefers British spellings or real translations and otherwise invents a
 * word from the language's Shape. An invented word depends on the seed, the language code and the
 * English word, not on the order of calls, so a term reads the same throughout a language.
 * Invented words are kept in mMemo.
 */
#include "Wording.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace verbarium::bench {

namespace {

// Interface words, most frequent first. "file" is near the top so that a search for it finds
// strings in every application, as it does on a real machine.
const std::vector<std::string> kContentWords = {
    "file",        "open",         "save",        "new",         "document",     "window",
    "settings",    "name",         "item",        "show",        "close",        "edit",
    "delete",      "view",         "folder",      "error",       "help",         "select",
    "copy",        "add",          "remove",      "format",      "text",         "print",
    "find",        "export",       "import",      "change",      "update",       "account",
    "files",       "preferences",  "size",        "page",        "default",      "current",
    "selected",    "all",          "items",       "options",     "download",     "version",
    "message",     "search",       "server",      "connection",  "password",     "user",
    "hide",        "move",         "rename",      "share",       "replace",      "undo",
    "redo",        "paste",        "cut",         "font",        "color",        "style",
    "image",       "link",         "list",        "table",       "column",       "row",
    "sort",        "filter",       "group",       "tab",         "tabs",         "sidebar",
    "toolbar",     "menu",         "status",      "progress",    "time",         "date",
    "type",        "kind",         "location",    "path",        "disk",         "space",
    "library",     "photo",        "photos",      "music",       "video",        "movie",
    "audio",       "volume",       "sound",       "display",     "screen",       "zoom",
    "full",        "minimize",     "enter",       "exit",        "quit",         "cancel",
    "continue",    "retry",        "done",        "apply",       "reset",        "restore",
    "back",        "forward",      "next",        "previous",    "first",        "last",
    "recent",      "clear",        "history",     "bookmark",    "bookmarks",    "favorite",
    "favorites",   "tag",          "tags",        "label",       "note",         "notes",
    "comment",     "comments",     "reply",       "send",        "receive",      "inbox",
    "mailbox",     "attachment",   "attachments", "contact",     "contacts",     "calendar",
    "event",       "events",       "reminder",    "alarm",       "notification", "notifications",
    "sync",        "cloud",        "backup",      "archive",     "compress",     "extract",
    "install",     "uninstall",    "license",     "register",    "purchase",     "subscription",
    "trial",       "expired",      "valid",       "invalid",     "missing",      "unknown",
    "available",   "unavailable",  "enabled",     "disabled",    "allow",        "deny",
    "permission",  "access",       "privacy",     "security",    "network",      "internet",
    "offline",     "online",       "connect",     "disconnect",  "device",       "devices",
    "printer",     "scanner",      "camera",      "microphone",  "keyboard",     "mouse",
    "trackpad",    "shortcut",     "shortcuts",   "command",     "option",       "control",
    "shift",       "key",          "value",       "field",       "form",         "button",
    "check",       "box",          "panel",       "sheet",       "dialog",       "alert",
    "warning",     "question",     "answer",      "info",        "information",  "details",
    "summary",     "title",        "subtitle",    "author",      "description",  "project",
    "projects",    "workspace",    "template",    "templates",   "theme",        "appearance",
    "dark",        "light",        "mode",        "layout",      "grid",         "icon",
    "icons",       "preview",      "thumbnail",   "slide",       "slideshow",    "chart",
    "graph",       "report",       "reports",     "log",         "logs",         "debug",
    "developer",   "extension",    "extensions",  "plugin",      "plugins",      "script",
    "scripts",     "automation",   "task",        "tasks",       "queue",        "job",
    "jobs",        "schedule",     "interval",    "minutes",     "seconds",      "hours",
    "days",        "week",         "month",       "year",        "today",        "tomorrow",
    "yesterday",   "language",     "region",      "keyboard",    "input",        "output",
    "source",      "destination",  "original",    "duplicate",   "merge",        "split",
    "compare",     "conflict",     "version",     "trash",       "empty",        "storage",
    "memory",      "cache",        "temporary",   "quality",     "resolution",   "encoding",
    "compression", "encryption",   "key",         "certificate", "signature",    "login",
    "logout",      "profile",      "identity",    "email",       "address",      "phone",
    "number",      "street",       "city",        "country",     "code",         "changes",
    "document",    "documents",    "selection",   "content",     "contents",     "size",
    "width",       "height",       "left",        "right",       "top",          "bottom",
    "center",      "align",        "spacing",     "margin",      "border",       "background",
    "foreground",  "transparency", "opacity",     "brightness",  "contrast",     "rotate",
    "flip",        "crop",         "resize",      "scale",       "fit",          "fill",
    "stroke",      "shadow",       "bold",        "italic",      "underline",    "strikethrough",
    "heading",     "paragraph",    "bullet",      "numbering",   "spelling",     "grammar",
    "dictionary",  "translation",  "word",        "words",       "character",    "characters",
    "line",        "lines",        "count"};

// Grammar words in order of falling weight: the constructor gives position i the weight 1/(i+2),
// so "the" weighs 0.5, "to" 0.33 and "a" 0.25. Moving an entry changes how often it is drawn, and
// adding one changes the total that pick scales by, and with it the words drawn for a given seed.
const std::vector<std::string> kFunctionWords = {
    "the",   "to",   "a",    "of",    "you",   "is",    "this",   "and",   "in",    "for",
    "be",    "not",  "can",  "your",  "with",  "are",   "on",     "will",  "or",    "that",
    "it",    "from", "all",  "an",    "do",    "by",    "was",    "has",   "have",  "could",
    "would", "no",   "if",   "at",    "as",    "when",  "before", "after", "again", "now",
    "more",  "only", "been", "these", "there", "which", "while",  "into",  "any",   "some"};

// Real translations of the most common words in the larger languages, so that searches for them
// ("Öffnen", "Datei") find what they would find on a real machine.
const std::map<std::string, std::map<std::string, std::string>>& realWords() {
    // Built on the first call and kept. Keys are the lower-case English forms of the word lists,
    // and values are lower-case too, since Render adds the capitals. A word absent from a
    // language's table is invented instead: Italian has no entry for "files", so a made-up word
    // stands beside the real one for "file".
    static const std::map<std::string, std::map<std::string, std::string>> table = {
        {"de", {{"open", "öffnen"},      {"save", "sichern"},
                {"close", "schließen"},  {"file", "datei"},
                {"files", "dateien"},    {"edit", "bearbeiten"},
                {"view", "darstellung"}, {"window", "fenster"},
                {"help", "hilfe"},       {"cancel", "abbrechen"},
                {"delete", "löschen"},   {"print", "drucken"},
                {"quit", "beenden"},     {"settings", "einstellungen"},
                {"new", "neu"},          {"copy", "kopieren"},
                {"paste", "einsetzen"},  {"undo", "widerrufen"},
                {"find", "suchen"},      {"size", "größe"},
                {"folder", "ordner"},    {"document", "dokument"},
                {"error", "fehler"},     {"name", "name"},
                {"show", "einblenden"},  {"hide", "ausblenden"},
                {"the", "die"},          {"to", "zu"},
                {"of", "von"},           {"and", "und"},
                {"is", "ist"},           {"not", "nicht"},
                {"you", "sie"}}},
        {"fr",
         {{"open", "ouvrir"},
          {"save", "enregistrer"},
          {"close", "fermer"},
          {"file", "fichier"},
          {"files", "fichiers"},
          {"edit", "édition"},
          {"view", "présentation"},
          {"window", "fenêtre"},
          {"help", "aide"},
          {"cancel", "annuler"},
          {"delete", "supprimer"},
          {"print", "imprimer"},
          {"quit", "quitter"},
          {"settings", "réglages"},
          {"new", "nouveau"},
          {"copy", "copier"},
          {"paste", "coller"},
          {"find", "rechercher"},
          {"size", "taille"},
          {"folder", "dossier"},
          {"document", "document"},
          {"error", "erreur"},
          {"name", "nom"},
          {"the", "le"},
          {"to", "à"},
          {"of", "de"},
          {"and", "et"},
          {"is", "est"},
          {"not", "pas"},
          {"you", "vous"}}},
        {"es",
         {{"open", "abrir"},
          {"save", "guardar"},
          {"close", "cerrar"},
          {"file", "archivo"},
          {"files", "archivos"},
          {"edit", "edición"},
          {"view", "visualización"},
          {"window", "ventana"},
          {"help", "ayuda"},
          {"cancel", "cancelar"},
          {"delete", "eliminar"},
          {"print", "imprimir"},
          {"quit", "salir"},
          {"settings", "ajustes"},
          {"new", "nuevo"},
          {"copy", "copiar"},
          {"paste", "pegar"},
          {"find", "buscar"},
          {"size", "tamaño"},
          {"folder", "carpeta"},
          {"document", "documento"},
          {"error", "error"},
          {"name", "nombre"},
          {"the", "el"},
          {"to", "a"},
          {"of", "de"},
          {"and", "y"},
          {"is", "es"},
          {"not", "no"}}},
        {"it",
         {{"open", "apri"},
          {"save", "salva"},
          {"close", "chiudi"},
          {"file", "file"},
          {"edit", "modifica"},
          {"view", "vista"},
          {"window", "finestra"},
          {"help", "aiuto"},
          {"cancel", "annulla"},
          {"delete", "elimina"},
          {"print", "stampa"},
          {"quit", "esci"},
          {"settings", "impostazioni"},
          {"new", "nuovo"},
          {"copy", "copia"},
          {"paste", "incolla"},
          {"find", "trova"},
          {"size", "dimensioni"},
          {"folder", "cartella"},
          {"document", "documento"},
          {"error", "errore"},
          {"name", "nome"},
          {"the", "il"},
          {"of", "di"},
          {"and", "e"},
          {"is", "è"},
          {"not", "non"}}},
        {"pt",
         {{"open", "abrir"},
          {"save", "salvar"},
          {"close", "fechar"},
          {"file", "arquivo"},
          {"files", "arquivos"},
          {"edit", "editar"},
          {"view", "visualizar"},
          {"window", "janela"},
          {"help", "ajuda"},
          {"cancel", "cancelar"},
          {"delete", "apagar"},
          {"print", "imprimir"},
          {"quit", "encerrar"},
          {"settings", "ajustes"},
          {"new", "novo"},
          {"copy", "copiar"},
          {"paste", "colar"},
          {"find", "buscar"},
          {"size", "tamanho"},
          {"folder", "pasta"},
          {"document", "documento"},
          {"error", "erro"},
          {"name", "nome"},
          {"the", "o"},
          {"of", "de"},
          {"and", "e"},
          {"is", "é"},
          {"not", "não"}}},
        {"ja", {{"open", "開く"},         {"save", "保存"},         {"close", "閉じる"},
                {"file", "ファイル"},     {"files", "ファイル"},    {"edit", "編集"},
                {"view", "表示"},         {"window", "ウインドウ"}, {"help", "ヘルプ"},
                {"cancel", "キャンセル"}, {"delete", "削除"},       {"print", "プリント"},
                {"quit", "終了"},         {"settings", "設定"},     {"new", "新規"},
                {"copy", "コピー"},       {"paste", "ペースト"},    {"find", "検索"},
                {"size", "サイズ"},       {"folder", "フォルダ"},   {"document", "書類"},
                {"error", "エラー"},      {"name", "名前"}}},
    };
    return table;
}

// The language whose real words a regional variant shares.
std::string realWordsLanguage(const std::string& lang) {
    // The regional codes borrow only the real words. A word missing from the table is still
    // invented under the regional code, so fr and fr_CA can differ there.
    if (lang == "es_419")
        return "es";
    if (lang == "pt_PT")
        return "pt";
    if (lang == "fr_CA")
        return "fr";
    return lang;
}

// Encodes one code point as one to four bytes: the lead byte tells the length and each later byte
// carries six bits. U+00DF (ß) takes the second branch, where 0xC0 | 3 and 0x80 | 0x1F give C3 9F.
// Surrogates are not filtered, so the ranges given to codePointRange must stay clear of D800 to
// DFFF; the highest one used ends at D7A3.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::vector<std::string> split(std::string_view text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // Runs one step past the last character so that the final word is closed like one before a
    // space. The size test comes first, so text[i] is not read at that step.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ' ') {
            // Leading, trailing and repeated spaces leave an empty run, which is dropped, so a
            // text of spaces yields no words.
            if (i > start)
                out.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return out;
}

// Lists the characters from first to last, both ends included when the step lands on them: a step
// of 97 over AC00 to D7A3 gives 116 entries. step must not be zero, or the loop would not end.
std::vector<std::string> codePointRange(char32_t first, char32_t last, std::size_t step = 1) {
    std::vector<std::string> out;
    for (char32_t c = first; c <= last; c += static_cast<char32_t>(step)) {
        std::string s;
        appendUtf8(s, c);
        out.push_back(std::move(s));
    }
    return out;
}

// Upper-cases the first letter where the script has letter case and the letter is one of the
// common ones (ASCII, Latin-1, Greek, Cyrillic); anything else stays as it is.
std::string capitalise(const std::string& word) {
    if (word.empty())
        return word;
    // Read as unsigned bytes, since char may be signed and UTF-8 lead bytes would then compare as
    // negative.
    const auto* p = reinterpret_cast<const unsigned char*>(word.data());
    if (p[0] >= 'a' && p[0] <= 'z') {
        std::string out = word;
        out[0] = static_cast<char>(p[0] - 32);
        return out;
    }
    // Goes on only for a two-byte character, whose lead byte has the bits 110xxxxx. Scripts with
    // three-byte characters, such as kana, Chinese and Thai, leave here, and the size test keeps
    // p[1] inside the word.
    if (word.size() < 2 || (p[0] & 0xE0) != 0xC0)
        return word;
    // Rebuilds the code point from five and six bits. "öffnen" begins with C3 B6, which gives
    // 0xF6; less 0x20 that is 0xD6, so the result begins with Ö.
    char32_t c = ((p[0] & 0x1F) << 6) | (p[1] & 0x3F);
    // In these blocks the capitals lie 0x20 below the small letters. The two exceptions have no
    // capital there: 0xF7 is the division sign and 0x3C2 the final sigma.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) ||
        (c >= 0x430 && c <= 0x44F)) {
        c -= 0x20;
    } else if (c >= 0x450 && c <= 0x45F) {
        // The Cyrillic letters from ѐ to џ have their capitals 0x50 lower, at 0x400 to 0x40F.
        c -= 0x50;
    } else {
        return word;
    }
    std::string out;
    appendUtf8(out, c);
    out += word.substr(2);
    return out;
}

}  // namespace

// One splitmix64 step: the state moves on by a fixed odd constant, and shifts and multiplications
// scramble a copy of it. Unsigned arithmetic wraps at 64 bits, so a given state leads to the same
// sequence on every platform. Changing a constant changes all text drawn from a seed.
std::uint64_t Random::Next() {
    std::uint64_t z = (mState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The seed enters through the starting value, so one hash can serve as the seed of the next:
// inventWord chains Hash(english, Hash(lang, mSeed)) to combine three inputs.
std::uint64_t Hash(std::string_view text, std::uint64_t seed) {
    // FNV-1a, then one splitmix round to spread the bits.
    std::uint64_t h = 0xCBF29CE484222325ull ^ seed;
    // Unsigned bytes keep the result the same where char is signed; a sign-extended byte would
    // also flip the upper bits of h.
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001B3ull;
    }
    return Random(h).Next();
}

// How a language's made-up words are built: syllables of an onset, a vowel and sometimes a coda,
// about syllablesPerLetter syllables for each letter of the English word; spaced tells whether
// the script puts spaces between words.
struct Wording::Shape {
    // inventWord draws an onset and a vowel for each syllable, so neither list may be empty. An
    // entry listed twice is drawn twice as often, as "e" is among the German vowels.
    std::vector<std::string> onsets;
    std::vector<std::string> vowels;
    // May stay empty: inventWord then adds no coda and makes no draw for codaChance.
    std::vector<std::string> codas;
    double codaChance = 0.3;
    double syllablesPerLetter = 0.4;
    bool spaced = true;
};

namespace {

using ShapeLists = std::vector<std::string>;

}  // namespace

// Prepares the cumulative weights that pick searches. Entry i adds 1/(i+2)^s to a running total,
// and the totals are left unscaled because pick multiplies by the last one. With s = 1 the first
// three totals are 0.5, 0.83 and 1.08.
Wording::Wording(std::uint64_t seed) : mSeed(seed) {
    auto cdf = [](std::size_t n, double s) {
        std::vector<double> out(n);
        double total = 0;
        for (std::size_t i = 0; i < n; ++i) {
            total += 1.0 / std::pow(static_cast<double>(i) + 2.0, s);
            out[i] = total;
        }
        return out;
    };
    // The word lists are globals filled at start-up, so a Wording must not be built while another
    // source file's globals are being initialised. The lower exponent makes the weights of content
    // words fall off more slowly than those of function words, which leaves more room for words
    // far down the longer list.
    mContentCdf = cdf(kContentWords.size(), 0.9);
    mFunctionCdf = cdf(kFunctionWords.size(), 1.0);
}

// Apart from the three English codes, each code here has a Shape under the same spelling in word.
// A code added without one would be rendered with the English words.
const std::vector<std::string>& Wording::Languages() {
    static const std::vector<std::string> codes = {
        "en", "de", "fr", "it", "es", "es_419", "pt",    "pt_PT", "ja",    "ar",
        "bg", "ca", "cs", "da", "el", "en_AU",  "en_GB", "fi",    "fr_CA", "he",
        "hi", "hr", "hu", "id", "ko", "ms",     "nb",    "nl",    "pl",    "ro",
        "ru", "sk", "sv", "th", "tr", "uk",     "vi",    "zh_CN", "zh_HK", "zh_TW"};
    return codes;
}

// Looks up the language name behind folders such as English.lproj. Twelve codes have an entry; a
// regional code such as pt_PT is not reduced to pt, so it takes the fallback in the return line,
// and callers must be ready for that.
std::string Wording::LegacyFolderName(const std::string& code) {
    static const std::map<std::string, std::string> names = {
        {"en", "English"}, {"de", "German"},     {"fr", "French"}, {"it", "Italian"},
        {"es", "Spanish"}, {"ja", "Japanese"},   {"nl", "Dutch"},  {"sv", "Swedish"},
        {"da", "Danish"},  {"pt", "Portuguese"}, {"pl", "Polish"}, {"ru", "Russian"}};
    auto it = names.find(code);
    return it == names.end() ? "" : it->second;
}

// Weighted draw: x is scaled to the total, and the first cumulative entry greater than x gives the
// index. With totals 0.5, 0.83 and 1.08, x = 0.6 picks index 1. The list must not be empty, and x
// must stay below the total, or the index would be one past the end.
std::size_t Wording::pick(const std::vector<double>& cumulative, Random& random) const {
    const double x = random.Unit() * cumulative.back();
    return static_cast<std::size_t>(std::upper_bound(cumulative.begin(), cumulative.end(), x) -
                                    cumulative.begin());
}

// Builds a short title: one word in 35% of cases, two in 45% and three in 20%. Content words are
// marked for a capital, which Render honours throughout in English but only at the start of a text
// in other languages. Each draw moves random on, so reordering the draws changes this text and
// whatever is drawn after it.
Phrase Wording::Label(Random& random) const {
    Phrase phrase;
    const double r = random.Unit();
    const int words = r < 0.35 ? 1 : (r < 0.80 ? 2 : 3);
    for (int i = 0; i < words; ++i) {
        // A short function word inside a longer title ("Move to Trash").
        if (i == 1 && words == 3 && random.Chance(0.3)) {
            phrase.push_back(
                {Token::Kind::Word, kFunctionWords[pick(mFunctionCdf, random)], false});
            continue;
        }
        phrase.push_back({Token::Kind::Word, kContentWords[pick(mContentCdf, random)], true});
    }
    // An ellipsis ends 8% of labels and a colon the next 6%; the rest end without a mark.
    const double end = random.Unit();
    if (end < 0.08)
        phrase.push_back({Token::Kind::Punctuation, "…", false});
    else if (end < 0.14)
        phrase.push_back({Token::Kind::Punctuation, ":", false});
    return phrase;
}

// Settles the length and the positions of a placeholder and a line break first and then draws the
// words, so at most one of each appears. Unlike in Label, a capital is marked just on the first
// word and on the word after a break.
Phrase Wording::Sentence(Random& random) const {
    Phrase phrase;
    int words = static_cast<int>(random.Between(3, 9));
    // Lengthens about one sentence in twelve, which gives the text lengths a long tail.
    if (random.Chance(0.08))
        words += static_cast<int>(random.Between(8, 28));
    // -1 matches no position in the loop and so stands for none. Below(words) stays under words,
    // so a chosen position is reached.
    const int placeholderAt = random.Chance(0.25) ? static_cast<int>(random.Below(words)) : -1;
    // The length test comes first, so a short sentence makes no draw for a break. Ten words put
    // the break at 5: the full stop and newline go in before the sixth word, which then starts a
    // new sentence.
    const int breakAt = words > 8 && random.Chance(0.06) ? words / 2 : -1;
    for (int i = 0; i < words; ++i) {
        // The placeholder is added in front of the word at this position and does not replace it:
        // "%@" in 70% of cases, "%d" in 20% and "%1$@" in 10%.
        if (i == placeholderAt) {
            const double p = random.Unit();
            phrase.push_back(
                {Token::Kind::Placeholder, p < 0.7 ? "%@" : (p < 0.9 ? "%d" : "%1$@")});
        }
        if (i == breakAt)
            phrase.push_back({Token::Kind::Punctuation, ".\n", false});
        const bool function = random.Chance(0.45);
        const std::string& w = function ? kFunctionWords[pick(mFunctionCdf, random)]
                                        : kContentWords[pick(mContentCdf, random)];
        phrase.push_back({Token::Kind::Word, w, i == 0 || i == breakAt});
    }
    // A full stop ends 72% of sentences, a question mark 23% and an exclamation mark 5%.
    const double end = random.Unit();
    phrase.push_back(
        {Token::Kind::Punctuation, end < 0.72 ? "." : (end < 0.95 ? "?" : "!"), false});
    return phrase;
}

// Gives a label in 62% of cases and a sentence in the rest. The two take different numbers of
// draws, so changing this share changes all later text from the same generator.
Phrase Wording::AnyText(Random& random) const {
    return random.Chance(0.62) ? Label(random) : Sentence(random);
}

// Turns fixed English text into the tokens that Label and Sentence build, so that Render can
// translate it. "Save As…" becomes the words "save" and "as", both marked for a capital, and the
// punctuation "…". Words are stored in lower case because the tables used by word have lower-case
// keys.
Phrase Wording::FromText(std::string_view english) {
    Phrase phrase;
    for (std::string w : split(english)) {
        // Placeholders and all-capital words ("OK", "PDF") read the same in every language.
        const bool allCaps = w.size() > 1 && std::all_of(w.begin(), w.end(), [](char c) {
                                 return c >= 'A' && c <= 'Z';
                             });
        // A word with a % anywhere in it is kept whole, with its case and any mark attached, since
        // a format specifier must reach the output unchanged.
        if (w.find('%') != std::string::npos || allCaps) {
            phrase.push_back({Token::Kind::Placeholder, w, false});
            continue;
        }
        std::string tail;
        // The marks are strings because "…" takes three bytes in UTF-8, which a test of the last
        // char would miss.
        for (const char* p : {"…", "?", ".", ":", "!", ","}) {
            const std::string s = p;
            // A mark standing alone is no longer than itself, so it stays a word and w cannot
            // become empty here. One mark at most is taken off: "Why?!" gives the word "why?" and
            // the mark "!".
            if (w.size() > s.size() && w.compare(w.size() - s.size(), s.size(), s) == 0) {
                tail = s;
                w.resize(w.size() - s.size());
                break;
            }
        }
        const bool upper = !w.empty() && w[0] >= 'A' && w[0] <= 'Z';
        std::string lower = w;
        // Changes ASCII letters only, so the bytes of other UTF-8 characters pass through.
        for (char& c : lower) {
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c + 32);
        }
        phrase.push_back({Token::Kind::Word, lower, upper});
        if (!tail.empty())
            phrase.push_back({Token::Kind::Punctuation, tail, false});
    }
    return phrase;
}

// Builds a key such as FILE_OPEN_TITLE from content words and one suffix. Nothing here keeps two
// calls from giving the same key, so a caller that needs distinct keys must check for repeats.
std::string Wording::Identifier(Random& random) const {
    static const std::vector<std::string> suffixes = {"TITLE",       "MESSAGE", "BUTTON", "LABEL",
                                                      "DESCRIPTION", "ERROR",   "HINT"};
    std::string id;
    const int words = static_cast<int>(random.Between(2, 4));
    for (int i = 0; i < words; ++i) {
        std::string w = kContentWords[pick(mContentCdf, random)];
        // Subtracting 32 works because kContentWords holds nothing but the letters a to z; a
        // space, digit or hyphen in an entry would turn into an unrelated character.
        for (char& c : w)
            c = static_cast<char>(c - 32);
        id += w + "_";
    }
    return id + suffixes[random.Below(suffixes.size())];
}

// Draws from its own Random, seeded by mSeed, the language and the English word. The same inputs
// therefore give the same word in any phrase, and the caller's generator does not move, so
// rendering cannot disturb later draws.
std::string Wording::inventWord(const std::string& english, const Shape& shape,
                                const std::string& lang) const {
    Random random(Hash(english, Hash(lang, mSeed)));
    const double wanted = static_cast<double>(english.size()) * shape.syllablesPerLetter;
    // Rounds up or down by chance so that the average length follows the ratio. "settings" in
    // German wants 8 * 0.42 = 3.36 syllables: 4 come out when Unit gives at least 0.64, otherwise
    // 3. The minimum of 1 keeps short words from vanishing, as one letter at 0.28 can round to 0.
    int syllables = std::max(1, static_cast<int>(std::lround(wanted + random.Unit() - 0.5)));
    std::string out;
    for (int i = 0; i < syllables; ++i) {
        out += shape.onsets[random.Below(shape.onsets.size())];
        out += shape.vowels[random.Below(shape.vowels.size())];
        if (!shape.codas.empty() && random.Chance(shape.codaChance))
            out += shape.codas[random.Below(shape.codas.size())];
    }
    return out;
}

// Translates one lower-case English word by trying sources in order: English itself, British
// spellings, real translations, the memo and then invention. It adds to mMemo although it is
// const, so threads sharing one Wording need a lock around it.
std::string Wording::word(const std::string& english, const std::string& lang) const {
    if (lang == "en")
        return english;
    if (lang == "en_GB" || lang == "en_AU") {
        // Words outside this table stay as in English, so neither code reaches the invention
        // below.
        static const std::map<std::string, std::string> british = {
            {"color", "colour"}, {"favorite", "favourite"}, {"favorites", "favourites"},
            {"trash", "bin"},    {"center", "centre"},      {"license", "licence"}};
        auto it = british.find(english);
        return it == british.end() ? english : it->second;
    }
    const auto& real = realWords();
    if (auto l = real.find(realWordsLanguage(lang)); l != real.end()) {
        if (auto w = l->second.find(english); w != l->second.end())
            return w->second;
    }
    // The separator keeps different pairs of code and word from joining into the same key.
    const std::string memoKey = lang + '\x1F' + english;
    if (auto it = mMemo.find(memoKey); it != mMemo.end())
        return it->second;

    // Built once, on the first word that gets this far, and shared by all Wording objects; nothing
    // in it depends on the seed.
    static const std::map<std::string, Shape> shapes = [] {
        std::map<std::string, Shape> s;
        const ShapeLists latinOnsets = {"b", "c", "d", "f", "g", "h", "k", "l", "m",
                                        "n", "p", "r", "s", "t", "v", "w", "z"};
        // Adds a language's own letter groups to the 17 shared Latin onsets. Each onset is equally
        // likely, so the 6 German extras begin about 6 in 23 syllables. codaChance keeps its
        // default of 0.3.
        auto latin = [&](ShapeLists extraOnsets, ShapeLists vowels, ShapeLists codas,
                         double perLetter) {
            Shape shape;
            shape.onsets = latinOnsets;
            shape.onsets.insert(shape.onsets.end(), extraOnsets.begin(), extraOnsets.end());
            shape.vowels = std::move(vowels);
            shape.codas = std::move(codas);
            shape.syllablesPerLetter = perLetter;
            return shape;
        };
        s["de"] = latin({"sch", "st", "br", "gr", "kl", "pf"},
                        {"a", "e", "i", "o", "u", "ä", "ö", "ü", "ei", "au", "ie", "e"},
                        {"n", "r", "s", "t", "ch", "ng", "ß", "nd", "rt"}, 0.42);
        s["fr"] = latin({"ch", "qu", "pr", "tr", "j"},
                        {"a", "e", "i", "o", "u", "é", "è", "ê", "ou", "ai", "eu", "à"},
                        {"s", "t", "r", "nt", "x", "n"}, 0.4);
        // A copy must come after the entry it copies: operator[] would otherwise insert a Shape
        // with empty lists, from which inventWord cannot draw.
        s["fr_CA"] = s["fr"];
        s["it"] = latin({"gl", "sc", "ch"}, {"a", "e", "i", "o", "u", "à", "è", "ò", "ia", "io"},
                        {"n", "l", "r"}, 0.42);
        s["es"] = latin({"ñ", "ll", "ch"}, {"a", "e", "i", "o", "u", "á", "é", "í", "ó", "ú"},
                        {"n", "s", "r", "l"}, 0.42);
        s["es_419"] = s["es"];
        s["pt"] = latin({"ç", "lh", "nh"}, {"a", "e", "i", "o", "u", "ã", "õ", "á", "é", "ê"},
                        {"s", "r", "m", "l"}, 0.42);
        s["pt_PT"] = s["pt"];
        s["ca"] = latin({"ç", "ll", "ny"}, {"a", "e", "i", "o", "u", "à", "è", "é", "ò", "ó"},
                        {"s", "r", "t", "l"}, 0.4);
        s["cs"] = latin({"č", "ř", "š", "ž"}, {"a", "e", "i", "o", "u", "á", "í", "ý", "ě", "ů"},
                        {"k", "t", "n", "v"}, 0.4);
        s["sk"] = latin({"č", "ď", "ľ", "š", "ž"}, {"a", "e", "i", "o", "u", "á", "ä", "í", "ô"},
                        {"k", "t", "ň", "v"}, 0.4);
        s["da"] = latin({"sk", "kr"}, {"a", "e", "i", "o", "u", "æ", "ø", "å"},
                        {"r", "n", "st", "d"}, 0.4);
        // Languages that share a shape still get their own words, because inventWord mixes the
        // language code into its seed. The same holds for id and ms and for the three Chinese
        // codes.
        s["nb"] = s["da"];
        s["sv"] = latin({"sk", "kr"}, {"a", "e", "i", "o", "u", "å", "ä", "ö"},
                        {"r", "n", "st", "g"}, 0.4);
        s["fi"] = latin({"kk", "tt"}, {"a", "e", "i", "o", "u", "ä", "ö", "aa", "ii"},
                        {"n", "t", "s"}, 0.48);
        s["hr"] =
            latin({"č", "ć", "š", "ž", "đ"}, {"a", "e", "i", "o", "u"}, {"k", "t", "n", "j"}, 0.42);
        s["hu"] = latin({"sz", "gy", "cs"}, {"a", "e", "i", "o", "u", "á", "é", "ő", "ű", "ö"},
                        {"t", "k", "l", "sz"}, 0.45);
        s["id"] = latin({"ng", "ny"}, {"a", "e", "i", "o", "u"}, {"n", "k", "ng", "r"}, 0.42);
        s["ms"] = s["id"];
        s["nl"] = latin({"sch", "gr"}, {"a", "e", "i", "o", "u", "ij", "oe", "aa", "ee"},
                        {"n", "r", "t", "k"}, 0.42);
        s["pl"] = latin({"sz", "cz", "ł", "ś", "ż"}, {"a", "e", "i", "o", "u", "ą", "ę", "ó", "y"},
                        {"ń", "ć", "k", "w"}, 0.45);
        s["ro"] =
            latin({"ș", "ț"}, {"a", "e", "i", "o", "u", "ă", "â", "î"}, {"r", "t", "n", "l"}, 0.42);
        s["tr"] = latin({"ç", "ş", "ğ"}, {"a", "e", "ı", "i", "o", "ö", "u", "ü"},
                        {"r", "n", "k", "l"}, 0.42);
        s["vi"] = latin({"đ", "ng", "nh", "th"},
                        {"a", "ă", "â", "ê", "ô", "ơ", "ư", "ế", "ộ", "ữ", "ạ", "ả"},
                        {"n", "ng", "c", "t"}, 0.35);
        // The base for three languages. Ukrainian and Bulgarian are copies with other vowels, so
        // they keep these consonants and codas, and changing them leaves Russian as it is.
        Shape cyrillic;
        cyrillic.onsets = {"б", "в", "г", "д", "ж", "з", "к", "л", "м", "н",
                           "п", "р", "с", "т", "ф", "х", "ц", "ч", "ш", "щ"};
        cyrillic.vowels = {"а", "е", "и", "о", "у", "ы", "я", "ю"};
        cyrillic.codas = {"й", "н", "т", "ь", "в"};
        cyrillic.syllablesPerLetter = 0.42;
        s["ru"] = cyrillic;
        s["uk"] = cyrillic;
        s["uk"].vowels = {"а", "е", "и", "о", "у", "і", "ї", "є"};
        s["bg"] = cyrillic;
        s["bg"].vowels = {"а", "е", "и", "о", "у", "ъ", "я"};
        Shape greek;
        greek.onsets = {"β", "γ", "δ", "θ", "κ", "λ", "μ", "ν", "π", "ρ", "σ", "τ", "φ", "χ"};
        greek.vowels = {"α", "ε", "η", "ι", "ο", "υ", "ω", "ά", "έ", "ί", "ό"};
        greek.codas = {"ν", "ς", "ρ"};
        greek.syllablesPerLetter = 0.42;
        s["el"] = greek;
        Shape arabic;
        // The onsets are a run of code points, as in the Hebrew, Hindi and Thai shapes below.
        // These shapes fill no codas, so a syllable ends with its vowel entry.
        arabic.onsets = codePointRange(0x628, 0x64A);
        arabic.vowels = {"", "ا", "و", "ي"};
        arabic.codaChance = 0;
        arabic.syllablesPerLetter = 0.4;
        s["ar"] = arabic;
        Shape hebrew;
        hebrew.onsets = codePointRange(0x5D0, 0x5EA);
        hebrew.vowels = {"", "ו", "י"};
        hebrew.codaChance = 0;
        hebrew.syllablesPerLetter = 0.45;
        s["he"] = hebrew;
        Shape hindi;
        hindi.onsets = codePointRange(0x915, 0x939);
        // The vowel signs attach to the consonant before them, which works because inventWord
        // writes the onset first.
        hindi.vowels = {"", "ा", "ि", "ी", "ु", "े", "ो", "ं"};
        hindi.codaChance = 0;
        hindi.syllablesPerLetter = 0.45;
        s["hi"] = hindi;
        Shape thai;
        thai.onsets = codePointRange(0xE01, 0xE2E);
        thai.vowels = {"", "า", "ิ", "ี", "ุ", "เ", "ั"};
        thai.codaChance = 0;
        thai.syllablesPerLetter = 0.5;
        thai.spaced = false;
        s["th"] = thai;
        Shape korean;
        // Each onset is a complete precomposed syllable. The step of 97 spreads 116 samples over
        // the whole block, so they vary in their first consonant, vowel and ending.
        korean.onsets = codePointRange(0xAC00, 0xD7A3, 97);
        // One entry gives each syllable the same vowel while still leaving Below something to
        // choose from.
        korean.vowels = {""};
        korean.codaChance = 0;
        korean.syllablesPerLetter = 0.35;
        s["ko"] = korean;
        Shape japanese;
        japanese.onsets = codePointRange(0x30A1, 0x30F3);
        // The 236 ideographs sampled here join 83 katakana in one list, so about three syllables
        // in four begin with an ideograph.
        auto kanji = codePointRange(0x4E00, 0x6FFF, 37);
        japanese.onsets.insert(japanese.onsets.end(), kanji.begin(), kanji.end());
        japanese.vowels = {"", "", "ー", "る", "す"};
        japanese.codaChance = 0;
        japanese.syllablesPerLetter = 0.3;
        japanese.spaced = false;
        s["ja"] = japanese;
        Shape chinese;
        // Samples 395 ideographs, one in 53 of the range. At 0.28 syllables a letter, an
        // eight-letter word such as "document" gets two or three characters.
        chinese.onsets = codePointRange(0x4E00, 0x9FA5, 53);
        chinese.vowels = {""};
        chinese.codaChance = 0;
        chinese.syllablesPerLetter = 0.28;
        chinese.spaced = false;
        s["zh_CN"] = chinese;
        s["zh_HK"] = chinese;
        s["zh_TW"] = chinese;
        return s;
    }();
    auto shape = shapes.find(lang);
    // A language without a shape keeps the English word, and that answer is remembered as well.
    const std::string made =
        shape == shapes.end() ? english : inventWord(english, shape->second, lang);
    mMemo.emplace(memoKey, made);
    return made;
}

// Writes the tokens in order, translating the words and adding spaces and capitals by language.
// The tokens open and document, both marked for a capital, followed by "…", give "Open Document…"
// in English, "Öffnen dokument…" in German and "開く書類…" in Japanese.
std::string Wording::Render(const Phrase& phrase, const std::string& lang) const {
    // rfind with position 0 is a prefix test, so zh_CN, zh_HK and zh_TW match. Thai also goes
    // without spaces but keeps the ASCII marks, hence the second flag.
    const bool unspaced = lang == "ja" || lang == "th" || lang.rfind("zh", 0) == 0;
    const bool cjk = lang == "ja" || lang.rfind("zh", 0) == 0;
    std::string out;
    bool atStart = true;
    for (const Token& t : phrase) {
        switch (t.kind) {
            case Token::Kind::Punctuation: {
                std::string p = t.text;
                // Full stops and question marks take their full-width forms; other marks are
                // written as they are.
                if (cjk && p == ".")
                    p = "。";
                else if (cjk && p == "?")
                    p = "？";
                else if (cjk && p == ".\n")
                    p = "。\n";
                out += p;
                // Only a mark that ends in a newline makes the next token a start, which gets no
                // space in front and may take a capital. back() needs a mark with at least one
                // character; Label, Sentence and FromText add no empty ones.
                atStart = p.back() == '\n';
                break;
            }
            case Token::Kind::Placeholder:
                // The space goes in front of a token, not behind it, so a mark closes up to the
                // word before it and the text gets no trailing space.
                if (!atStart && !unspaced)
                    out += ' ';
                out += t.text;
                atStart = false;
                break;
            case Token::Kind::Word: {
                std::string w = word(t.text, lang);
                // Other languages capitalise only the start of a text or a sentence.
                const bool upper =
                    t.upper && (lang == "en" || atStart || lang == "en_GB" || lang == "en_AU");
                // Capitalised after translation, since the tables and shapes give lower-case words
                // and the first letter is known only then.
                if (upper)
                    w = capitalise(w);
                if (!atStart && !unspaced)
                    out += ' ';
                out += w;
                atStart = false;
                break;
            }
        }
    }
    return out;
}

}  // namespace verbarium::bench
