/*
 * Answers requests read line by line from a stream, writing at most one line for each, either as
 * plain JSON or as Model Context Protocol messages. Serve refreshes the one catalogue the requests
 * share, then hands the line to answerLine or answerMcp. Both vet the line before parsing it, and
 * both reach runCommand, which turns a request's members into command-line arguments for
 * AnswerSearch or builds a short result itself. The tables kMembers and kPositionals drive both
 * those arguments and the schemas published for the tools. Requests run one after another, so a
 * slow one holds up the next.
 */
#include "cli/Serve.h"

#include <algorithm>
#include <csignal>
#include <new>
#include <set>
#include <sstream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "catalogue/imports/CatalogueSnapshot.h"
#include "catalogue/views/LanguageCounts.h"
#include "catalogue/views/ResultsExport.h"
#include "cli/Commands.h"
#include "cli/ServedCatalogue.h"
#include "platform/Exceptions.h"
#include "platform/Text.h"
#include "support/Exceptions.h"

namespace verbarium::cli {

namespace {

using Json = nlohmann::ordered_json;

// Comes from a macro set by the build; both the version command and the server information of
// initialize report it.
constexpr const char* kVersion = VERBARIUM_VERSION;

// The MCP revisions this server speaks, the newest first.
constexpr const char* kMcpVersions[] = {"2025-06-18", "2025-03-26", "2024-11-05"};

// The rows a tool answers at most when its call sets no limit: an assistant reads them all.
constexpr std::size_t kToolRowLimit = 100;

// ---- Questions as the command line's arguments ----

enum class Kind { Flag, Text, Count, Codes, Names };

// One option of the search commands. argumentsFor reads a row to check and translate a request's
// member, inputSchema reads the same row to describe it, so the two stay in step.
struct Member {
    const char* name;
    // Decides which JSON type the member takes and how it is spelt as arguments: a bare option, an
    // option with a value, or a list.
    Kind kind;
    // The commands that take it, each followed by a space.
    const char* commands;
    // Published as the property's description in the tool schema; inputSchema appends the default
    // to that of limit.
    const char* description;
};

// Each name must be the command line's option without its two dashes, since argumentsFor puts "--"
// before it. A row added here is accepted in both protocols and appears in the tool schemas at
// once.
const Member kMembers[] = {
    {"search", Kind::Text, "find translations translate ",
     "search language, a code such as en, de or pt_BR (default: the stored search language)"},
    {"targets", Kind::Codes, "find translations translate ",
     "target languages, as codes; [\"*\"] for every language (default: the stored targets)"},
    {"word", Kind::Flag, "find ", "the term as a whole word"},
    {"prefix", Kind::Flag, "find ", "the term at the start of the text"},
    {"exact", Kind::Flag, "find ", "the term as the whole text"},
    {"regex", Kind::Flag, "find ", "the term as a regular expression (PCRE2)"},
    {"case-sensitive", Kind::Flag, "find ", "letter case counts"},
    {"no-normalise", Kind::Flag, "find ",
     "do not overlook mnemonics (&, _, ~), ellipses, typographic quotes and runs of spaces"},
    {"in", Kind::Text, "find ", "where to look: keys, values, both (the default), notes or all"},
    {"sort", Kind::Text, "find ",
     "the order of the results: relevance (the default: the whole text equal to the term first, "
     "then starting with it, then holding it as a word, then anywhere) or found"},
    {"with-translations", Kind::Flag, "find ",
     "each result's translations in the target languages as well"},
    {"app", Kind::Names, "find translations ",
     "only applications matching one of these glob patterns (*, ?, [..]; letter case ignored)"},
    {"not-app", Kind::Names, "find translations ",
     "never applications matching one of these glob patterns"},
    {"similar", Kind::Flag, "translations ", "every key that contains the key, not only the key"},
    {"group", Kind::Flag, "translations ",
     "each distinct translation once per language, with the applications using it"},
    {"fuzzy", Kind::Flag, "translate ", "the most similar wordings as well, with their score"},
    {"min-score", Kind::Count, "translate ", "the lowest score (0-100) of a similar wording"},
    {"limit", Kind::Count, "find translations ", "at most this many results"},
    {"offset", Kind::Count, "find translations ", "leave out this many results first"},
};

// The texts a command cannot do without. Their order here is the order in which they follow "--"
// in the arguments, whatever order the request gives them in.
struct Positional {
    const char* command;
    std::vector<std::pair<const char*, const char*>> names;
};

const Positional kPositionals[] = {
    {"find", {{"term", "the text to look for in the search language"}}},
    {"translations",
     {{"context", "the context (file or table) of the string, as find's results name it"},
      {"key", "the key of the string, exactly as written"}}},
    {"translate", {{"text", "the interface text whose translations are wanted"}}},
};

// A plain substring search: the space after the name makes the match stop at the end of a word, so
// "find" is found in "find translations " but "trans" is not. A last command in a row without its
// trailing space would not be matched.
bool takes(const Member& member, const std::string& command) {
    return std::string_view(member.commands).find(command + ' ') != std::string_view::npos;
}

// Null for the commands without texts (languages, sources, version). inputSchema relies on that to
// leave them out, while argumentsFor uses the result unchecked and so may be called for the three
// search commands only.
const Positional* positionalsOf(const std::string& command) {
    for (const Positional& p : kPositionals) {
        if (command == p.command)
            return &p;
    }
    return nullptr;
}

// A question that cannot be asked as it is: its error code and message.
struct RequestError {
    // A short fixed word for programs to act on. JSON-lines answers carry it; a tool's error
    // passes on the message alone.
    std::string code;
    // Text from the client that goes in here is put on the wire by dumped, which escapes it for
    // JSON.
    std::string message;
};

// Adds the quotes and nothing else; escaping what stands between them is up to the caller.
std::string quoted(const std::string& name) {
    return "\"" + name + "\"";
}

// The command line's arguments for a search command asked with the members of request (those in
// skipped aside), after the server's own defaults.
std::vector<std::string> argumentsFor(const std::string& command, const Json& request,
                                      const std::set<std::string>& skipped, const ServeSetup& setup,
                                      bool tool) {
    // The server's defaults go in before the request's own options, so where both name a language
    // the request's value stands later in the list.
    std::vector<std::string> args{command};
    if (setup.Search)
        args.insert(args.end(), {"--search", *setup.Search});
    if (setup.Targets)
        args.insert(args.end(), {"--targets", *setup.Targets});
    const Positional* positional = positionalsOf(command);
    // Both vectors run parallel to the positional names. Whether a text was given is kept apart
    // from the text, so an empty string counts as given: {"term": ""} passes here, while a missing
    // term is refused at the end.
    std::vector<std::string> texts(positional->names.size());
    std::vector<bool> given(positional->names.size(), false);
    bool limited = false;
    for (const auto& [name, value] : request.items()) {
        if (skipped.count(name))
            continue;
        bool known = false;
        // Positional names are tried before the options, and a text is stored at its own index.
        // {"key": "k", "context": "c"} therefore still yields c, then k.
        for (std::size_t i = 0; i < positional->names.size(); ++i) {
            if (name != positional->names[i].first)
                continue;
            if (!value.is_string())
                throw RequestError{"bad-request", quoted(name) + " takes a string"};
            texts[i] = value.get<std::string>();
            given[i] = true;
            known = true;
        }
        if (known)
            continue;
        const Member* member = nullptr;
        for (const Member& m : kMembers) {
            if (name == m.name)
                member = &m;
        }
        if (!member) {
            throw RequestError{"bad-request",
                               "unknown member " + quoted(Text::EscapeControls(name))};
        }
        // Kept apart from the unknown member above so that the message helps: "fuzzy" exists, but
        // asked of find it gives: find takes no "fuzzy".
        if (!takes(*member, command))
            throw RequestError{"bad-request", command + " takes no " + quoted(name)};
        const std::string option = std::string("--") + member->name;
        switch (member->kind) {
            case Kind::Flag:
                if (!value.is_boolean())
                    throw RequestError{"bad-request", quoted(name) + " takes true or false"};
                // False adds no argument and so means the same as leaving the member out.
                if (value.get<bool>())
                    args.push_back(option);
                break;
            case Kind::Text:
                if (!value.is_string())
                    throw RequestError{"bad-request", quoted(name) + " takes a string"};
                args.insert(args.end(), {option, value.get<std::string>()});
                break;
            case Kind::Count:
                // The parser stores whole numbers without a minus sign as unsigned, so 20 passes
                // while -1, 2.5 and "20" are refused. No upper bound is applied here, not even for
                // min-score.
                if (!value.is_number_unsigned())
                    throw RequestError{"bad-request", quoted(name) + " takes a number from 0 on"};
                args.insert(args.end(), {option, std::to_string(value.get<std::uint64_t>())});
                // The string_view makes this compare characters; two char pointers would compare
                // addresses. An explicit limit, even 0 or one above the default, switches off the
                // tool's own limit below.
                limited = limited || member->name == std::string_view("limit");
                break;
            case Kind::Codes:
            case Kind::Names: {
                std::vector<std::string> items;
                // A lone string is taken as a list of one, so "de" and ["de"] mean the same.
                if (value.is_string()) {
                    items.push_back(value.get<std::string>());
                } else if (value.is_array()) {
                    for (const Json& item : value) {
                        if (!item.is_string())
                            throw RequestError{"bad-request",
                                               quoted(name) + " takes an array of strings"};
                        items.push_back(item.get<std::string>());
                    }
                } else {
                    throw RequestError{"bad-request", quoted(name) + " takes an array of strings"};
                }
                // Patterns repeat the option, as a pattern may itself hold a comma: {"app": ["A*",
                // "B*"]} becomes --app A* --app B*. An empty array adds nothing.
                if (member->kind == Kind::Names) {
                    for (const std::string& item : items)
                        args.insert(args.end(), {option, item});
                    break;
                }
                // Codes share one option instead: ["de", "fr"] becomes --targets de,fr.
                std::string joined;
                for (const std::string& item : items) {
                    // One code per item: a separator inside one would name two.
                    if (item.find_first_of(", \t") != std::string::npos || item.empty())
                        throw RequestError{"usage", "targets: \"" + Text::EscapeControls(item) +
                                                        "\" is not a language code"};
                    joined += (joined.empty() ? "" : ",") + item;
                }
                // Empty items were refused above, so this is reached only by an empty array. It is
                // an error and not a silent return to the default targets.
                if (joined.empty())
                    throw RequestError{"usage", "targets names no language"};
                args.insert(args.end(), {option, joined});
                break;
            }
        }
    }
    // An assistant reads every row it gets: a page of them unless it asks for more.
    if (tool && !limited && command != "translate")
        args.insert(args.end(), {"--limit", std::to_string(kToolRowLimit)});
    // Ends the options, so that a text beginning with a dash, such as the term "--regex", is read
    // as text.
    args.push_back("--");
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Checked after the whole request has been read, so a wrong member is reported before a
        // missing text.
        if (!given[i]) {
            throw RequestError{"bad-request",
                               command + " needs " + quoted(positional->names[i].first)};
        }
        args.push_back(texts[i]);
    }
    return args;
}

// ---- Answers ----

// What a command answered: its result as JSON text on one line, or an error.
struct Outcome {
    // Already serialised: answerLine pastes it into its answer as it is, so it has to be valid
    // JSON without line breaks.
    std::string result;
    // Set for find and translations only. It counts what was found before offset and limit, which
    // lets a client see that there are more pages.
    std::optional<std::size_t> total;
    // When set, the other two members mean nothing; both callers test it first.
    std::optional<RequestError> error;
};

// JSON text on one line: the writers put a line break (and a space) between objects, never
// inside a string, where a line break is always escaped. Made in place: answers can be large.
std::string oneLine(std::string text) {
    // The write position never passes the read position, so no unread character is overwritten.
    // "[{1},", a line break and " {2}]" become "[{1},{2}]": the break goes, and one space after
    // it.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n')
            text[kept++] = text[i];
        else if (i + 1 < text.size() && text[i + 1] == ' ')
            ++i;
    }
    text.resize(kept);
    return text;
}

