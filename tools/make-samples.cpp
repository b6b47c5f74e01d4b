// Writes the demo bundles under samples/: small bundles of our own wording, with the resource forms
// Verbarium reads (UTF-8 and UTF-16 text strings, binary strings, a compiled interface in the
// base-language folder, a localization table, named language folders, plural dictionaries, an iOS
// application's layout) and a source tree of String Catalogs.
//
// Usage: make-samples OUTPUT_FOLDER

#include <filesystem>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "support/Fixtures.h"
#include "support/FixturesApple.h"
#include "support/FixturesBundle.h"
#include "support/FixturesPlist.h"

namespace fs = std::filesystem;
using namespace verbarium::fixtures;
using Entries = std::vector<std::pair<std::string, std::string>>;

namespace {

// The output folder, set once by main before the sample functions run; each of them builds its
// paths on it.
fs::path gOut;

// Creates the bundle under the output folder and returns its root, which the helpers below take as
// their first argument.
fs::path bundle(const std::string& name) {
    const fs::path b = MakeBundle(gOut, name);
    return b;
}

// The folder is passed with its full name, such as "en.lproj" or "German.lproj", so a caller can
// choose older or regional spellings.
void text(const fs::path& b, const std::string& lproj, const std::string& file, const Entries& e) {
    AddResource(b, lproj, file, StringsText(e));
}

// The same strings text as above, recoded to UTF-16. The samples use both byte orders: German is
// written little-endian, Japanese big-endian.
void utf16(const fs::path& b, const std::string& lproj, const std::string& file, const Entries& e,
           bool bigEndian) {
    AddResource(b, lproj, file, Utf16(StringsText(e), bigEndian));
}

void binary(const fs::path& b, const std::string& lproj, const std::string& file,
            const Entries& e) {
    // A vector of pairs, not a map, so the entries reach the property list builder in the order
    // they were given.
    std::vector<std::pair<std::string, PlistNode>> dict;
    for (const auto& [k, v] : e)
        dict.emplace_back(k, PlistNode::String(v));
    AddResource(b, lproj, file, BinaryPlist(PlistNode::Dict(dict)));
}

// A compiled interface: each string object is followed by its key and its text.
void nib(const fs::path& b, const std::string& file, const Entries& e) {
    // Counting the $null that opens a keyed archive's object table as 0, this dictionary is 1 and
    // the first string object is 2, the one NSTitle refers to. Putting anything in between would
    // shift that reference, and an empty entry list would leave it without a target.
    std::vector<PlistNode> objects;
    objects.push_back(PlistNode::Dict({{"NSTitle", PlistNode::Uid(2)}}));
    for (const auto& [k, v] : e) {
        // Nothing links a key to its text except their order, so these four pushes must stay
        // together and in sequence. Each entry adds four objects: "File.title" and "File" directly
        // follow the first string object, and the next entry starts four places later.
        objects.push_back(NibStringObject());
        objects.push_back(PlistNode::String(k));
        objects.push_back(PlistNode::String(v));
        objects.push_back(PlistNode::Int(1));
    }
    AddResource(b, "Base.lproj", file, KeyedArchive(objects));
}

// Puts all languages into one file: the root dictionary maps a language code to that language's
// own dictionary of keys and texts.
void loctable(const fs::path& b, const std::string& file,
              const std::vector<std::pair<std::string, Entries>>& languages) {
    std::vector<std::pair<std::string, PlistNode>> root;
    std::vector<std::pair<std::string, PlistNode>> provenance;
    for (const auto& [code, entries] : languages) {
        // Every language listed also gets an entry here, so the two dictionaries name the same
        // codes.
        provenance.emplace_back(code, PlistNode::String("generated"));
        std::vector<std::pair<std::string, PlistNode>> dict;
        for (const auto& [k, v] : entries)
            dict.emplace_back(k, PlistNode::String(v));
        root.emplace_back(code, PlistNode::Dict(dict));
    }
    // Added after the loop because only then is it complete, but put in front of the languages. It
    // sits beside the language codes without being one, so a reader must not take it for a
    // language.
    root.insert(root.begin(), {"LocProvenance", PlistNode::Dict(provenance)});
    // The table belongs to no single language, so it goes straight into Resources and not through
    // AddResource, which wants a language folder.
    WriteFile(b / "Contents" / "Resources" / file, BinaryPlist(PlistNode::Dict(root)));
}

// The sample with the widest mix: plain text, both UTF-16 byte orders, a binary list and a
// compiled interface in one bundle. Keys must be spelled exactly alike in each language, including
// the "…" character, or the translations no longer pair up.
void quill() {
    const fs::path b = bundle("Quill.app");
    text(b, "en.lproj", "Localizable.strings",
         {{"New Document", "New Document"},
          {"Open…", "Open…"},
          {"Open Recent", "Open Recent"},
          {"Save", "Save"},
          {"Save As…", "Save As…"},
          {"Revert to Saved", "Revert to Saved"},
          {"Find and Replace", "Find and Replace"},
          {"Word Count", "%d words"},
          {"Unsaved Changes", "Do you want to save the changes you made?"}});
    // German is split over two folders: these strings are in "German.lproj", the menu strings in
    // "de.lproj". Only a reader that takes both names for one language sees all of the German
    // text.
    utf16(b, "German.lproj", "Localizable.strings",
          {{"New Document", "Neues Dokument"},
           {"Open…", "Öffnen …"},
           {"Open Recent", "Zuletzt verwendet"},
           {"Save", "Sichern"},
           {"Save As…", "Sichern unter …"},
           {"Revert to Saved", "Zurück zur gesicherten Version"},
           {"Find and Replace", "Suchen und Ersetzen"},
           {"Word Count", "%d Wörter"},
           {"Unsaved Changes", "Möchtest du die Änderungen sichern?"}},
          false);
    binary(b, "fr.lproj", "Localizable.strings",
           {{"New Document", "Nouveau document"},
            {"Open…", "Ouvrir…"},
            {"Open Recent", "Ouvrir l’élément récent"},
            {"Save", "Enregistrer"},
            {"Save As…", "Enregistrer sous…"},
            {"Revert to Saved", "Revenir à la version enregistrée"},
            {"Find and Replace", "Rechercher et remplacer"},
            {"Word Count", "%d mots"},
            {"Unsaved Changes", "Voulez-vous enregistrer les modifications ?"}});
    // Japanese leaves out "Revert to Saved" and "Unsaved Changes", so the sample also contains
    // keys without a translation.
    utf16(b, "ja.lproj", "Localizable.strings",
          {{"New Document", "新規書類"},
           {"Open…", "開く…"},
           {"Open Recent", "最近使った項目を開く"},
           {"Save", "保存"},
           {"Save As…", "別名で保存…"},
           {"Find and Replace", "検索と置換"},
           {"Word Count", "%d 語"}},
          true);
    // Covers a language code with a region in it, and a shorter table: only five of the nine
    // English keys are present.
    text(b, "es_419.lproj", "Localizable.strings",
         {{"New Document", "Documento nuevo"},
          {"Open…", "Abrir…"},
          {"Open Recent", "Abrir reciente"},
          {"Save", "Guardar"},
          {"Save As…", "Guardar como…"}});
    // The interface itself carries the English menu texts, which is why there is no English
    // MainMenu.strings.
    nib(b, "MainMenu.nib",
        {{"File.title", "File"},
         {"Edit.title", "Edit"},
         {"Quit.title", "Quit Quill"},
         {"Undo.title", "Undo"},
         {"SelectAll.title", "Select All"}});
    // Pairs with the interface by file name and key: "MainMenu" must match the nib, and
    // "File.title" here translates the text stored there under the same key.
    text(b, "de.lproj", "MainMenu.strings",
         {{"File.title", "Ablage"},
          {"Edit.title", "Bearbeiten"},
          {"Quit.title", "Quill beenden"},
          {"Undo.title", "Widerrufen"},
          {"SelectAll.title", "Alles auswählen"}});
    text(b, "fr.lproj", "MainMenu.strings",
         {{"File.title", "Fichier"},
          {"Edit.title", "Édition"},
          {"Quit.title", "Quitter Quill"},
          {"Undo.title", "Annuler"},
          {"SelectAll.title", "Tout sélectionner"}});
}

// Combines the single table for all languages with ordinary language folders in the same bundle.
void lumen() {
    const fs::path b = bundle("Lumen.app");
    // Some keys differ from their English text, such as "Save a Copy" and "Save a Copy…", so a key
    // cannot stand in for the text. European Portuguese lacks "Rotate Left" and "Delete Photo".
    loctable(b, "Localizable.loctable",
             {{"en",
               {{"Import Photos", "Import Photos"},
                {"Slideshow", "Slideshow"},
                {"Rotate Left", "Rotate Left"},
                {"Save a Copy", "Save a Copy…"},
                {"Delete Photo", "Delete Photo"}}},
              {"de",
               {{"Import Photos", "Fotos importieren"},
                {"Slideshow", "Diashow"},
                {"Rotate Left", "Nach links drehen"},
                {"Save a Copy", "Kopie sichern …"},
                {"Delete Photo", "Foto löschen"}}},
              {"it",
               {{"Import Photos", "Importa foto"},
                {"Slideshow", "Presentazione"},
                {"Rotate Left", "Ruota a sinistra"},
                {"Save a Copy", "Salva una copia…"},
                {"Delete Photo", "Elimina foto"}}},
              {"pt_PT",
               {{"Import Photos", "Importar fotografias"},
                {"Slideshow", "Apresentação"},
                {"Save a Copy", "Guardar uma cópia…"}}}});
    // These strings exist in English and German only, though the table above also has Italian and
    // Portuguese, so the languages differ from one resource to the next.
    text(b, "en.lproj", "InfoPlist.strings",
         {{"NSPhotoLibraryUsageDescription", "Lumen shows the photos you choose."}});
    text(b, "de.lproj", "InfoPlist.strings",
         {{"NSPhotoLibraryUsageDescription", "Lumen zeigt die Fotos, die du auswählst."}});
}

// Uses full language names for English, Dutch and Italian folders, next to the codes pt and pt_PT.
void tally() {
    const fs::path b = bundle("Tally.app");
    text(b, "English.lproj", "Localizable.strings",
         {{"Clear", "Clear"},
          {"Memory", "Memory"},
          {"Copy Result", "Copy Result"},
          {"Save Tape", "Save Tape…"}});
    text(b, "Dutch.lproj", "Localizable.strings",
         {{"Clear", "Wis"},
          {"Memory", "Geheugen"},
          {"Copy Result", "Kopieer resultaat"},
          {"Save Tape", "Bewaar strook…"}});
    text(b, "Italian.lproj", "Localizable.strings",
         {{"Clear", "Cancella"},
          {"Memory", "Memoria"},
          {"Copy Result", "Copia risultato"},
          {"Save Tape", "Salva nastro…"}});
    // The two Portuguese tables differ in one text only, "Salvar fita…" here and "Guardar fita…"
    // in pt_PT, so mixing them up shows there and nowhere else. Both lack "Memory".
    text(b, "pt.lproj", "Localizable.strings",
         {{"Clear", "Limpar"}, {"Copy Result", "Copiar resultado"}, {"Save Tape", "Salvar fita…"}});
    text(
        b, "pt_PT.lproj", "Localizable.strings",
        {{"Clear", "Limpar"}, {"Copy Result", "Copiar resultado"}, {"Save Tape", "Guardar fita…"}});
}

// Not an application but a plain bundle. The same four keys appear in three encodings, with no
// gaps, so a difference between the languages can come only from how a file is read.
void courier() {
    const fs::path b = bundle("Courier.bundle");
    text(b, "en.lproj", "Compose.strings",
         {{"Send", "Send"},
          {"Save Draft", "Save Draft"},
          {"Attach File", "Attach File…"},
          {"Cancel", "Cancel"}});
    utf16(b, "de.lproj", "Compose.strings",
          {{"Send", "Senden"},
           {"Save Draft", "Entwurf sichern"},
           {"Attach File", "Datei anhängen …"},
           {"Cancel", "Abbrechen"}},
          false);
    binary(b, "es.lproj", "Compose.strings",
           {{"Send", "Enviar"},
            {"Save Draft", "Guardar borrador"},
            {"Attach File", "Adjuntar archivo…"},
            {"Cancel", "Cancelar"}});
}

// An iOS application: language folders at the top, with plural dictionaries beside the strings.
void pocket() {
    // The path is put together by hand because bundle() is meant for the layout with
    // Contents/Resources, while here the files lie directly in the application folder.
    const fs::path b = gOut / "Pocket.app";
    WriteFile(
        b / "Info.plist",
        XmlPlist(PlistNode::Dict({{"CFBundleIdentifier", PlistNode::String("demo.pocket")}})));
    // Per language: "Sync Now", the plural forms of "%d files", and the wording of "Delete".
    const std::vector<std::pair<std::string, std::vector<std::string>>> languages{
        {"en", {"Sync Now", "%d file", "%d files", "Delete %#@files@?"}},
        {"de", {"Jetzt abgleichen", "%d Datei", "%d Dateien", "%#@files@ löschen?"}},
        {"fr", {"Synchroniser", "%d fichier", "%d fichiers", "Supprimer %#@files@ ?"}},
    };
    // Each word list needs exactly these four texts in this order, since they are picked by index:
    // w[0] is the plain string, w[1] and w[2] are the plural forms, w[3] is the sentence around
    // them.
    for (const auto& [lang, w] : languages) {
        const fs::path lproj = b / (lang + ".lproj");
        // One variable serves both plural entries below. Its name must match the "files" in
        // "%#@files@", where the chosen form is put in: in English a count of 1 gives "Delete 1
        // file?" and 3 gives "Delete 3 files?".
        const PluralVariable files{"files", {{"one", w[1]}, {"other", w[2]}}};
        // The two keys with a count are left out here and stand only in the plural dictionary, so
        // a reader of this file alone misses them.
        WriteFile(lproj / "Localizable.strings", StringsText({{"Sync Now", w[0]}}));
        WriteFile(lproj / "Localizable.stringsdict",
                  StringsDict({{"%d files", PluralEntry("%#@files@", {files})},
                               {"Delete %d files?", PluralEntry(w[3], {files})}}));
    }
    WriteFile(b / "Base.lproj" / "Main.strings", StringsText({{"Pocket", "Pocket"}}));
}

// A source tree of String Catalogs, as a project keeps them before they are built.
void notebook() {
    // A plain folder and not a bundle, with the catalogs in two subfolders, so they are found only
    // by searching the tree.
    const fs::path tree = gOut / "Notebook";
    // "New Note" and "Share" have no English entry, because in a catalog the key itself then
    // serves as the source text; "%lld notes" needs one for its singular. The German "Share" is
    // written as raw JSON, with "Teilen …" for the Mac and "Teilen" elsewhere, so its closing
    // braces must balance by hand. Its French text is in the state "needs_review".
    WriteFile(
        tree / "App" / "Localizable.xcstrings",
        XcStrings(
            "en",
            {{"%lld notes",
              XcEntry({{"en", XcPlural({{"one", "%lld note"}, {"other", "%lld notes"}})},
                       {"de", XcPlural({{"one", "%lld Notiz"}, {"other", "%lld Notizen"}})},
                       {"fr", XcPlural({{"one", "%lld note"}, {"other", "%lld notes"}})}})},
             {"New Note", XcEntry({{"de", XcUnit("Neue Notiz")}, {"fr", XcUnit("Nouvelle note")}})},
             {"Share", XcEntry({{"de", R"({"variations":{"device":{"mac":)" + XcUnit("Teilen …") +
                                           R"(,"other":)" + XcUnit("Teilen") + "}}}"},
                                {"fr", XcUnit("Partager", "needs_review")}})}}));
    WriteFile(tree / "Widgets" / "Widgets.xcstrings",
              XcStrings("en", {{"Recent Notes", XcEntry({{"de", XcUnit("Letzte Notizen")},
                                                         {"fr", XcUnit("Notes récentes")}})}}));
}

}  // namespace

int main(int argc, char** argv) {
    // Without exactly one argument the program stops here with status 2, before anything is
    // deleted or written.
    if (argc != 2) {
        std::cerr << "usage: make-samples OUTPUT_FOLDER\n";
        return 2;
    }
    gOut = argv[1];
    // Clears what an earlier run left, so that a file no longer generated does not linger. Only
    // these six names are removed and other content of the folder stays. A new sample must be
    // added here as well as to the calls below.
    for (const char* name :
         {"Quill.app", "Lumen.app", "Tally.app", "Courier.bundle", "Pocket.app", "Notebook"}) {
        // A folder that does not exist yet is no error, so a first run passes. Other failures
        // throw and end the program, as nothing catches them.
        fs::remove_all(gOut / name);
    }
    // Each function writes only inside its own folder, so their order is free, but all of them
    // need gOut set and the old folders gone.
    quill();
    lumen();
    tally();
    courier();
    pocket();
    notebook();
    std::cout << "samples written to " << gOut << '\n';
    return 0;
}
