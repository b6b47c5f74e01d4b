<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>QObject</name>
    <message>
        <source>“%1” is a language name, not a code: type “%2”.</source>
        <translation>„%1“ ist ein Sprachname, kein Code: Geben Sie „%2“ ein.</translation>
    </message>
    <message>
        <source>Import Details</source>
        <translation>Importdetails</translation>
    </message>
    <message>
        <source>Bundle</source>
        <translation>Bundle</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Line:Column</source>
        <translation>Zeile:Spalte</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>Grund</translation>
    </message>
    <message>
        <source>Lang</source>
        <translation>Spr.</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>Apps</source>
        <translation>Anw.</translation>
    </message>
    <message>
        <source>Applications</source>
        <translation>Anwendungen</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>Anwendung</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Schlüssel</translation>
    </message>
    <message>
        <source>Import Applications, Folders or Files</source>
        <translation>Anwendungen, Ordner oder Dateien importieren</translation>
    </message>
    <message>
        <source>“%1” is not a language code (codes look like “de” or “es_419”).</source>
        <translation>„%1“ ist kein Sprachcode (Codes sehen aus wie „de“ oder „es_419“).</translation>
    </message>
    <message>
        <source>&amp;Import</source>
        <translation>&amp;Importieren</translation>
    </message>
    <message>
        <source>application bundle</source>
        <translation>Anwendungs-Bundle</translation>
    </message>
    <message>
        <source>inside a bundle</source>
        <translation>in einem Bundle</translation>
    </message>
    <message>
        <source>folder of bundles</source>
        <translation>Ordner mit Bundles</translation>
    </message>
    <message>
        <source>source tree</source>
        <translation>Quelltextbaum</translation>
    </message>
    <message>
        <source>locale tree</source>
        <translation>Locale-Verzeichnis</translation>
    </message>
    <message>
        <source>Qt translations</source>
        <translation>Qt-Übersetzungen</translation>
    </message>
    <message>
        <source>desktop entries</source>
        <translation>Desktop-Einträge</translation>
    </message>
    <message>
        <source>single file</source>
        <translation>einzelne Datei</translation>
    </message>
    <message>
        <source>missing on disk</source>
        <translation>fehlt auf dem Datenträger</translation>
    </message>
    <message>
        <source>unreadable</source>
        <translation>nicht lesbar</translation>
    </message>
    <message>
        <source>nothing to import</source>
        <translation>nichts zu importieren</translation>
    </message>