// The indent of -1 keeps the value on one line, as a protocol with one message per line needs.
// With the replace handler, bytes that are not valid UTF-8, as catalogue texts might hold, become
// replacement characters; the default handler would throw and lose the whole answer.
std::string dumped(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Keeps other names away from runCommand, which treats whatever is not languages, sources or
// version as a search and looks up its positional texts. A new command has to be added in both
// places.
bool isCommand(const std::string& command) {
    return command == "find" || command == "translations" || command == "translate" ||
           command == "languages" || command == "sources" || command == "version";
}

// The one way to an answer for both protocols. The names in skipped are members the caller has
// already dealt with. Failures that derive from the exception types caught below come back as
// outcome.error, so the caller can still answer with the request's id.
Outcome runCommand(const std::string& command, const Json& request,
                   const std::set<std::string>& skipped, ServedCatalogue& catalogue,
                   const ServeSetup& setup, bool tool) {
    Outcome outcome;
    try {
        if (command == "languages" || command == "sources" || command == "version") {
            // These commands have no options; a stray member is refused by name, as the search
            // commands do, and not ignored.
            for (const auto& [name, value] : request.items()) {
                if (!skipped.count(name))
                    throw RequestError{"bad-request", command + " takes no " + quoted(name)};
            }
            Json result = Json::array();
            if (command == "languages") {
                for (const LanguageCount& count : CountStringsPerLanguage(*catalogue.Current()))
                    result.push_back({{"lang", count.Code},
                                      {"strings", count.Strings},
                                      {"unread", count.UnreadFiles}});
            } else if (command == "sources") {
                for (const SourceState& source : catalogue.Sources())
                    result.push_back({{"path", source.Path},
                                      {"kind", source.Kind},
                                      {"state", source.On ? "on" : "off"},
                                      {"missing", source.Missing}});
            } else {
                // Replaces the empty array: version answers one object, where the other commands
                // here answer a list.
                result = {{"name", "verbarium-cli"}, {"version", kVersion}};
            }
            outcome.result = dumped(result);
            return outcome;
        }
        const std::vector<std::string> args = argumentsFor(command, request, skipped, setup, tool);
        std::ostringstream out;
        const SearchAnswer answer = AnswerSearch(args, catalogue.ForSearch(), out);
        outcome.result = oneLine(std::move(out).str());
        // The answer of translate carries no total, as SearchAnswer gives one for find and
        // translations only.
        if (command != "translate")
            outcome.total = answer.Total;
    } catch (const RequestError& e) {
        outcome.error = e;
    } catch (const UsageError& e) {
        outcome.error = RequestError{"usage", e.message};
    } catch (const CustomException& e) {
        outcome.error = RequestError{"search-failed", Text::EscapeControls(e.Message())};
    } catch (const RuntimeException& e) {
        // An exception without a message is reported by its type name, so that the client never
        // gets an empty reason.
        outcome.error = RequestError{
            "failed", Text::EscapeControls(e.Message().empty() ? e.TypeName() : e.Message())};
    } catch (const std::bad_alloc&) {
        // Handlers are tried in order, and std::bad_alloc derives from std::exception, so this one
        // has to stand before the general handler.
        outcome.error = RequestError{"failed", "out of memory"};
    } catch (const std::exception& e) {
        outcome.error = RequestError{"failed", Text::EscapeControls(e.what())};
    }
    return outcome;
}

// Why a line cannot be a request, before it is parsed: invalid UTF-8, or arrays and objects
// nested deeper than maxDepth (counted outside strings).
std::optional<RequestError> lineProblem(const std::string& line, int maxDepth) {
    // Comes first because the scan below goes byte by byte: in valid UTF-8 no byte of a longer
    // character can equal a quote, a backslash or a bracket.
    if (!Text::IsValidUtf8(line))
        return RequestError{"bad-utf8", "the request is not valid UTF-8"};
    // Only the depth is judged here; unbalanced brackets may even take it below zero and are left
    // to the parser. With maxDepth 2, "[[1]]" passes and "[[[" stops at its third bracket, before
    // any value is built.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inString) {
            // Steps over the character after a backslash, so that an escaped quote does not end
            // the string and brackets after it are not counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth)
                return RequestError{"too-deep",
                                    "the request nests arrays and objects deeper than " +
                                        std::to_string(maxDepth) + " levels"};
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

// ---- Reading lines ----

enum class Read { Line, TooLong, End };

// The next line of in (without its line end), or TooLong (the rest of that line read past), or
// End; never holds more than limit bytes of a line.
Read nextLine(std::istream& in, std::size_t limit, std::string& line) {
    line.clear();
    // Reads from the buffer directly, which leaves the stream's state flags alone: the end of
    // input is told by the value returned, not by the stream.
    std::streambuf* buffer = in.rdbuf();
    bool tooLong = false;
    bool any = false;
    for (;;) {
        const auto c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            // A last line without a line break is still a request. It is returned as a line, and
            // the next call reports the end.
            if (!any)
                return Read::End;
            break;
        }
        any = true;
        if (c == '\n')
            break;
        if (tooLong)
            continue;
        // A line of exactly limit bytes fits and the next byte makes it too long. A carriage
        // return before the line break counts as well, as it is taken off only at the end.
        if (line.size() >= limit) {
            tooLong = true;
            line.clear();
            // Asks for the memory to be given back while the rest of the line is skipped. Reading
            // on to the line break keeps the next call at the start of a request.
            line.shrink_to_fit();
            continue;
        }
        line.push_back(static_cast<char>(c));
    }
    if (tooLong)
        return Read::TooLong;
    // Accepts lines ended by a carriage return and a line break; one carriage return is removed.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return Read::Line;
}

// True for an empty line too.
bool blank(const std::string& line) {
    return line.find_first_not_of(" \t") == std::string::npos;
}

// ---- JSON lines ----

std::string errorAnswer(const std::string& id, const RequestError& error) {
    // The id is JSON text already, either null or the output of dumped, so it goes in without
    // quotes of its own; code and message are plain text and are turned into JSON strings here.
    return "{\"id\":" + id + ",\"error\":{\"code\":" + dumped(error.code) +
           ",\"message\":" + dumped(error.message) + "}}";
}

// What an answer says of an import that runs: its results come from what is imported so far.
std::string importingMembers(ServedCatalogue& catalogue) {
    // The text starts with a comma because it is appended to an object that already has members;
    // it is empty when no import runs.
    if (!catalogue.Importing())
        return {};
    return ",\"importing\":true,\"catalogues\":" + std::to_string(catalogue.CataloguesAnswered());
}

// The checks run from the raw line to the command's name. Until the line is known to be an object
// its id cannot be read, so those errors carry null; later ones repeat the id.
std::string answerLine(Read read, const std::string& line, ServedCatalogue& catalogue,
                       const ServeSetup& setup) {
    if (read == Read::TooLong) {
        return errorAnswer("null", {"too-long", "the request is longer than " +
                                                    std::to_string(setup.MaxLine) + " bytes"});
    }
    if (auto problem = lineProblem(line, setup.MaxDepth))
        return errorAnswer("null", *problem);
    Json request;
    try {
        request = Json::parse(line);
    } catch (const Json::exception& e) {
        return errorAnswer("null",
                           {"bad-json", std::string("the request is not JSON: ") + e.what()});
    }
    if (!request.is_object())
        return errorAnswer("null", {"bad-request", "a request is a JSON object"});
    // An id may be any JSON value, and is handed back as it was parsed: "a" returns with its
    // quotes, 7 without.
    const std::string id = request.contains("id") ? dumped(request["id"]) : "null";
    if (!request.contains("command") || !request["command"].is_string())
        return errorAnswer(id, {"bad-request", "the request names no \"command\""});
    const std::string command = request["command"].get<std::string>();
    if (!isCommand(command)) {
        return errorAnswer(
            id, {"unknown-command", "unknown command " + quoted(Text::EscapeControls(command))});
    }
    if (request.contains("wait")) {
        if (!request["wait"].is_boolean())
            return errorAnswer(id, {"bad-request", "\"wait\" takes true or false"});
        // Has to come before the command runs, so that the answer covers the finished import. A
        // wrong command name was refused above, without waiting.
        if (request["wait"].get<bool>())
            catalogue.Wait();
    }
    const Outcome outcome =
        runCommand(command, request, {"id", "command", "wait"}, catalogue, setup, false);
    if (outcome.error)
        return errorAnswer(id, *outcome.error);
    std::string answer;
    // Room for the result, the id and the short members around them, so that a large result is not
    // copied again while the text grows.
    answer.reserve(outcome.result.size() + id.size() + 96);
    answer.append("{\"id\":").append(id).append(",\"result\":").append(outcome.result);
    if (outcome.total)
        answer += ",\"total\":" + std::to_string(*outcome.total);
    return answer + importingMembers(catalogue) + "}";
}

// ---- Model Context Protocol ----

constexpr int kParseError = -32700;
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
constexpr int kInvalidParams = -32602;

// The library reads a braced list of pairs, each beginning with a string, as an object; that is
// how the nested braces here become nested objects. The id is null where the request's own could
// not be read.
Json rpcError(const Json& id, int code, const std::string& message) {
    return {{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}};
}

Json rpcResult(const Json& id, Json result) {
    return {{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}};
}

// The last text is returned for languages and for whatever is not named above, so a tool added to
// kTools needs a branch of its own.
const char* toolDescription(const std::string& command) {
    if (command == "find")
        return "Strings of the search language whose key or value contains the term, in the "
               "applications installed here (language, application, context, key, value).";
    if (command == "translations")
        return "One string (a context and key, as find's results name them) in every target "
               "language, from every application; the search language first.";
    if (command == "translate")
        return "How an interface text is translated: every string with the same wording in the "
               "search language, with its translations grouped per target language (each "
               "translation once, with the number and names of the applications that use it); "
               "with fuzzy, or when nothing has that wording, the most similar wordings and "
               "their score.";
    if (command == "sources")
        return "The sources searched (bundles, folders of bundles, locale trees), each with its "
               "kind and whether it is on.";
    return "The languages of the imported catalogues, with the number of strings of each (and "
           "of files not read yet).";
}

// Built from the tables argumentsFor checks against, so a client is told of the members that are
// accepted. The positional texts are the required ones.
Json inputSchema(const std::string& command) {
    Json properties = Json::object();
    Json required = Json::array();
    if (const Positional* positional = positionalsOf(command)) {
        for (const auto& [name, description] : positional->names) {
            properties[name] = {{"type", "string"}, {"description", description}};
            required.push_back(name);
        }
    }
    for (const Member& m : kMembers) {
        if (!takes(m, command))
            continue;
        Json property;
        switch (m.kind) {
            case Kind::Flag:
                property = {{"type", "boolean"}};
                break;
            case Kind::Text:
                property = {{"type", "string"}};
                // Lists the allowed words, so that a client can choose a valid one without trying.
                if (m.name == std::string_view("in"))
                    property["enum"] = {"keys", "values", "both", "notes", "all"};
                if (m.name == std::string_view("sort"))
                    property["enum"] = {"relevance", "found"};
                break;
            case Kind::Count:
                property = {{"type", "integer"}, {"minimum", 0}};
                if (m.name == std::string_view("min-score"))
                    property["maximum"] = 100;
                break;
            case Kind::Codes:
            case Kind::Names:
                property = {{"type", "array"}, {"items", {{"type", "string"}}}};
                break;
        }
        std::string description = m.description;
        if (m.name == std::string_view("limit"))
            description += " (default " + std::to_string(kToolRowLimit) + ")";
        property["description"] = description;
        properties[m.name] = property;
    }
    // Offered for each tool but absent from kMembers: callTool acts on it itself, and it never
    // becomes an argument.
    properties["wait"] = {{"type", "boolean"},
                          {"description",
                           "wait for the import that runs to finish (otherwise an answer given "
                           "during an import says so, and covers what is imported so far)"}};
    Json schema = {{"type", "object"}, {"properties", properties}};
    // Left out for sources and languages, which have no positional texts.
    if (!required.empty())
        schema["required"] = required;
    // Matches the refusal of unknown members when the tool is called.
    schema["additionalProperties"] = false;
    return schema;
}

// Both the list published by tools/list, in this order, and the names callTool accepts. The
// version command is not among them; initialize reports the version.
const char* const kTools[] = {"find", "translate", "translations", "sources", "languages"};

// A cell of the text table: scalars as they are, lists joined, translations as "lang: value".
std::string cellOf(const Json& value) {
    // List items come back through this function, so strings inside lists are treated as TSV
    // fields too.
    if (value.is_string())
        return ResultsExport::TsvField(value.get<std::string>());
    if (value.is_array()) {
        std::string joined;
        for (const Json& item : value) {
            // Objects are set apart by semicolons, as their text may hold commas: translations
            // read "de: Datei; fr: Fichier", while a plain list reads "A, B".
            if (!joined.empty())
                joined += item.is_object() ? "; " : ", ";
            if (item.is_object() && item.contains("lang") && item.contains("value"))
                joined += cellOf(item["lang"]) + ": " + cellOf(item["value"]);
            else
                joined += cellOf(item);
        }
        return joined;
    }
    if (value.is_null())
        return {};
    // Numbers and booleans, and objects without both lang and value, appear as JSON text.
    return dumped(value);
}

// The rows as a compact tab-separated table with a heading row (the members of the objects,
// in the order first met).
std::string tableOf(const Json& rows) {
    if (!rows.is_array())
        return cellOf(rows) + "\n";
    std::vector<std::string> columns;
    for (const Json& row : rows) {
        if (!row.is_object())
            continue;
        // Rows need not have the same members. With rows {a, b} and {a, c} the heading is a, b, c,
        // and a row leaves the cell of a missing member empty, so the columns stay aligned.
        for (const auto& [name, value] : row.items()) {
            if (std::find(columns.begin(), columns.end(), name) == columns.end())
                columns.push_back(name);
        }
    }
    std::string text;
    for (std::size_t c = 0; c < columns.size(); ++c)
        text += (c ? "\t" : "") + columns[c];
    text += '\n';
    for (const Json& row : rows) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            text += c ? "\t" : "";
            if (row.is_object() && row.contains(columns[c]))
                text += cellOf(row[columns[c]]);
        }
        text += '\n';
    }
    return text;
}

