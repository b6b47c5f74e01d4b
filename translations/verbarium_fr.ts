<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>QObject</name>
    <message>
        <source>“%1” is a language name, not a code: type “%2”.</source>
        <translation>«&#xa0;%1&#xa0;» est un nom de langue, pas un code&#xa0;: saisissez «&#xa0;%2&#xa0;».</translation>
    </message>
    <message>
        <source>Import Details</source>
        <translation>Détails de l’importation</translation>
    </message>
    <message>
        <source>Bundle</source>
        <translation>Paquet</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>Line:Column</source>
        <translation>Ligne:Colonne</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>Raison</translation>
    </message>
    <message>
        <source>Lang</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valeur</translation>
    </message>
    <message>
        <source>Apps</source>
        <translation>Applis</translation>
    </message>
    <message>
        <source>Applications</source>
        <translation>Applications</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>Application</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Clé</translation>
    </message>
    <message>
        <source>Import Applications, Folders or Files</source>
        <translation>Importer des applications, des dossiers ou des fichiers</translation>
    </message>
    <message>
        <source>“%1” is not a language code (codes look like “de” or “es_419”).</source>
        <translation>«&#xa0;%1&#xa0;» n’est pas un code de langue (les codes ressemblent à «&#xa0;de&#xa0;» ou «&#xa0;es_419&#xa0;»).</translation>
    </message>
    <message>
        <source>&amp;Import</source>
        <translation>&amp;Importer</translation>
    </message>
    <message>
        <source>application bundle</source>
        <translation>paquet d’application</translation>
    </message>
    <message>
        <source>inside a bundle</source>
        <translation>dans un paquet</translation>
    </message>
    <message>
        <source>folder of bundles</source>
        <translation>dossier de paquets</translation>
    </message>
    <message>
        <source>source tree</source>
        <translation>arborescence de sources</translation>
    </message>
    <message>
        <source>locale tree</source>
        <translation>arborescence de locales</translation>
    </message>
    <message>
        <source>Qt translations</source>
        <translation>traductions Qt</translation>
    </message>
    <message>
        <source>desktop entries</source>
        <translation>entrées de bureau</translation>
    </message>
    <message>
        <source>single file</source>
        <translation>fichier unique</translation>
    </message>
    <message>
        <source>missing on disk</source>
        <translation>absent du disque</translation>
    </message>
    <message>
        <source>unreadable</source>
        <translation>illisible</translation>
    </message>
    <message>
        <source>nothing to import</source>
        <translation>rien à importer</translation>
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
        <translation>CSV pour tableurs, UTF-8 avec indicateur d’ordre des octets (*.csv)</translation>
    </message>
    <message>
        <source>JSON (*.json)</source>
        <translation>JSON (*.json)</translation>
    </message>
    <message>
        <source>TMX translation memory (*.tmx)</source>
        <translation>Mémoire de traduction TMX (*.tmx)</translation>
    </message>
    <message>
        <source>Couldn’t import “%1”</source>
        <translation>Impossible d’importer «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source> (line %1, column %2)</source>
        <translation> (ligne %1, colonne %2)</translation>
    </message>
    <message>
        <source>Skip Unreadable Files</source>
        <translation>Ignorer les fichiers illisibles</translation>
    </message>
    <message>
        <source>%1 bundles could not be imported</source>
        <translation>%1 paquets n’ont pas pu être importés</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 et %2</translation>
    </message>
    <message>
        <source>%1, %2 and %3 other bundles</source>
        <translation>%1, %2 et %3 autres paquets</translation>
    </message>
    <message>
        <source>1 file in %1 could not be read and was skipped</source>
        <translation>1 fichier de %1 n’a pas pu être lu et a été ignoré</translation>
    </message>
    <message>
        <source>%1 files in %2 could not be read and were skipped</source>
        <translation>%1 fichiers de %2 n’ont pas pu être lus et ont été ignorés</translation>
    </message>
    <message>
        <source>Couldn’t prepare the search: %1</source>
        <translation>Impossible de préparer la recherche&#xa0;: %1</translation>
    </message>
    <message>
        <source>Couldn’t import “%1”: %2</source>
        <translation>Impossible d’importer «&#xa0;%1&#xa0;»&#xa0;: %2</translation>
    </message>
    <message>
        <source>Import stopped: %1 imported</source>
        <translation>Importation arrêtée&#xa0;; total importé&#xa0;: %1</translation>
    </message>
    <message>
        <source>Couldn’t read the languages chosen: %1</source>
        <translation>Impossible de lire les langues choisies&#xa0;: %1</translation>
    </message>
    <message>
        <source>Couldn’t read the languages chosen</source>
        <translation>Impossible de lire les langues choisies</translation>
    </message>
    <message>
        <source>Stopped: some languages chosen are not read yet</source>
        <translation>Arrêté&#xa0;: certaines des langues choisies ne sont pas encore lues</translation>
    </message>
    <message>
        <source>%1 (%2 of %3)</source>
        <translation>%1 (%2 sur %3)</translation>
    </message>
    <message>
        <source>Reading the applications… A search answers from those read so far.</source>
        <translation>Lecture des applications… La recherche porte sur celles déjà lues.</translation>
    </message>
    <message>
        <source>No applications imported yet</source>
        <translation>Aucune application importée pour l’instant</translation>
    </message>
    <message>
        <source>Drop application bundles or folders of them here, or choose File › Import…, to look up how they word their strings; File › Import This Computer’s Translations adds those of this computer&apos;s own programs.</source>
        <translation>Déposez ici des paquets d’applications ou des dossiers qui en contiennent, ou choisissez Fichier › Importer…, pour voir comment elles formulent leurs chaînes&#xa0;; Fichier › Importer les traductions de cet ordinateur ajoute celles des programmes de cet ordinateur.</translation>
    </message>
    <message>
        <source>No applications imported</source>
        <translation>Aucune application importée</translation>
    </message>
    <message>
        <source>Type a term to search the strings of %1 in %2.</source>
        <translation>Saisissez un terme pour chercher dans les chaînes de %1 (langue&#xa0;: %2).</translation>
    </message>
    <message>
        <source>No %1 strings contain “%2”</source>
        <translation>Aucune chaîne (%1) ne contient «&#xa0;%2&#xa0;»</translation>
    </message>
    <message>
        <source>No %1 strings match “%2”</source>
        <translation>Aucune chaîne (%1) ne correspond à «&#xa0;%2&#xa0;»</translation>
    </message>
    <message>
        <source>The term starts and ends with a space.</source>
        <translation>Le terme commence et se termine par une espace.</translation>
    </message>
    <message>
        <source>The term starts with a space.</source>
        <translation>Le terme commence par une espace.</translation>
    </message>
    <message>
        <source>The term ends with a space.</source>
        <translation>Le terme se termine par une espace.</translation>
    </message>
    <message>
        <source>%1 in %2</source>
        <translation>%1 dans %2</translation>
    </message>
    <message>
        <source>Select a string to see its translations.</source>
        <translation>Sélectionnez une chaîne pour voir ses traductions.</translation>
    </message>
    <message>
        <source>application</source>
        <translation>application</translation>
    </message>
    <message>
        <source>applications</source>
        <translation>applications</translation>
    </message>
    <message>
        <source>string</source>
        <translation>chaîne</translation>
    </message>
    <message>
        <source>strings</source>
        <translation>chaînes</translation>
    </message>
    <message>
        <source>Exported %1 to “%2”</source>
        <translation>Exportation vers «&#xa0;%2&#xa0;» terminée&#xa0;: %1</translation>
    </message>
    <message>
        <source>Couldn’t export the results to “%1”: %2</source>
        <translation>Impossible d’exporter les résultats vers «&#xa0;%1&#xa0;»&#xa0;: %2</translation>
    </message>
    <message>
        <source>“%1”</source>
        <translation>«&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>The application filter hides the %1 found. View › Filter Applications… changes it.</source>
        <translation>Le filtre d’applications masque tout ce qui a été trouvé (%1). Affichage › Filtrer les applications… permet de le modifier.</translation>
    </message>
    <message>
        <source>%1 hidden by the filter</source>
        <translation>masquées par le filtre&#xa0;: %1</translation>
    </message>
    <message>
        <source>No %1 string is 70 % or more like “%2”</source>
        <translation>Aucune chaîne (%1) ne ressemble à «&#xa0;%2&#xa0;» à 70&#xa0;% ou plus</translation>
    </message>
    <message>
        <source>TBX glossary (*.tbx)</source>
        <translation>Glossaire TBX (*.tbx)</translation>
    </message>
    <message>
        <source>CSV glossary, source and target term (*.csv)</source>
        <translation>Glossaire CSV, terme source et terme cible (*.csv)</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::AllLanguagesView</name>
    <message>
        <source>All Languages</source>
        <translation>Toutes les langues</translation>
    </message>
    <message>
        <source>Translations in every language</source>
        <translation>Traductions dans toutes les langues</translation>
    </message>
    <message>
        <source>A &amp;row per language</source>
        <translation>Une &amp;ligne par langue</translation>
    </message>
    <message>
        <source>A row per language</source>
        <translation>Une ligne par langue</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <source>Copy the table</source>
        <translation>Copier le tableau</translation>
    </message>
    <message>
        <source>&amp;Export as CSV…</source>
        <translation>&amp;Exporter en CSV…</translation>
    </message>
    <message>
        <source>Export the table as CSV</source>
        <translation>Exporter le tableau en CSV</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Export as CSV</source>
        <translation>Exporter en CSV</translation>
    </message>
    <message>
        <source>translations.csv</source>
        <translation>traductions.csv</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
    <message>
        <source>no translation</source>
        <translation>aucune traduction</translation>
    </message>
    <message>
        <source>No translation</source>
        <translation>Aucune traduction</translation>
    </message>
    <message>
        <source>Exported to %1</source>
        <translation>Exporté vers %1</translation>
    </message>
    <message>
        <source>“%1” could not be written: %2</source>
        <translation>«&#xa0;%1&#xa0;» n’a pas pu être écrit&#xa0;: %2</translation>
    </message>
    <message>
        <source>Export as &amp;TBX…</source>
        <translation>Exporter en &amp;TBX…</translation>
    </message>
    <message>
        <source>Export the wording and its translations as a TBX glossary</source>
        <translation>Exporter la formulation et ses traductions en glossaire TBX</translation>
    </message>
    <message>
        <source>Export as TBX</source>
        <translation>Exporter en TBX</translation>
    </message>
    <message>
        <source>glossary.tbx</source>
        <translation>glossaire.tbx</translation>
    </message>
    <message>
        <source>TBX glossary (*.tbx)</source>
        <translation>Glossaire TBX (*.tbx)</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::AppFilterDialog</name>
    <message>
        <source>Filter Applications</source>
        <translation>Filtrer les applications</translation>
    </message>
    <message>
        <source>every application</source>
        <translation>toutes les applications</translation>
    </message>
    <message>
        <source>none, or e.g. coreutils, *Tests*</source>
        <translation>aucune, ou par ex. coreutils, *Tests*</translation>
    </message>
    <message>
        <source>Names as the Application column shows them, separated by commas. * stands for any text and ? for one character; letter case does not count. Hidden applications are left out of the strings found and of the translations.</source>
        <translation>Noms tels que la colonne «&#xa0;Application&#xa0;» les affiche, séparés par des virgules. * remplace n’importe quel texte et ? un seul caractère&#xa0;; la casse n’est pas prise en compte. Les applications masquées sont exclues des chaînes trouvées et des traductions.</translation>
    </message>
    <message>
        <source>&amp;Show only:</source>
        <translation>&amp;Afficher uniquement&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Hide:</source>
        <translation>&amp;Masquer&#xa0;:</translation>
    </message>
    <message>
        <source>Show &amp;All</source>
        <translation>&amp;Tout afficher</translation>
    </message>
    <message>
        <source>Clear the applications shown</source>
        <translation>Effacer les applications affichées</translation>
    </message>
    <message>
        <source>Clear the applications hidden</source>
        <translation>Effacer les applications masquées</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::ConsistencyDialog</name>
    <message>
        <source>Consistency</source>
        <translation>Cohérence</translation>
    </message>
    <message>
        <source>Applications</source>
        <translation>Applications</translation>
    </message>
    <message>
        <source>Least number of applications</source>
        <translation>Nombre minimal d’applications</translation>
    </message>
    <message>
        <source>A&amp;t least:</source>
        <translation>Au &amp;moins&#xa0;:</translation>
    </message>
    <message>
        <source> applications</source>
        <translation> applications</translation>
    </message>
    <message>
        <source>Wording</source>
        <translation>Formulation</translation>
    </message>
    <message>
        <source>Translations</source>
        <translation>Traductions</translation>
    </message>
    <message>
        <source>Wordings translated in more than one way</source>
        <translation>Formulations traduites de plusieurs façons</translation>
    </message>
    <message>
        <source>Translation</source>
        <translation>Traduction</translation>
    </message>
    <message>
        <source>Used by</source>
        <translation>Utilisée par</translation>
    </message>
    <message>
        <source>Who says what</source>
        <translation>Quelle application traduit comment</translation>
    </message>
    <message>
        <source>Export &amp;TBX Glossary…</source>
        <translation>Exporter un glossaire &amp;TBX…</translation>
    </message>
    <message>
        <source>Export the report as a TBX glossary</source>
        <translation>Exporter le rapport sous forme de glossaire TBX</translation>
    </message>
    <message>
        <source>consistency-%1.csv</source>
        <translation>coherence-%1.csv</translation>
    </message>
    <message>
        <source>Export Glossary</source>
        <translation>Exporter le glossaire</translation>
    </message>
    <message>
        <source>consistency-%1.tbx</source>
        <translation>coherence-%1.tbx</translation>
    </message>
    <message>
        <source>TBX glossary (*.tbx)</source>
        <translation>Glossaire TBX (*.tbx)</translation>
    </message>
    <message>
        <source>No target language to compare.</source>
        <translation>Aucune langue cible à comparer.</translation>
    </message>
    <message>
        <source>%1 ×%2</source>
        <translation>%1 ×%2</translation>
    </message>
    <message>
        <source>No wording is translated in more than one way.</source>
        <translation>Aucune formulation n’est traduite de plusieurs façons.</translation>
    </message>
    <message>
        <source>1 wording translated in more than one way</source>
        <translation>1 formulation traduite de plusieurs façons</translation>
    </message>
    <message>
        <source>%1 wordings translated in more than one way</source>
        <translation>%1 formulations traduites de plusieurs façons</translation>
    </message>
    <message>
        <source>The glossary could not be written to “%1”: %2</source>
        <translation>Le glossaire n’a pas pu être écrit dans «&#xa0;%1&#xa0;»&#xa0;: %2</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::LangWin</name>
    <message>
        <source>Languages</source>
        <translation>Langues</translation>
    </message>
    <message>
        <source>Languages of the imported applications:</source>
        <translation>Langues des applications importées&#xa0;:</translation>
    </message>
    <message>
        <source>Languages of the imported applications</source>
        <translation>Langues des applications importées</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Strings</source>
        <translation>Chaînes</translation>
    </message>
    <message>
        <source>Target language codes (&quot;en&quot; or &quot;es_419&quot;), separated by comma or space:</source>
        <translation>Codes des langues cibles (&quot;en&quot; ou &quot;es_419&quot;), séparés par une virgule ou une espace&#xa0;:</translation>
    </message>
    <message>
        <source>Target language codes</source>
        <translation>Codes des langues cibles</translation>
    </message>
    <message>
        <source>Search language code:</source>
        <translation>Code de la langue de recherche&#xa0;:</translation>
    </message>
    <message>
        <source>Search language</source>
        <translation>Langue de recherche</translation>
    </message>
    <message>
        <source>Search language code</source>
        <translation>Code de la langue de recherche</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>%1 + not read yet</source>
        <translation>%1 + pas encore lues</translation>
    </message>
    <message>
        <source>not read yet</source>
        <translation>pas encore lu</translation>
    </message>
    <message>
        <source>No imported application holds: %1</source>
        <translation>Aucune application importée ne contient&#xa0;: %1</translation>
    </message>
    <message>
        <source>1 file of this language is not read yet; it is read when the language is a target or the search language.</source>
        <translation>1 fichier de cette langue n’est pas encore lu&#xa0;; il sera lu quand la langue sera une langue cible ou la langue de recherche.</translation>
    </message>
    <message>
        <source>%1 files of this language are not read yet; they are read when the language is a target or the search language.</source>
        <translation>%1 fichiers de cette langue ne sont pas encore lus&#xa0;; ils seront lus quand la langue sera une langue cible ou la langue de recherche.</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::MenuBar1</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Import…</source>
        <translation>&amp;Importer…</translation>
    </message>
    <message>
        <source>Import This &amp;Computer’s Translations</source>
        <translation>Importer les traductions de cet &amp;ordinateur</translation>
    </message>
    <message>
        <source>Import the translations this computer keeps for its own programs (gettext, Qt and desktop entries).</source>
        <translation>Importe les traductions que cet ordinateur conserve pour ses propres programmes (gettext, Qt et entrées de bureau).</translation>
    </message>
    <message>
        <source>&amp;Sources…</source>
        <translation>&amp;Sources…</translation>
    </message>
    <message>
        <source>List, remove or turn off the sources imported at launch.</source>
        <translation>Lister, retirer ou désactiver les sources importées au lancement.</translation>
    </message>
    <message>
        <source>&amp;Export Results…</source>
        <translation>&amp;Exporter les résultats…</translation>
    </message>
    <message>
        <source>Skip &amp;Unreadable Files</source>
        <translation>I&amp;gnorer les fichiers illisibles</translation>
    </message>
    <message>
        <source>Import what can be read and list the files that cannot, instead of stopping at the first one. Applies from the next import on.</source>
        <translation>Importe ce qui peut être lu et liste les fichiers illisibles, au lieu de s’arrêter au premier. S’applique à partir de la prochaine importation.</translation>
    </message>
    <message>
        <source>&amp;Forget Cached Catalogues</source>
        <translation>Oublier les catalogues en &amp;cache</translation>
    </message>
    <message>
        <source>Remove the catalogues kept from earlier imports, so that the next launch reads every file again.</source>
        <translation>Supprime les catalogues conservés des importations précédentes, pour que le prochain lancement relise chaque fichier.</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Édition</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Co&amp;uper</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>Co&amp;ller</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Supprimer</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>&amp;Tout sélectionner</translation>
    </message>
    <message>
        <source>Copy A&amp;ll</source>
        <translation>Tout cop&amp;ier</translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation>&amp;Rechercher</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Affichage</translation>
    </message>
    <message>
        <source>&amp;Group Identical Translations</source>
        <translation>&amp;Grouper les traductions identiques</translation>
    </message>
    <message>
        <source>Include &amp;Similar Keys</source>
        <translation>Inclure les clés &amp;similaires</translation>
    </message>
    <message>
        <source>Show &amp;Notes</source>
        <translation>Afficher les &amp;notes</translation>
    </message>
    <message>
        <source>Removed 1 cached catalogue file.</source>
        <translation>1 fichier de catalogue en cache supprimé.</translation>
    </message>
    <message>
        <source>Removed %1 cached catalogue files.</source>
        <translation>%1 fichiers de catalogue en cache supprimés.</translation>
    </message>
    <message>
        <source>The cached catalogues could not all be removed: %1</source>
        <translation>Les catalogues en cache n’ont pas tous pu être supprimés&#xa0;: %1</translation>
    </message>
    <message>
        <source>Same &amp;Key Only</source>
        <translation>Même &amp;clé uniquement</translation>
    </message>
    <message>
        <source>Show the translations of the selected string&apos;s key only, instead of those of every string with the same wording in any application.</source>
        <translation>Afficher uniquement les traductions de la clé de la chaîne sélectionnée, au lieu de celles de toutes les chaînes de même formulation dans n’importe quelle application.</translation>
    </message>
    <message>
        <source>&amp;Order Found</source>
        <translation>Dans l’&amp;ordre trouvé</translation>
    </message>
    <message>
        <source>List the strings found application by application, as their files list them, instead of the closest matches first.</source>
        <translation>Lister les chaînes trouvées application par application, dans l’ordre de leurs fichiers, au lieu des correspondances les plus proches en premier.</translation>
    </message>
    <message>
        <source>&amp;Filter Applications…</source>
        <translation>&amp;Filtrer les applications…</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Outils</translation>
    </message>
    <message>
        <source>&amp;Consistency…</source>
        <translation>&amp;Cohérence…</translation>
    </message>
    <message>
        <source>The wordings the applications translate in more than one way</source>
        <translation>Les formulations que les applications traduisent de plusieurs façons</translation>
    </message>
    <message>
        <source>&amp;Untranslated…</source>
        <translation>Chaînes &amp;non traduites…</translation>
    </message>
    <message>
        <source>The strings each application leaves in the search language</source>
        <translation>Les chaînes que chaque application laisse dans la langue de recherche</translation>
    </message>
    <message>
        <source>&amp;Back to Earlier Search</source>
        <translation>Recherche &amp;précédente</translation>
    </message>
    <message>
        <source>F&amp;orward to Later Search</source>
        <translation>Recherche sui&amp;vante</translation>
    </message>
    <message>
        <source>Clear Search &amp;History</source>
        <translation>Effacer l’&amp;historique des recherches</translation>
    </message>
    <message>
        <source>Forget the searches run so far: going back, and the search field&apos;s suggestions.</source>
        <translation>Oublie les recherches effectuées jusqu’ici&#xa0;: l’historique pour revenir en arrière et les suggestions du champ de recherche.</translation>
    </message>
    <message>
        <source>Show &amp;Translations in Results</source>
        <translation>Afficher les &amp;traductions dans les résultats</translation>
    </message>
    <message>
        <source>Show each string&apos;s translations in up to three target languages beside its value.</source>
        <translation>Affiche, à côté de la valeur de chaque chaîne, ses traductions dans trois langues cibles au plus.</translation>
    </message>
    <message>
        <source>&amp;Languages in Results</source>
        <translation>&amp;Langues dans les résultats</translation>
    </message>
    <message>
        <source>&amp;All Languages…</source>
        <translation>Toutes les l&amp;angues…</translation>
    </message>
    <message>
        <source>Show the selected string in every target language, application by application.</source>
        <translation>Affiche la chaîne sélectionnée dans toutes les langues cibles, application par application.</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::NoticeBar</name>
    <message>
        <source>Show List…</source>
        <translation>Afficher la liste…</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Masquer</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::PreferencesSaver</name>
    <message>
        <source>Your settings could not be saved: %1</source>
        <translation>Vos réglages n’ont pas pu être enregistrés&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::ProgressStatus</name>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Stop after the bundle being read; what was imported stays (Esc)</source>
        <translation>Arrêter après le paquet en cours de lecture&#xa0;; ce qui a été importé est conservé (Échap)</translation>
    </message>
    <message>
        <source>Waiting…</source>
        <translation>En attente…</translation>
    </message>
    <message>
        <source>Stopping…</source>
        <translation>Arrêt en cours…</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::ReportDialog</name>
    <message>
        <source>Target language</source>
        <translation>Langue cible</translation>
    </message>
    <message>
        <source>Applications</source>
        <translation>Applications</translation>
    </message>
    <message>
        <source>every application, or e.g. gimp*, gtk*</source>
        <translation>toutes les applications, ou par ex. gimp*, gtk*</translation>
    </message>
    <message>
        <source>Clear the applications</source>
        <translation>Effacer les applications</translation>
    </message>
    <message>
        <source>&amp;Language:</source>
        <translation>&amp;Langue&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Applications:</source>
        <translation>&amp;Applications&#xa0;:</translation>
    </message>
    <message>
        <source>Export Report</source>
        <translation>Exporter le rapport</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
    <message>
        <source>Export &amp;CSV…</source>
        <translation>Exporter en &amp;CSV…</translation>
    </message>
    <message>
        <source>Export the report as CSV</source>
        <translation>Exporter le rapport en CSV</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Working…</source>
        <translation>Traitement en cours…</translation>
    </message>
    <message>
        <source>The report could not be written to “%1”: %2</source>
        <translation>Le rapport n’a pas pu être écrit dans «&#xa0;%1&#xa0;»&#xa0;: %2</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::ResultLists</name>
    <message>
        <source>Lang</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>Application</translation>
    </message>
    <message>
        <source>Context</source>
        <translation>Contexte</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Clé</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valeur</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Strings found</source>
        <translation>Chaînes trouvées</translation>
    </message>
    <message>
        <source>Translations of the selected string</source>
        <translation>Traductions de la chaîne sélectionnée</translation>
    </message>
    <message>
        <source>Hint: You may also drag more apps or bundles into this window to include their translations.</source>
        <translation>Astuce&#xa0;: vous pouvez aussi faire glisser d’autres applications ou paquets dans cette fenêtre pour inclure leurs traductions.</translation>
    </message>
    <message>
        <source>Score</source>
        <translation>Score</translation>
    </message>
    <message>
        <source>Similar Wording</source>
        <translation>Formulation similaire</translation>
    </message>
    <message>
        <source>Apps</source>
        <translation>Applis</translation>
    </message>
    <message>
        <source>Applications</source>
        <translation>Applications</translation>
    </message>
    <message>
        <source>Similar wordings and their translations</source>
        <translation>Formulations similaires et leurs traductions</translation>
    </message>
    <message>
        <source>Similar wordings</source>
        <translation>Formulations similaires</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::ResultsExporter</name>
    <message>
        <source>Export Results</source>
        <translation>Exporter les résultats</translation>
    </message>
    <message>
        <source>Verbarium results</source>
        <translation>Résultats Verbarium</translation>
    </message>
    <message>
        <source>Exporting “%1”…</source>
        <translation>Exportation de «&#xa0;%1&#xa0;»…</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::ResultsModel</name>
    <message>
        <source>Note: %1</source>
        <translation>Note&#xa0;: %1</translation>
    </message>
    <message>
        <source>not looked up yet</source>
        <translation>pas encore recherchée</translation>
    </message>
    <message>
        <source>no translation</source>
        <translation>aucune traduction</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::SearchModeButtons</name>
    <message>
        <source>Match &amp;Case</source>
        <translation>Respecter la &amp;casse</translation>
    </message>
    <message>
        <source>Match case (Alt+C): “Open” does not find “open”</source>
        <translation>Respecter la casse (Alt+C)&#xa0;: «&#xa0;Open&#xa0;» ne trouve pas «&#xa0;open&#xa0;»</translation>
    </message>
    <message>
        <source>Whole &amp;Word</source>
        <translation>&amp;Mots entiers</translation>
    </message>
    <message>
        <source>&amp;Regular Expression</source>
        <translation>Expression &amp;régulière</translation>
    </message>
    <message>
        <source>Use a regular expression (Alt+R), in PCRE syntax</source>
        <translation>Utiliser une expression régulière (Alt+R), en syntaxe PCRE</translation>
    </message>
    <message>
        <source>&amp;Starts With</source>
        <translation>Co&amp;mmence par</translation>
    </message>
    <message>
        <source>Find strings that start with the term</source>
        <translation>Trouver les chaînes qui commencent par le terme</translation>
    </message>
    <message>
        <source>&amp;Exact String</source>
        <translation>Chaîne &amp;exacte</translation>
    </message>
    <message>
        <source>Find strings that are the term and nothing more</source>
        <translation>Trouver les chaînes qui sont exactement le terme</translation>
    </message>
    <message>
        <source>In &amp;Keys and Values</source>
        <translation>Dans les &amp;clés et les valeurs</translation>
    </message>
    <message>
        <source>Search keys and values</source>
        <translation>Chercher dans les clés et les valeurs</translation>
    </message>
    <message>
        <source>In Keys &amp;Only</source>
        <translation>Dans les clés &amp;uniquement</translation>
    </message>
    <message>
        <source>Search keys only</source>
        <translation>Chercher uniquement dans les clés</translation>
    </message>
    <message>
        <source>In &amp;Values Only</source>
        <translation>Dans les &amp;valeurs uniquement</translation>
    </message>
    <message>
        <source>Search values only</source>
        <translation>Chercher uniquement dans les valeurs</translation>
    </message>
    <message>
        <source>In &amp;Notes Only</source>
        <translation>Dans les &amp;notes uniquement</translation>
    </message>
    <message>
        <source>Search the developers&apos; notes on the strings only</source>
        <translation>Chercher uniquement dans les notes des développeurs sur les chaînes</translation>
    </message>
    <message>
        <source>In Keys, Values &amp;and Notes</source>
        <translation>&amp;Dans les clés, les valeurs et les notes</translation>
    </message>
    <message>
        <source>Search keys, values and the developers&apos; notes</source>
        <translation>Chercher dans les clés, les valeurs et les notes des développeurs</translation>
    </message>
    <message>
        <source>&amp;Overlook Mnemonics, Quotes and Spaces</source>
        <translation>&amp;Ignorer raccourcis, guillemets et espaces</translation>
    </message>
    <message>
        <source>“Save As…” is found by “save as...”: mnemonic markers, ellipses, typographic quotes and runs of spaces are compared as their plain forms</source>
        <translation>«&#xa0;Save As…&#xa0;» est trouvé par «&#xa0;save as...&#xa0;»&#xa0;: marques de raccourci, points de suspension, guillemets typographiques et suites d’espaces sont comparés sous leur forme simple</translation>
    </message>
    <message>
        <source>Search options</source>
        <translation>Options de recherche</translation>
    </message>
    <message>
        <source>Match whole words (Alt+W): “file” does not find “profile”</source>
        <translation>Mots entiers (Alt+W)&#xa0;: «&#xa0;file&#xa0;» ne trouve pas «&#xa0;profile&#xa0;»</translation>
    </message>
    <message>
        <source>Si&amp;milar Wordings</source>
        <translation>Formulations &amp;similaires</translation>
    </message>
    <message>
        <source>Type a whole sentence: the strings most like it, listed by their similarity score (70 % or more, at most 20 wordings)</source>
        <translation>Saisissez une phrase entière&#xa0;: les chaînes qui lui ressemblent le plus, classées par score de similarité (70&#xa0;% ou plus, 20 formulations au maximum)</translation>
    </message>
    <message>
        <source>More ways to match: starts with, exact, similar wordings, keys, values or notes only, normalised matching</source>
        <translation>Autres façons de chercher&#xa0;: commence par, exacte, formulations similaires, uniquement clés, valeurs ou notes, comparaison normalisée</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::SearchRow</name>
    <message>
        <source>Search strings</source>
        <translation>Chercher dans les chaînes</translation>
    </message>
    <message>
        <source>Search term</source>
        <translation>Terme recherché</translation>
    </message>
    <message>
        <source>Clear the search term</source>
        <translation>Effacer le terme recherché</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Langues</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::SourcesWindow</name>
    <message>
        <source>Sources</source>
        <translation>Sources</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Applications</source>
        <translation>Applications</translation>
    </message>
    <message>
        <source>Strings</source>
        <translation>Chaînes</translation>
    </message>
    <message>
        <source>State</source>
        <translation>État</translation>
    </message>
    <message>
        <source>&amp;Add…</source>
        <translation>A&amp;jouter…</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Retirer</translation>
    </message>
    <message>
        <source>Turn &amp;Off</source>
        <translation>&amp;Désactiver</translation>
    </message>
    <message>
        <source>Show in File &amp;Manager</source>
        <translation>Afficher dans le gestionnaire de &amp;fichiers</translation>
    </message>
    <message>
        <source>reading…</source>
        <translation>lecture en cours…</translation>
    </message>
    <message>
        <source>off</source>
        <translation>désactivée</translation>
    </message>
    <message>
        <source>missing on disk</source>
        <translation>absent du disque</translation>
    </message>
    <message>
        <source>not read yet</source>
        <translation>pas encore lue</translation>
    </message>
    <message>
        <source>Turn &amp;On</source>
        <translation>&amp;Activer</translation>
    </message>
    <message>
        <source>Read A&amp;gain</source>
        <translation>Re&amp;lire</translation>
    </message>
    <message>
        <source>Read the source&apos;s files again, for what changed on disk.</source>
        <translation>Relire les fichiers de la source pour prendre en compte les modifications sur le disque.</translation>
    </message>
    <message>
        <source>Show S&amp;kipped</source>
        <translation>Afficher les fichiers &amp;ignorés</translation>
    </message>
    <message>
        <source>List the files the source&apos;s reading skipped, and why.</source>
        <translation>Lister les fichiers ignorés lors de la lecture de la source, et pourquoi.</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::UntranslatedDialog</name>
    <message>
        <source>Untranslated</source>
        <translation>Chaînes non traduites</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>Application</translation>
    </message>
    <message>
        <source>Strings</source>
        <translation>Chaînes</translation>
    </message>
    <message>
        <source>Unchanged</source>
        <translation>Inchangées</translation>
    </message>
    <message>
        <source>Missing</source>
        <translation>Manquantes</translation>
    </message>
    <message>
        <source>Applications leaving strings untranslated</source>
        <translation>Applications laissant des chaînes non traduites</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Clé</translation>
    </message>
    <message>
        <source>Source Text</source>
        <translation>Texte source</translation>
    </message>
    <message>
        <source>Translation</source>
        <translation>Traduction</translation>
    </message>
    <message>
        <source>Untranslated strings</source>
        <translation>Chaînes non traduites</translation>
    </message>
    <message>
        <source>untranslated-%1.csv</source>
        <translation>non-traduites-%1.csv</translation>
    </message>
    <message>
        <source>No target language to look into.</source>
        <translation>Aucune langue cible à examiner.</translation>
    </message>
    <message>
        <source>No application leaves a string untranslated.</source>
        <translation>Aucune application ne laisse de chaîne non traduite.</translation>
    </message>
    <message>
        <source>1 string left untranslated in 1 application.</source>
        <translation>1 chaîne non traduite dans 1 application.</translation>
    </message>
    <message>
        <source>%1 strings left untranslated in 1 application.</source>
        <translation>%1 chaînes non traduites dans 1 application.</translation>
    </message>
    <message>
        <source>%1 strings left untranslated in %2 applications.</source>
        <translation>%1 chaînes non traduites dans %2 applications.</translation>
    </message>
    <message>
        <source>Not translated into this language at all: %1.</source>
        <translation>Pas du tout traduites dans cette langue&#xa0;: %1.</translation>
    </message>
    <message>
        <source>unchanged</source>
        <translation>inchangée</translation>
    </message>
    <message>
        <source>missing</source>
        <translation>manquante</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::Window1</name>
    <message>
        <source>Your settings could not be saved: %1</source>
        <translation>Vos réglages n’ont pas pu être enregistrés&#xa0;: %1</translation>
    </message>
    <message>
        <source>Importing “%1”…</source>
        <translation>Importation de «&#xa0;%1&#xa0;»…</translation>
    </message>
    <message>
        <source>Preparing the search…</source>
        <translation>Préparation de la recherche…</translation>
    </message>
    <message>
        <source>read</source>
        <translation>lue</translation>
    </message>
    <message>
        <source>failed — %1</source>
        <translation>échec — %1</translation>
    </message>
    <message>
        <source>stopped while reading</source>
        <translation>arrêtée pendant la lecture</translation>
    </message>
    <message>
        <source>Reading the languages chosen…</source>
        <translation>Lecture des langues choisies…</translation>
    </message>
    <message>
        <source>read, 1 file skipped</source>
        <translation>lue, 1 fichier ignoré</translation>
    </message>
    <message>
        <source>read, %1 files skipped</source>
        <translation>lue, %1 fichiers ignorés</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1&#xa0;%</translation>
    </message>
    <message>
        <source>No other wording is 70 % alike or more.</source>
        <translation>Aucune autre formulation n’est similaire à 70&#xa0;% ou plus.</translation>
    </message>
    <message>
        <source>Hide “%1”</source>
        <translation>Masquer «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>Show Only “%1”</source>
        <translation>Afficher uniquement «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>Show All Applications</source>
        <translation>Afficher toutes les applications</translation>
    </message>
    <message>
        <source>Earlier searches</source>
        <translation>Recherches précédentes</translation>
    </message>
    <message>
        <source>No target languages</source>
        <translation>Aucune langue cible</translation>
    </message>
    <message>
        <source>Select a string to see it in every language.</source>
        <translation>Sélectionnez une chaîne pour la voir dans toutes les langues.</translation>
    </message>
    <message>
        <source>“%1” in every language</source>
        <translation>«&#xa0;%1&#xa0;» dans toutes les langues</translation>
    </message>
    <message>
        <source>“%1” in every language, this key only</source>
        <translation>«&#xa0;%1&#xa0;» dans toutes les langues, cette clé uniquement</translation>
    </message>
</context>
</TS>