</context>
<context>
    <name>Window1</name>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
    <message>
        <source>CSV for spreadsheets, UTF-8 with byte-order mark (*.csv)</source>
        <translation>CSV für Tabellenkalkulationen, UTF-8 mit Byte-Order-Mark (*.csv)</translation>
    </message>
    <message>
        <source>JSON (*.json)</source>
        <translation>JSON (*.json)</translation>
    </message>
    <message>
        <source>TMX translation memory (*.tmx)</source>
        <translation>TMX-Translation-Memory (*.tmx)</translation>
    </message>
    <message>
        <source>Couldn’t import “%1”</source>
        <translation>„%1“ konnte nicht importiert werden</translation>
    </message>
    <message>
        <source> (line %1, column %2)</source>
        <translation> (Zeile %1, Spalte %2)</translation>
    </message>
    <message>
        <source>Skip Unreadable Files</source>
        <translation>Unlesbare Dateien überspringen</translation>
    </message>
    <message>
        <source>%1 bundles could not be imported</source>
        <translation>%1 Bundles konnten nicht importiert werden</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 und %2</translation>
    </message>
    <message>
        <source>%1, %2 and %3 other bundles</source>
        <translation>%1, %2 und %3 weiteren Bundles</translation>
    </message>
    <message>
        <source>1 file in %1 could not be read and was skipped</source>
        <translation>1 Datei in %1 konnte nicht gelesen werden und wurde übersprungen</translation>
    </message>
    <message>
        <source>%1 files in %2 could not be read and were skipped</source>
        <translation>%1 Dateien in %2 konnten nicht gelesen werden und wurden übersprungen</translation>
    </message>
    <message>
        <source>Couldn’t prepare the search: %1</source>
        <translation>Die Suche konnte nicht vorbereitet werden: %1</translation>
    </message>
    <message>
        <source>Couldn’t import “%1”: %2</source>
        <translation>„%1“ konnte nicht importiert werden: %2</translation>
    </message>
    <message>
        <source>Import stopped: %1 imported</source>
        <translation>Import angehalten: %1 importiert</translation>
    </message>
    <message>
        <source>Couldn’t read the languages chosen: %1</source>
        <translation>Die gewählten Sprachen konnten nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>Couldn’t read the languages chosen</source>
        <translation>Die gewählten Sprachen konnten nicht gelesen werden</translation>
    </message>
    <message>
        <source>Stopped: some languages chosen are not read yet</source>
        <translation>Angehalten: Einige der gewählten Sprachen sind noch nicht gelesen</translation>
    </message>
    <message>
        <source>%1 (%2 of %3)</source>
        <translation>%1 (%2 von %3)</translation>
    </message>
    <message>
        <source>Reading the applications… A search answers from those read so far.</source>
        <translation>Die Anwendungen werden gelesen… Die Suche berücksichtigt die bisher gelesenen.</translation>
    </message>
    <message>
        <source>No applications imported yet</source>
        <translation>Noch keine Anwendungen importiert</translation>
    </message>
    <message>
        <source>Drop application bundles or folders of them here, or choose File › Import…, to look up how they word their strings; File › Import This Computer’s Translations adds those of this computer&apos;s own programs.</source>
        <translation>Ziehen Sie Anwendungs-Bundles oder Ordner mit Bundles hierher oder wählen Sie Datei › Importieren…, um nachzuschlagen, wie sie ihre Texte formulieren; Datei › Übersetzungen dieses Computers importieren fügt die der Programme dieses Computers hinzu.</translation>
    </message>
    <message>
        <source>No applications imported</source>
        <translation>Keine Anwendungen importiert</translation>
    </message>
    <message>
        <source>Type a term to search the strings of %1 in %2.</source>
        <translation>Geben Sie einen Begriff ein, um die Zeichenketten von %1 zu durchsuchen (Sprache: %2).</translation>
    </message>
    <message>
        <source>No %1 strings contain “%2”</source>
        <translation>Keine Zeichenkette (%1) enthält „%2“</translation>
    </message>
    <message>
        <source>No %1 strings match “%2”</source>
        <translation>Keine Zeichenkette (%1) passt zu „%2“</translation>
    </message>
    <message>
        <source>The term starts and ends with a space.</source>
        <translation>Der Begriff beginnt und endet mit einem Leerzeichen.</translation>
    </message>
    <message>
        <source>The term starts with a space.</source>
        <translation>Der Begriff beginnt mit einem Leerzeichen.</translation>
    </message>
    <message>
        <source>The term ends with a space.</source>
        <translation>Der Begriff endet mit einem Leerzeichen.</translation>
    </message>
    <message>
        <source>%1 in %2</source>
        <translation>%1 in %2</translation>
    </message>
    <message>
        <source>Select a string to see its translations.</source>
        <translation>Wählen Sie eine Zeichenkette aus, um ihre Übersetzungen zu sehen.</translation>
    </message>
    <message>
        <source>application</source>
        <translation>Anwendung</translation>
    </message>
    <message>
        <source>applications</source>
        <translation>Anwendungen</translation>
    </message>
    <message>
        <source>string</source>
        <translation>Zeichenkette</translation>
    </message>
    <message>
        <source>strings</source>
        <translation>Zeichenketten</translation>
    </message>
    <message>
        <source>Exported %1 to “%2”</source>
        <translation>%1 nach „%2“ exportiert</translation>
    </message>
    <message>
        <source>Couldn’t export the results to “%1”: %2</source>
        <translation>Die Ergebnisse konnten nicht nach „%1“ exportiert werden: %2</translation>
    </message>
    <message>
        <source>“%1”</source>
        <translation>„%1“</translation>
    </message>
    <message>
        <source>The application filter hides the %1 found. View › Filter Applications… changes it.</source>
        <translation>Der Anwendungsfilter blendet alles Gefundene aus (%1). Sie können ihn unter Ansicht › Anwendungen filtern… ändern.</translation>
    </message>
    <message>
        <source>%1 hidden by the filter</source>
        <translation>%1 vom Filter ausgeblendet</translation>
    </message>
    <message>
        <source>No %1 string is 70 % or more like “%2”</source>
        <translation>Keine Zeichenkette (%1) ist „%2“ zu 70&#xa0;% oder mehr ähnlich</translation>
    </message>
    <message>
        <source>TBX glossary (*.tbx)</source>
        <translation>TBX-Glossar (*.tbx)</translation>
    </message>
    <message>
        <source>CSV glossary, source and target term (*.csv)</source>
        <translation>CSV-Glossar, Ausgangs- und Zielbegriff (*.csv)</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::AllLanguagesView</name>
    <message>
        <source>All Languages</source>
        <translation>Alle Sprachen</translation>
    </message>
    <message>
        <source>Translations in every language</source>
        <translation>Übersetzungen in allen Sprachen</translation>
    </message>
    <message>
        <source>A &amp;row per language</source>
        <translation>Eine &amp;Zeile pro Sprache</translation>
    </message>
    <message>
        <source>A row per language</source>
        <translation>Eine Zeile pro Sprache</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Copy the table</source>
        <translation>Die Tabelle kopieren</translation>
    </message>
    <message>
        <source>&amp;Export as CSV…</source>
        <translation>Als CSV &amp;exportieren…</translation>
    </message>
    <message>
        <source>Export the table as CSV</source>
        <translation>Die Tabelle als CSV exportieren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Export as CSV</source>
        <translation>Als CSV exportieren</translation>
    </message>
    <message>
        <source>translations.csv</source>
        <translation>uebersetzungen.csv</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
    <message>
        <source>no translation</source>
        <translation>keine Übersetzung</translation>
    </message>
    <message>
        <source>No translation</source>
        <translation>Keine Übersetzung</translation>
    </message>
    <message>
        <source>Exported to %1</source>
        <translation>Exportiert nach %1</translation>
    </message>
    <message>
        <source>“%1” could not be written: %2</source>
        <translation>„%1“ konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Export as &amp;TBX…</source>
        <translation>Als &amp;TBX exportieren…</translation>
    </message>
    <message>
        <source>Export the wording and its translations as a TBX glossary</source>
        <translation>Die Formulierung und ihre Übersetzungen als TBX-Glossar exportieren</translation>
    </message>
    <message>
        <source>Export as TBX</source>
        <translation>Als TBX exportieren</translation>
    </message>
    <message>
        <source>glossary.tbx</source>
        <translation>glossar.tbx</translation>
    </message>
    <message>
        <source>TBX glossary (*.tbx)</source>
        <translation>TBX-Glossar (*.tbx)</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::AppFilterDialog</name>
    <message>
        <source>Filter Applications</source>
        <translation>Anwendungen filtern</translation>
    </message>
    <message>
        <source>every application</source>
        <translation>alle Anwendungen</translation>
    </message>
    <message>
        <source>none, or e.g. coreutils, *Tests*</source>
        <translation>keine, oder z. B. coreutils, *Tests*</translation>
    </message>
    <message>
        <source>Names as the Application column shows them, separated by commas. * stands for any text and ? for one character; letter case does not count. Hidden applications are left out of the strings found and of the translations.</source>
        <translation>Namen, wie die Spalte „Anwendung“ sie zeigt, durch Kommas getrennt. * steht für beliebigen Text und ? für ein Zeichen; Groß-/Kleinschreibung spielt keine Rolle. Ausgeblendete Anwendungen werden bei den gefundenen Zeichenketten und den Übersetzungen weggelassen.</translation>
    </message>
    <message>
        <source>&amp;Show only:</source>
        <translation>&amp;Nur anzeigen:</translation>
    </message>
    <message>
        <source>&amp;Hide:</source>
        <translation>A&amp;usblenden:</translation>
    </message>
    <message>
        <source>Show &amp;All</source>
        <translation>&amp;Alle anzeigen</translation>
    </message>
    <message>
        <source>Clear the applications shown</source>
        <translation>Angezeigte Anwendungen löschen</translation>
    </message>
    <message>
        <source>Clear the applications hidden</source>
        <translation>Ausgeblendete Anwendungen löschen</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::ConsistencyDialog</name>
    <message>
        <source>Consistency</source>
        <translation>Konsistenz</translation>
    </message>
    <message>
        <source>Applications</source>
        <translation>Anwendungen</translation>
    </message>
    <message>
        <source>Least number of applications</source>
        <translation>Mindestanzahl an Anwendungen</translation>
    </message>
    <message>
        <source>A&amp;t least:</source>
        <translation>&amp;Mindestens:</translation>
    </message>
    <message>
        <source> applications</source>
        <translation> Anwendungen</translation>
    </message>
    <message>
        <source>Wording</source>
        <translation>Formulierung</translation>
    </message>
    <message>
        <source>Translations</source>
        <translation>Übersetzungen</translation>
    </message>
    <message>
        <source>Wordings translated in more than one way</source>
        <translation>Unterschiedlich übersetzte Formulierungen</translation>
    </message>
    <message>
        <source>Translation</source>
        <translation>Übersetzung</translation>
    </message>
    <message>
        <source>Used by</source>
        <translation>Verwendet von</translation>
    </message>
    <message>
        <source>Who says what</source>
        <translation>Welche Anwendung welche Übersetzung verwendet</translation>
    </message>
    <message>
        <source>Export &amp;TBX Glossary…</source>
        <translation>&amp;TBX-Glossar exportieren…</translation>
    </message>
    <message>
        <source>Export the report as a TBX glossary</source>
        <translation>Den Bericht als TBX-Glossar exportieren</translation>
    </message>
    <message>
        <source>consistency-%1.csv</source>
        <translation>konsistenz-%1.csv</translation>
    </message>
    <message>
        <source>Export Glossary</source>
        <translation>Glossar exportieren</translation>
    </message>
    <message>
        <source>consistency-%1.tbx</source>
        <translation>konsistenz-%1.tbx</translation>
    </message>
    <message>
        <source>TBX glossary (*.tbx)</source>
        <translation>TBX-Glossar (*.tbx)</translation>
    </message>
    <message>
        <source>No target language to compare.</source>
        <translation>Keine Zielsprache zum Vergleichen.</translation>
    </message>
    <message>
        <source>%1 ×%2</source>
        <translation>%1 ×%2</translation>
    </message>
    <message>
        <source>No wording is translated in more than one way.</source>
        <translation>Keine Formulierung wird unterschiedlich übersetzt.</translation>
    </message>
    <message>
        <source>1 wording translated in more than one way</source>
        <translation>1 Formulierung wird unterschiedlich übersetzt</translation>
    </message>
    <message>
        <source>%1 wordings translated in more than one way</source>
        <translation>%1 Formulierungen werden unterschiedlich übersetzt</translation>
    </message>
    <message>
        <source>The glossary could not be written to “%1”: %2</source>
        <translation>Das Glossar konnte nicht in „%1“ geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::LangWin</name>
    <message>
        <source>Languages</source>
        <translation>Sprachen</translation>
    </message>
    <message>
        <source>Languages of the imported applications:</source>
        <translation>Sprachen der importierten Anwendungen:</translation>
    </message>
    <message>
        <source>Languages of the imported applications</source>
        <translation>Sprachen der importierten Anwendungen</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Strings</source>
        <translation>Zeichenketten</translation>
    </message>
    <message>
        <source>Target language codes (&quot;en&quot; or &quot;es_419&quot;), separated by comma or space:</source>
        <translation>Codes der Zielsprachen (&quot;en&quot; oder &quot;es_419&quot;), durch Komma oder Leerzeichen getrennt:</translation>
    </message>
    <message>
        <source>Target language codes</source>
        <translation>Codes der Zielsprachen</translation>
    </message>
    <message>
        <source>Search language code:</source>
        <translation>Code der Suchsprache:</translation>
    </message>
    <message>
        <source>Search language</source>
        <translation>Suchsprache</translation>
    </message>
    <message>
        <source>Search language code</source>
        <translation>Code der Suchsprache</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>%1 + not read yet</source>
        <translation>%1 + noch nicht gelesen</translation>
    </message>
    <message>
        <source>not read yet</source>
        <translation>noch nicht gelesen</translation>
    </message>
    <message>
        <source>No imported application holds: %1</source>
        <translation>Keine importierte Anwendung enthält: %1</translation>
    </message>
    <message>
        <source>1 file of this language is not read yet; it is read when the language is a target or the search language.</source>
        <translation>1 Datei dieser Sprache ist noch nicht gelesen; sie wird gelesen, wenn die Sprache eine Zielsprache oder die Suchsprache ist.</translation>
    </message>
    <message>
        <source>%1 files of this language are not read yet; they are read when the language is a target or the search language.</source>
        <translation>%1 Dateien dieser Sprache sind noch nicht gelesen; sie werden gelesen, wenn die Sprache eine Zielsprache oder die Suchsprache ist.</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::MenuBar1</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Import…</source>
        <translation>&amp;Importieren…</translation>
    </message>
    <message>
        <source>Import This &amp;Computer’s Translations</source>
        <translation>Übersetzungen dieses &amp;Computers importieren</translation>
    </message>
    <message>
        <source>Import the translations this computer keeps for its own programs (gettext, Qt and desktop entries).</source>
        <translation>Importiert die Übersetzungen, die dieser Computer für seine eigenen Programme bereithält (gettext, Qt und Desktop-Einträge).</translation>
    </message>
    <message>
        <source>&amp;Sources…</source>
        <translation>&amp;Quellen…</translation>
    </message>
    <message>
        <source>List, remove or turn off the sources imported at launch.</source>
        <translation>Die beim Start importierten Quellen auflisten, entfernen oder ausschalten.</translation>
    </message>
    <message>
        <source>&amp;Export Results…</source>
        <translation>Ergebnisse &amp;exportieren…</translation>
    </message>
    <message>
        <source>Skip &amp;Unreadable Files</source>
        <translation>&amp;Unlesbare Dateien überspringen</translation>
    </message>
    <message>
        <source>Import what can be read and list the files that cannot, instead of stopping at the first one. Applies from the next import on.</source>
        <translation>Importiert, was gelesen werden kann, und listet die übrigen Dateien auf, statt bei der ersten anzuhalten. Gilt ab dem nächsten Import.</translation>
    </message>
    <message>
        <source>&amp;Forget Cached Catalogues</source>
        <translation>Zwischengespeicherte Kataloge &amp;vergessen</translation>
    </message>
    <message>
        <source>Remove the catalogues kept from earlier imports, so that the next launch reads every file again.</source>
        <translation>Entfernt die von früheren Importen aufbewahrten Kataloge, sodass der nächste Start jede Datei neu liest.</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>Alles aus&amp;wählen</translation>
    </message>
    <message>
        <source>Copy A&amp;ll</source>
        <translation>Alles k&amp;opieren</translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Group Identical Translations</source>
        <translation>Gleiche Übersetzungen &amp;gruppieren</translation>
    </message>
    <message>
        <source>Include &amp;Similar Keys</source>
        <translation>Ähnliche &amp;Schlüssel einbeziehen</translation>
    </message>
    <message>
        <source>Show &amp;Notes</source>
        <translation>&amp;Anmerkungen anzeigen</translation>
    </message>
    <message>
        <source>Removed 1 cached catalogue file.</source>
        <translation>1 zwischengespeicherte Katalogdatei entfernt.</translation>
    </message>
    <message>
        <source>Removed %1 cached catalogue files.</source>
        <translation>%1 zwischengespeicherte Katalogdateien entfernt.</translation>
    </message>
    <message>
        <source>The cached catalogues could not all be removed: %1</source>
        <translation>Die zwischengespeicherten Kataloge konnten nicht alle entfernt werden: %1</translation>
    </message>
    <message>
        <source>Same &amp;Key Only</source>
        <translation>Nur &amp;derselbe Schlüssel</translation>
    </message>
    <message>
        <source>Show the translations of the selected string&apos;s key only, instead of those of every string with the same wording in any application.</source>
        <translation>Nur die Übersetzungen zum Schlüssel der ausgewählten Zeichenkette anzeigen statt die aller Zeichenketten mit demselben Wortlaut in irgendeiner Anwendung.</translation>
    </message>
    <message>
        <source>&amp;Order Found</source>
        <translation>In Fund&amp;reihenfolge</translation>
    </message>
    <message>
        <source>List the strings found application by application, as their files list them, instead of the closest matches first.</source>
        <translation>Die gefundenen Zeichenketten Anwendung für Anwendung in der Reihenfolge ihrer Dateien auflisten statt die besten Treffer zuerst.</translation>
    </message>
    <message>
        <source>&amp;Filter Applications…</source>
        <translation>Anwendungen &amp;filtern…</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Werkzeuge</translation>
    </message>
    <message>
        <source>&amp;Consistency…</source>
        <translation>&amp;Konsistenz…</translation>
    </message>
    <message>
        <source>The wordings the applications translate in more than one way</source>
        <translation>Die Formulierungen, die die Anwendungen unterschiedlich übersetzen</translation>
    </message>
    <message>
        <source>&amp;Untranslated…</source>
        <translation>&amp;Nicht übersetzt…</translation>
    </message>
    <message>
        <source>The strings each application leaves in the search language</source>
        <translation>Die Zeichenketten, die jede Anwendung in der Suchsprache stehen lässt</translation>
    </message>
    <message>
        <source>&amp;Back to Earlier Search</source>
        <translation>&amp;Zurück zur vorherigen Suche</translation>
    </message>
    <message>
        <source>F&amp;orward to Later Search</source>
        <translation>&amp;Vorwärts zur nächsten Suche</translation>
    </message>
    <message>
        <source>Clear Search &amp;History</source>
        <translation>Suc&amp;hverlauf löschen</translation>
    </message>
    <message>
        <source>Forget the searches run so far: going back, and the search field&apos;s suggestions.</source>
        <translation>Vergisst die bisherigen Suchen: den Verlauf zum Zurückgehen und die Vorschläge des Suchfelds.</translation>
    </message>
    <message>
        <source>Show &amp;Translations in Results</source>
        <translation>Übersetzungen in &amp;Ergebnissen anzeigen</translation>
    </message>
    <message>
        <source>Show each string&apos;s translations in up to three target languages beside its value.</source>
        <translation>Zeigt neben dem Wert jeder Zeichenkette ihre Übersetzungen in bis zu drei Zielsprachen an.</translation>
    </message>
    <message>
        <source>&amp;Languages in Results</source>
        <translation>S&amp;prachen in Ergebnissen</translation>
    </message>
    <message>
        <source>&amp;All Languages…</source>
        <translation>A&amp;lle Sprachen…</translation>
    </message>
    <message>
        <source>Show the selected string in every target language, application by application.</source>
        <translation>Zeigt die ausgewählte Zeichenkette in allen Zielsprachen an, Anwendung für Anwendung.</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::NoticeBar</name>
    <message>
        <source>Show List…</source>
        <translation>Liste anzeigen…</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Ausblenden</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::PreferencesSaver</name>
    <message>
        <source>Your settings could not be saved: %1</source>
        <translation>Ihre Einstellungen konnten nicht gespeichert werden: %1</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::ProgressStatus</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Stop after the bundle being read; what was imported stays (Esc)</source>
        <translation>Nach dem gerade gelesenen Bundle anhalten; bereits Importiertes bleibt erhalten (Esc)</translation>
    </message>
    <message>
        <source>Waiting…</source>
        <translation>Warten…</translation>
    </message>
    <message>
        <source>Stopping…</source>
        <translation>Wird angehalten…</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::ReportDialog</name>
    <message>
        <source>Target language</source>
        <translation>Zielsprache</translation>
    </message>
    <message>
        <source>Applications</source>
        <translation>Anwendungen</translation>
    </message>
    <message>
        <source>every application, or e.g. gimp*, gtk*</source>
        <translation>alle Anwendungen, oder z. B. gimp*, gtk*</translation>
    </message>
    <message>
        <source>Clear the applications</source>
        <translation>Anwendungen löschen</translation>
    </message>
    <message>
        <source>&amp;Language:</source>
        <translation>&amp;Sprache:</translation>
    </message>
    <message>
        <source>&amp;Applications:</source>
        <translation>&amp;Anwendungen:</translation>
    </message>
    <message>
        <source>Export Report</source>
        <translation>Bericht exportieren</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
    <message>
        <source>Export &amp;CSV…</source>
        <translation>&amp;CSV exportieren…</translation>
    </message>
    <message>
        <source>Export the report as CSV</source>
        <translation>Den Bericht als CSV exportieren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Working…</source>
        <translation>Wird berechnet…</translation>
    </message>
    <message>
        <source>The report could not be written to “%1”: %2</source>
        <translation>Der Bericht konnte nicht in „%1“ geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::ResultLists</name>
    <message>
        <source>Lang</source>
        <translation>Spr.</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>Anwendung</translation>
    </message>
    <message>
        <source>Context</source>
        <translation>Kontext</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Schlüssel</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Anmerkung</translation>
    </message>
    <message>
        <source>Strings found</source>
        <translation>Gefundene Zeichenketten</translation>
    </message>
    <message>
        <source>Translations of the selected string</source>
        <translation>Übersetzungen der ausgewählten Zeichenkette</translation>
    </message>
    <message>
        <source>Hint: You may also drag more apps or bundles into this window to include their translations.</source>
        <translation>Tipp: Sie können auch weitere Anwendungen oder Bundles in dieses Fenster ziehen, um ihre Übersetzungen einzubeziehen.</translation>
    </message>
    <message>
        <source>Score</source>
        <translation>Ähnlichkeit</translation>
    </message>
    <message>
        <source>Similar Wording</source>
        <translation>Ähnliche Formulierung</translation>
    </message>
    <message>
        <source>Apps</source>
        <translation>Anw.</translation>
    </message>
    <message>
        <source>Applications</source>
        <translation>Anwendungen</translation>
    </message>
    <message>
        <source>Similar wordings and their translations</source>
        <translation>Ähnliche Formulierungen und ihre Übersetzungen</translation>
    </message>
    <message>
        <source>Similar wordings</source>
        <translation>Ähnliche Formulierungen</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::ResultsExporter</name>
    <message>
        <source>Export Results</source>
        <translation>Ergebnisse exportieren</translation>
    </message>
    <message>
        <source>Verbarium results</source>
        <translation>Verbarium-Ergebnisse</translation>
    </message>
    <message>
        <source>Exporting “%1”…</source>
        <translation>„%1“ wird exportiert…</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::ResultsModel</name>
    <message>
        <source>Note: %1</source>
        <translation>Anmerkung: %1</translation>
    </message>
    <message>
        <source>not looked up yet</source>
        <translation>noch nicht nachgeschlagen</translation>
    </message>
    <message>
        <source>no translation</source>
        <translation>keine Übersetzung</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::SearchModeButtons</name>
    <message>
        <source>Match &amp;Case</source>
        <translation>&amp;Groß-/Kleinschreibung beachten</translation>
    </message>
    <message>
        <source>Match case (Alt+C): “Open” does not find “open”</source>
        <translation>Groß-/Kleinschreibung beachten (Alt+C): „Open“ findet nicht „open“</translation>
    </message>
    <message>
        <source>Whole &amp;Word</source>
        <translation>Nur ganze &amp;Wörter</translation>
    </message>
    <message>
        <source>&amp;Regular Expression</source>
        <translation>&amp;Regulärer Ausdruck</translation>
    </message>
    <message>
        <source>Use a regular expression (Alt+R), in PCRE syntax</source>
        <translation>Regulären Ausdruck verwenden (Alt+R), in PCRE-Syntax</translation>
    </message>
    <message>
        <source>&amp;Starts With</source>
        <translation>&amp;Beginnt mit</translation>
    </message>
    <message>
        <source>Find strings that start with the term</source>
        <translation>Zeichenketten finden, die mit dem Begriff beginnen</translation>
    </message>
    <message>
        <source>&amp;Exact String</source>
        <translation>&amp;Exakte Zeichenkette</translation>
    </message>
    <message>
        <source>Find strings that are the term and nothing more</source>
        <translation>Zeichenketten finden, die genau der Begriff sind</translation>
    </message>
    <message>
        <source>In &amp;Keys and Values</source>
        <translation>In &amp;Schlüsseln und Werten</translation>
    </message>
    <message>
        <source>Search keys and values</source>
        <translation>Schlüssel und Werte durchsuchen</translation>
    </message>
    <message>
        <source>In Keys &amp;Only</source>
        <translation>Nur in S&amp;chlüsseln</translation>
    </message>
    <message>
        <source>Search keys only</source>
        <translation>Nur Schlüssel durchsuchen</translation>
    </message>
    <message>
        <source>In &amp;Values Only</source>
        <translation>Nur in &amp;Werten</translation>
    </message>
    <message>
        <source>Search values only</source>
        <translation>Nur Werte durchsuchen</translation>
    </message>
    <message>
        <source>In &amp;Notes Only</source>
        <translation>Nur in &amp;Anmerkungen</translation>
    </message>
    <message>
        <source>Search the developers&apos; notes on the strings only</source>
        <translation>Nur die Anmerkungen der Entwickler zu den Zeichenketten durchsuchen</translation>
    </message>
    <message>
        <source>In Keys, Values &amp;and Notes</source>
        <translation>In Schlüsseln, Werten &amp;und Anmerkungen</translation>
    </message>
    <message>
        <source>Search keys, values and the developers&apos; notes</source>
        <translation>Schlüssel, Werte und die Anmerkungen der Entwickler durchsuchen</translation>
    </message>
    <message>
        <source>&amp;Overlook Mnemonics, Quotes and Spaces</source>
        <translation>Zugriffstasten, Anführungszeichen und Leerzeichen &amp;ignorieren</translation>
    </message>
    <message>
        <source>“Save As…” is found by “save as...”: mnemonic markers, ellipses, typographic quotes and runs of spaces are compared as their plain forms</source>
        <translation>„Save As…“ wird mit „save as...“ gefunden: Zugriffstasten-Markierungen, Auslassungspunkte, typografische Anführungszeichen und mehrfache Leerzeichen werden in ihrer einfachen Form verglichen</translation>
    </message>
    <message>
        <source>Search options</source>
        <translation>Suchoptionen</translation>
    </message>
    <message>
        <source>Match whole words (Alt+W): “file” does not find “profile”</source>
        <translation>Nur ganze Wörter (Alt+W): „file“ findet nicht „profile“</translation>
    </message>
    <message>
        <source>Si&amp;milar Wordings</source>
        <translation>Ähnliche &amp;Formulierungen</translation>
    </message>
    <message>
        <source>Type a whole sentence: the strings most like it, listed by their similarity score (70 % or more, at most 20 wordings)</source>
        <translation>Geben Sie einen ganzen Satz ein: die ihm ähnlichsten Zeichenketten, nach ihrer Ähnlichkeit geordnet (70&#xa0;% oder mehr, höchstens 20 Formulierungen)</translation>
    </message>
    <message>
        <source>More ways to match: starts with, exact, similar wordings, keys, values or notes only, normalised matching</source>
        <translation>Weitere Suchweisen: beginnt mit, exakt, ähnliche Formulierungen, nur Schlüssel, Werte oder Anmerkungen, normalisierter Vergleich</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::SearchRow</name>
    <message>
        <source>Search strings</source>
        <translation>Zeichenketten durchsuchen</translation>
    </message>
    <message>
        <source>Search term</source>
        <translation>Suchbegriff</translation>
    </message>
    <message>
        <source>Clear the search term</source>
        <translation>Suchbegriff löschen</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Sprachen</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::SourcesWindow</name>
    <message>
        <source>Sources</source>
        <translation>Quellen</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Quelle</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Applications</source>
        <translation>Anwendungen</translation>
    </message>
    <message>
        <source>Strings</source>
        <translation>Zeichenketten</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>&amp;Add…</source>
        <translation>&amp;Hinzufügen…</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>Turn &amp;Off</source>
        <translation>Aus&amp;schalten</translation>
    </message>
    <message>
        <source>Show in File &amp;Manager</source>
        <translation>Im Datei&amp;manager anzeigen</translation>
    </message>
    <message>
        <source>reading…</source>
        <translation>wird gelesen…</translation>
    </message>
    <message>
        <source>off</source>
        <translation>aus</translation>
    </message>
    <message>
        <source>missing on disk</source>
        <translation>fehlt auf dem Datenträger</translation>
    </message>
    <message>
        <source>not read yet</source>
        <translation>noch nicht gelesen</translation>
    </message>
    <message>
        <source>Turn &amp;On</source>
        <translation>Ein&amp;schalten</translation>
    </message>
    <message>
        <source>Read A&amp;gain</source>
        <translation>Neu &amp;lesen</translation>
    </message>
    <message>
        <source>Read the source&apos;s files again, for what changed on disk.</source>
        <translation>Die Dateien der Quelle neu lesen, um Änderungen auf dem Datenträger zu übernehmen.</translation>
    </message>
    <message>
        <source>Show S&amp;kipped</source>
        <translation>Übersprungene an&amp;zeigen</translation>
    </message>
    <message>
        <source>List the files the source&apos;s reading skipped, and why.</source>
        <translation>Die beim Lesen der Quelle übersprungenen Dateien samt Grund auflisten.</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::UntranslatedDialog</name>
    <message>
        <source>Untranslated</source>
        <translation>Nicht übersetzt</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>Anwendung</translation>
    </message>
    <message>
        <source>Strings</source>
        <translation>Zeichenketten</translation>
    </message>
    <message>
        <source>Unchanged</source>
        <translation>Unverändert</translation>
    </message>
    <message>
        <source>Missing</source>
        <translation>Fehlend</translation>
    </message>
    <message>
        <source>Applications leaving strings untranslated</source>
        <translation>Anwendungen mit nicht übersetzten Zeichenketten</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Schlüssel</translation>
    </message>
    <message>
        <source>Source Text</source>
        <translation>Ausgangstext</translation>
    </message>
    <message>
        <source>Translation</source>
        <translation>Übersetzung</translation>
    </message>
    <message>
        <source>Untranslated strings</source>
        <translation>Nicht übersetzte Zeichenketten</translation>
    </message>
    <message>
        <source>untranslated-%1.csv</source>
        <translation>nicht-übersetzt-%1.csv</translation>
    </message>
    <message>
        <source>No target language to look into.</source>
        <translation>Keine Zielsprache zum Durchsehen.</translation>
    </message>
    <message>
        <source>No application leaves a string untranslated.</source>
        <translation>Keine Anwendung lässt eine Zeichenkette unübersetzt.</translation>
    </message>
    <message>
        <source>1 string left untranslated in 1 application.</source>
        <translation>1 Zeichenkette in 1 Anwendung nicht übersetzt.</translation>
    </message>
    <message>
        <source>%1 strings left untranslated in 1 application.</source>
        <translation>%1 Zeichenketten in 1 Anwendung nicht übersetzt.</translation>
    </message>
    <message>
        <source>%1 strings left untranslated in %2 applications.</source>
        <translation>%1 Zeichenketten in %2 Anwendungen nicht übersetzt.</translation>
    </message>
    <message>
        <source>Not translated into this language at all: %1.</source>
        <translation>Überhaupt nicht in diese Sprache übersetzt: %1.</translation>
    </message>
    <message>
        <source>unchanged</source>
        <translation>unverändert</translation>
    </message>
    <message>
        <source>missing</source>
        <translation>fehlt</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::Window1</name>
    <message>
        <source>Your settings could not be saved: %1</source>
        <translation>Ihre Einstellungen konnten nicht gespeichert werden: %1</translation>
    </message>
    <message>
        <source>Importing “%1”…</source>
        <translation>„%1“ wird importiert…</translation>
    </message>
    <message>
        <source>Preparing the search…</source>
        <translation>Suche wird vorbereitet…</translation>
    </message>
    <message>
        <source>read</source>
        <translation>gelesen</translation>
    </message>
    <message>
        <source>failed — %1</source>
        <translation>fehlgeschlagen — %1</translation>
    </message>
    <message>
        <source>stopped while reading</source>
        <translation>beim Lesen angehalten</translation>
    </message>
    <message>
        <source>Reading the languages chosen…</source>
        <translation>Die gewählten Sprachen werden gelesen…</translation>
    </message>
    <message>
        <source>read, 1 file skipped</source>
        <translation>gelesen, 1 Datei übersprungen</translation>
    </message>
    <message>
        <source>read, %1 files skipped</source>
        <translation>gelesen, %1 Dateien übersprungen</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1&#xa0;%</translation>
    </message>
    <message>
        <source>No other wording is 70 % alike or more.</source>
        <translation>Keine andere Formulierung ist zu 70&#xa0;% oder mehr ähnlich.</translation>
    </message>
    <message>
        <source>Hide “%1”</source>
        <translation>„%1“ ausblenden</translation>
    </message>
    <message>
        <source>Show Only “%1”</source>
        <translation>Nur „%1“ anzeigen</translation>
    </message>
    <message>
        <source>Show All Applications</source>
        <translation>Alle Anwendungen anzeigen</translation>
    </message>
    <message>
        <source>Earlier searches</source>
        <translation>Frühere Suchen</translation>
    </message>
    <message>
        <source>No target languages</source>
        <translation>Keine Zielsprachen</translation>
    </message>
    <message>
        <source>Select a string to see it in every language.</source>
        <translation>Wählen Sie eine Zeichenkette aus, um sie in allen Sprachen zu sehen.</translation>
    </message>
    <message>
        <source>“%1” in every language</source>
        <translation>„%1“ in allen Sprachen</translation>
    </message>
    <message>
        <source>“%1” in every language, this key only</source>
        <translation>„%1“ in allen Sprachen, nur dieser Schlüssel</translation>
    </message>
</context>
</TS>