// A call that fails inside a tool is still a successful JSON-RPC result, marked by isError, so
// that the assistant gets to read the message. Json::array makes content a list even with one
// entry.
Json toolError(const std::string& message) {
    return {{"content", Json::array({{{"type", "text"}, {"text", message}}})}, {"isError", true}};
}

// Returns one of two shapes. With protocolError true it is a complete JSON-RPC error message,
// which must be sent as it is; otherwise it is the bare tool result, which answerMcp still has to
// wrap with the id.
Json callTool(const Json& params, ServedCatalogue& catalogue, const ServeSetup& setup,
              const Json& id, bool& protocolError) {
    protocolError = false;
    // A missing name, or one that is not a string, becomes empty and is then refused as an unknown
    // tool.
    const std::string name = params.contains("name") && params["name"].is_string()
                                 ? params["name"].get<std::string>()
                                 : std::string();
    if (std::find(std::begin(kTools), std::end(kTools), name) == std::end(kTools)) {
        protocolError = true;
        return rpcError(id, kInvalidParams, "Unknown tool: " + Text::EscapeControls(name));
    }
    Json arguments = Json::object();
    // Arguments that are absent or null count as an empty object, which is enough for sources and
    // languages.
    if (params.contains("arguments") && !params["arguments"].is_null()) {
        if (!params["arguments"].is_object()) {
            protocolError = true;
            return rpcError(id, kInvalidParams, "the arguments of a tool are an object");
        }
        arguments = params["arguments"];
    }
    if (arguments.contains("wait")) {
        if (!arguments["wait"].is_boolean())
            return toolError("\"wait\" takes true or false");
        if (arguments["wait"].get<bool>())
            catalogue.Wait();
    }
    const Outcome outcome = runCommand(name, arguments, {"wait"}, catalogue, setup, true);
    if (outcome.error)
        return toolError(outcome.error->message);
    // Parsed back from text because the same rows are needed twice: as a table to read and as
    // structured data.
    const Json rows = Json::parse(outcome.result);
    std::string text = rows.empty() ? std::string("Nothing found.\n") : tableOf(rows);
    Json structured = {{"results", rows}};
    if (outcome.total) {
        structured["total"] = *outcome.total;
        // With 250 found and the default limit of 100, the note says 100 shown of 250, so the
        // assistant knows to ask for the next page.
        if (*outcome.total > rows.size())
            text += "(" + std::to_string(rows.size()) + " shown of " +
                    std::to_string(*outcome.total) + "; ask with offset and limit for more)\n";
    }
    if (catalogue.Importing()) {
        // Read once, so that the structured part and the sentence name the same number even while
        // the import goes on.
        const auto count = catalogue.CataloguesAnswered();
        structured["importing"] = true;
        structured["catalogues"] = count;
        text += "(an import is still running: this answer covers the " + std::to_string(count) +
                " catalogues imported so far)\n";
    }
    return {{"content", Json::array({{{"type", "text"}, {"text", text}}})},
            {"structuredContent", structured},
            {"isError", false}};
}

// The answer to one JSON-RPC message, none for a notification.
std::optional<std::string> answerMcp(Read read, const std::string& line, ServedCatalogue& catalogue,
                                     const ServeSetup& setup) {
    if (read == Read::TooLong)
        return dumped(rpcError(nullptr, kInvalidRequest,
                               "message longer than " + std::to_string(setup.MaxLine) + " bytes"));
    if (auto problem = lineProblem(line, setup.MaxDepth)) {
        // Bytes that are not UTF-8 count as a parse error; nesting that is too deep counts as an
        // invalid request.
        return dumped(rpcError(nullptr, problem->code == "bad-utf8" ? kParseError : kInvalidRequest,
                               problem->message));
    }
    Json message;
    try {
        message = Json::parse(line);
    } catch (const Json::exception& e) {
        return dumped(rpcError(nullptr, kParseError, std::string("Parse error: ") + e.what()));
    }
    if (!message.is_object() || !message.contains("method") || !message["method"].is_string()) {
        // A response to a request of ours: this server sends none, so there is nothing to take.
        if (message.is_object() && message.contains("id") &&
            (message.contains("result") || message.contains("error")))
            return std::nullopt;
        // Repeats the id when there is one, and null otherwise, so that the client can match the
        // error to its request where possible.
        const Json id = message.is_object() && message.contains("id") ? message["id"] : Json();
        return dumped(rpcError(id, kInvalidRequest, "Invalid Request"));
    }
    const std::string method = message["method"].get<std::string>();
    // A message without an id gets no answer and is not acted on either: this return stands before
    // every method below.
    if (!message.contains("id"))
        return std::nullopt;  // notifications/initialized, notifications/cancelled, …
    const Json id = message["id"];
    // Null, fractional, boolean and structured ids are refused, and the error then carries null in
    // their place.
    if (!id.is_string() && !id.is_number_integer())
        return dumped(rpcError(nullptr, kInvalidRequest, "the id is a string or an integer"));
    // Params of another type, such as an array, are treated as if none were given; a tool call
    // then fails for want of a name.
    const Json params = message.contains("params") && message["params"].is_object()
                            ? message["params"]
                            : Json::object();
    if (method == "initialize") {
        // Agrees to the revision the client asks for when the list holds it. For an unknown or
        // missing one it offers the newest, and the client decides whether to go on.
        std::string version = kMcpVersions[0];
        if (params.contains("protocolVersion") && params["protocolVersion"].is_string()) {
            const std::string asked = params["protocolVersion"].get<std::string>();
            for (const char* known : kMcpVersions) {
                if (asked == known)
                    version = asked;
            }
        }
        return dumped(rpcResult(
            id,
            {{"protocolVersion", version},
             {"capabilities", {{"tools", {{"listChanged", false}}}}},
             {"serverInfo", {{"name", "verbarium"}, {"title", "Verbarium"}, {"version", kVersion}}},
             {"instructions",
              "Looks up how the applications installed on this computer translate their "
              "user-interface texts. Use translate for the translations of a text, find to "
              "search strings, translations for one string in every language."}}));
    }
    if (method == "ping")
        return dumped(rpcResult(id, Json::object()));
    if (method == "tools/list") {
        Json tools = Json::array();
        for (const char* name : kTools) {
            tools.push_back({{"name", name},
                             {"description", toolDescription(name)},
                             {"inputSchema", inputSchema(name)}});
        }
        return dumped(rpcResult(id, {{"tools", tools}}));
    }
    if (method == "tools/call") {
        bool protocolError = false;
        Json result = callTool(params, catalogue, setup, id, protocolError);
        // An error from callTool is already a whole message; wrapping it again would bury it
        // inside a result.
        return dumped(protocolError ? result : rpcResult(id, std::move(result)));
    }
    return dumped(
        rpcError(id, kMethodNotFound, "Method not found: " + Text::EscapeControls(method)));
}

}  // namespace

// Runs until the input ends or the output fails, and returns 0 in both cases. A request that fails
// is answered with an error and does not end the loop.
int Serve(const ServeSetup& setup, std::istream& in, std::ostream& out, std::ostream& err) {
    // A client that closes its end is answered by a failed write, not by a signal.
    std::signal(SIGPIPE, SIG_IGN);
    // One catalogue for the whole session, so what it has imported serves the requests that
    // follow.
    ServedCatalogue catalogue(setup, err);
    std::string line;
    for (;;) {
        const Read read = nextLine(in, setup.MaxLine, line);
        if (read == Read::End)
            break;
        // A line that was too long also leaves the text empty, so the test for Read::Line is what
        // keeps it from being skipped without its error.
        if (read == Read::Line && blank(line))
            continue;
        std::optional<std::string> answer;
        try {
            // Before every request, so that the answer can take up changes since the last one;
            // inside the try, so that a failure here is answered too.
            catalogue.Refresh();
            answer = setup.Mcp ? answerMcp(read, line, catalogue, setup)
                               : answerLine(read, line, catalogue, setup);
        } catch (const std::bad_alloc&) {
            // What is caught here escaped the function that had read the id, so the answer carries
            // null.
            answer = setup.Mcp ? dumped(rpcError(nullptr, -32603, "out of memory"))
                               : errorAnswer("null", {"failed", "out of memory"});
        } catch (const std::exception& e) {
            answer = setup.Mcp ? dumped(rpcError(nullptr, -32603, Text::EscapeControls(e.what())))
                               : errorAnswer("null", {"failed", Text::EscapeControls(e.what())});
        }
        // An MCP notification, or a response nobody asked for: not even an empty line may be
        // written.
        if (!answer)
            continue;
        out << *answer << '\n';
        // The client may be waiting for this answer before it sends more, so the line must not
        // stay in a buffer. The flush also brings a closed reader to light for the test that
        // follows.
        out.flush();
        // The reader went away: nobody is left to answer.
        if (!out)
            return 0;
    }
    return 0;
}

}  // namespace verbarium::cli
