<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>QObject</name>
    <message>
        <source>“%1” is a language name, not a code: type “%2”.</source>
        <translation>“%1” es un nombre de idioma, no un código: escriba “%2”.</translation>
    </message>
    <message>
        <source>Import Details</source>
        <translation>Detalles de la importación</translation>
    </message>
    <message>
        <source>Bundle</source>
        <translation>Paquete</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Archivo</translation>
    </message>
    <message>
        <source>Line:Column</source>
        <translation>Línea:Columna</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>Motivo</translation>
    </message>
    <message>
        <source>Lang</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valor</translation>
    </message>
    <message>
        <source>Apps</source>
        <translation>Apps</translation>
    </message>
    <message>
        <source>Applications</source>
        <translation>Aplicaciones</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>Aplicación</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Clave</translation>
    </message>
    <message>
        <source>Import Applications, Folders or Files</source>
        <translation>Importar aplicaciones, carpetas o archivos</translation>
    </message>
    <message>
        <source>“%1” is not a language code (codes look like “de” or “es_419”).</source>
        <translation>“%1” no es un código de idioma (los códigos tienen la forma “de” o “es_419”).</translation>
    </message>
    <message>
        <source>&amp;Import</source>
        <translation>&amp;Importar</translation>
    </message>
    <message>
        <source>application bundle</source>
        <translation>paquete de aplicación</translation>
    </message>
    <message>
        <source>inside a bundle</source>
        <translation>dentro de un paquete</translation>
    </message>
    <message>
        <source>folder of bundles</source>
        <translation>carpeta de paquetes</translation>
    </message>
    <message>
        <source>source tree</source>
        <translation>árbol de código fuente</translation>
    </message>
    <message>
        <source>locale tree</source>
        <translation>árbol de configuraciones regionales</translation>
    </message>
    <message>
        <source>Qt translations</source>
        <translation>traducciones de Qt</translation>
    </message>
    <message>
        <source>desktop entries</source>
        <translation>entradas de escritorio</translation>
    </message>
    <message>
        <source>single file</source>
        <translation>archivo individual</translation>
    </message>
    <message>
        <source>missing on disk</source>
        <translation>no está en el disco</translation>
    </message>
    <message>
        <source>unreadable</source>
        <translation>ilegible</translation>
    </message>
    <message>
        <source>nothing to import</source>
        <translation>nada que importar</translation>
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
        <translation>CSV para hojas de cálculo, UTF-8 con marca de orden de bytes (*.csv)</translation>
    </message>
    <message>
        <source>JSON (*.json)</source>
        <translation>JSON (*.json)</translation>
    </message>
    <message>
        <source>TMX translation memory (*.tmx)</source>
        <translation>Memoria de traducción TMX (*.tmx)</translation>
    </message>
    <message>
        <source>Couldn’t import “%1”</source>
        <translation>No se pudo importar “%1”</translation>
    </message>
    <message>
        <source> (line %1, column %2)</source>
        <translation> (línea %1, columna %2)</translation>
    </message>
    <message>
        <source>Skip Unreadable Files</source>
        <translation>Omitir archivos ilegibles</translation>
    </message>
    <message>
        <source>%1 bundles could not be imported</source>
        <translation>No se pudieron importar %1 paquetes</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 y %2</translation>
    </message>
    <message>
        <source>%1, %2 and %3 other bundles</source>
        <translation>%1, %2 y otros %3 paquetes</translation>
    </message>
    <message>
        <source>1 file in %1 could not be read and was skipped</source>
        <translation>1 archivo de %1 no se pudo leer y se omitió</translation>
    </message>
    <message>
        <source>%1 files in %2 could not be read and were skipped</source>
        <translation>%1 archivos de %2 no se pudieron leer y se omitieron</translation>
    </message>
    <message>
        <source>Couldn’t prepare the search: %1</source>
        <translation>No se pudo preparar la búsqueda: %1</translation>
    </message>
    <message>
        <source>Couldn’t import “%1”: %2</source>
        <translation>No se pudo importar “%1”: %2</translation>
    </message>
    <message>
        <source>Import stopped: %1 imported</source>
        <translation>Importación detenida; total importado: %1</translation>
    </message>
    <message>
        <source>Couldn’t read the languages chosen: %1</source>
        <translation>No se pudieron leer los idiomas elegidos: %1</translation>
    </message>
    <message>
        <source>Couldn’t read the languages chosen</source>
        <translation>No se pudieron leer los idiomas elegidos</translation>
    </message>
    <message>
        <source>Stopped: some languages chosen are not read yet</source>
        <translation>Detenido: algunos de los idiomas elegidos aún no se han leído</translation>
    </message>
    <message>
        <source>%1 (%2 of %3)</source>
        <translation>%1 (%2 de %3)</translation>
    </message>
    <message>
        <source>Reading the applications… A search answers from those read so far.</source>
        <translation>Leyendo las aplicaciones… La búsqueda usa las leídas hasta ahora.</translation>
    </message>
    <message>
        <source>No applications imported yet</source>
        <translation>Aún no hay aplicaciones importadas</translation>
    </message>
    <message>
        <source>Drop application bundles or folders of them here, or choose File › Import…, to look up how they word their strings; File › Import This Computer’s Translations adds those of this computer&apos;s own programs.</source>
        <translation>Suelte aquí paquetes de aplicaciones o carpetas que los contengan, o elija Archivo › Importar…, para consultar cómo redactan sus cadenas; Archivo › Importar las traducciones de este equipo añade las de los programas de este equipo.</translation>
    </message>
    <message>
        <source>No applications imported</source>
        <translation>No hay aplicaciones importadas</translation>
    </message>
    <message>
        <source>Type a term to search the strings of %1 in %2.</source>
        <translation>Escriba un término para buscar en las cadenas de %1 (idioma: %2).</translation>
    </message>
    <message>
        <source>No %1 strings contain “%2”</source>
        <translation>Ninguna cadena (%1) contiene “%2”</translation>
    </message>
    <message>
        <source>No %1 strings match “%2”</source>
        <translation>Ninguna cadena (%1) coincide con “%2”</translation>
    </message>
    <message>
        <source>The term starts and ends with a space.</source>
        <translation>El término empieza y termina con un espacio.</translation>
    </message>
    <message>
        <source>The term starts with a space.</source>
        <translation>El término empieza con un espacio.</translation>
    </message>
    <message>
        <source>The term ends with a space.</source>
        <translation>El término termina con un espacio.</translation>
    </message>
    <message>
        <source>%1 in %2</source>
        <translation>%1 en %2</translation>
    </message>
    <message>
        <source>Select a string to see its translations.</source>
        <translation>Seleccione una cadena para ver sus traducciones.</translation>
    </message>
    <message>
        <source>application</source>
        <translation>aplicación</translation>
    </message>
    <message>
        <source>applications</source>
        <translation>aplicaciones</translation>
    </message>
    <message>
        <source>string</source>
        <translation>cadena</translation>
    </message>
    <message>
        <source>strings</source>
        <translation>cadenas</translation>
    </message>
    <message>
        <source>Exported %1 to “%2”</source>
        <translation>Exportación a “%2” terminada: %1</translation>
    </message>
    <message>
        <source>Couldn’t export the results to “%1”: %2</source>
        <translation>No se pudieron exportar los resultados a “%1”: %2</translation>
    </message>
    <message>
        <source>“%1”</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>The application filter hides the %1 found. View › Filter Applications… changes it.</source>
        <translation>El filtro de aplicaciones oculta todo lo encontrado (%1). Ver › Filtrar aplicaciones… permite cambiarlo.</translation>
    </message>
    <message>
        <source>%1 hidden by the filter</source>
        <translation>ocultas por el filtro: %1</translation>
    </message>
    <message>
        <source>No %1 string is 70 % or more like “%2”</source>
        <translation>Ninguna cadena (%1) se parece a “%2” en un 70&#xa0;% o más</translation>
    </message>
    <message>
        <source>TBX glossary (*.tbx)</source>
        <translation>Glosario TBX (*.tbx)</translation>
    </message>
    <message>
        <source>CSV glossary, source and target term (*.csv)</source>
        <translation>Glosario CSV, término de origen y de destino (*.csv)</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::AllLanguagesView</name>
    <message>
        <source>All Languages</source>
        <translation>Todos los idiomas</translation>
    </message>
    <message>
        <source>Translations in every language</source>
        <translation>Traducciones en todos los idiomas</translation>
    </message>
    <message>
        <source>A &amp;row per language</source>
        <translation>Una &amp;fila por idioma</translation>
    </message>
    <message>
        <source>A row per language</source>
        <translation>Una fila por idioma</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copiar</translation>
    </message>
    <message>
        <source>Copy the table</source>
        <translation>Copiar la tabla</translation>
    </message>
    <message>
        <source>&amp;Export as CSV…</source>
        <translation>&amp;Exportar como CSV…</translation>
    </message>
    <message>
        <source>Export the table as CSV</source>
        <translation>Exportar la tabla como CSV</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Export as CSV</source>
        <translation>Exportar como CSV</translation>
    </message>
    <message>
        <source>translations.csv</source>
        <translation>traducciones.csv</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
    <message>
        <source>no translation</source>
        <translation>sin traducción</translation>
    </message>
    <message>
        <source>No translation</source>
        <translation>Sin traducción</translation>
    </message>
    <message>
        <source>Exported to %1</source>
        <translation>Exportado a %1</translation>
    </message>
    <message>
        <source>“%1” could not be written: %2</source>
        <translation>No se pudo escribir “%1”: %2</translation>
    </message>
    <message>
        <source>Export as &amp;TBX…</source>
        <translation>Exportar como &amp;TBX…</translation>
    </message>
    <message>
        <source>Export the wording and its translations as a TBX glossary</source>
        <translation>Exportar la redacción y sus traducciones como glosario TBX</translation>
    </message>
    <message>
        <source>Export as TBX</source>
        <translation>Exportar como TBX</translation>
    </message>
    <message>
        <source>glossary.tbx</source>
        <translation>glosario.tbx</translation>
    </message>
    <message>
        <source>TBX glossary (*.tbx)</source>
        <translation>Glosario TBX (*.tbx)</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::AppFilterDialog</name>
    <message>
        <source>Filter Applications</source>
        <translation>Filtrar aplicaciones</translation>
    </message>
    <message>
        <source>every application</source>
        <translation>todas las aplicaciones</translation>
    </message>
    <message>
        <source>none, or e.g. coreutils, *Tests*</source>
        <translation>ninguna, o p. ej. coreutils, *Tests*</translation>
    </message>
    <message>
        <source>Names as the Application column shows them, separated by commas. * stands for any text and ? for one character; letter case does not count. Hidden applications are left out of the strings found and of the translations.</source>
        <translation>Nombres tal como los muestra la columna “Aplicación”, separados por comas. * representa cualquier texto y ? un solo carácter; no se distingue entre mayúsculas y minúsculas. Las aplicaciones ocultas se excluyen de las cadenas encontradas y de las traducciones.</translation>
    </message>
    <message>
        <source>&amp;Show only:</source>
        <translation>&amp;Mostrar solo:</translation>
    </message>
    <message>
        <source>&amp;Hide:</source>
        <translation>&amp;Ocultar:</translation>
    </message>
    <message>
        <source>Show &amp;All</source>
        <translation>Mostrar &amp;todas</translation>
    </message>
    <message>
        <source>Clear the applications shown</source>
        <translation>Borrar las aplicaciones mostradas</translation>
    </message>
    <message>
        <source>Clear the applications hidden</source>
        <translation>Borrar las aplicaciones ocultas</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::ConsistencyDialog</name>
    <message>
        <source>Consistency</source>
        <translation>Coherencia</translation>
    </message>
    <message>
        <source>Applications</source>
        <translation>Aplicaciones</translation>
    </message>
    <message>
        <source>Least number of applications</source>
        <translation>Número mínimo de aplicaciones</translation>
    </message>
    <message>
        <source>A&amp;t least:</source>
        <translation>Al &amp;menos:</translation>
    </message>
    <message>
        <source> applications</source>
        <translation> aplicaciones</translation>
    </message>
    <message>
        <source>Wording</source>
        <translation>Redacción</translation>
    </message>
    <message>
        <source>Translations</source>
        <translation>Traducciones</translation>
    </message>
    <message>
        <source>Wordings translated in more than one way</source>
        <translation>Redacciones traducidas de más de una forma</translation>
    </message>
    <message>
        <source>Translation</source>
        <translation>Traducción</translation>
    </message>
    <message>
        <source>Used by</source>
        <translation>Usada por</translation>
    </message>
    <message>
        <source>Who says what</source>
        <translation>Qué aplicación traduce cómo</translation>
    </message>
    <message>
        <source>Export &amp;TBX Glossary…</source>
        <translation>Exportar glosario &amp;TBX…</translation>
    </message>
    <message>
        <source>Export the report as a TBX glossary</source>
        <translation>Exportar el informe como glosario TBX</translation>
    </message>
    <message>
        <source>consistency-%1.csv</source>
        <translation>coherencia-%1.csv</translation>
    </message>
    <message>
        <source>Export Glossary</source>
        <translation>Exportar glosario</translation>
    </message>
    <message>
        <source>consistency-%1.tbx</source>
        <translation>coherencia-%1.tbx</translation>
    </message>
    <message>
        <source>TBX glossary (*.tbx)</source>
        <translation>Glosario TBX (*.tbx)</translation>
    </message>
    <message>
        <source>No target language to compare.</source>
        <translation>No hay ningún idioma de destino que comparar.</translation>
    </message>
    <message>
        <source>%1 ×%2</source>
        <translation>%1 ×%2</translation>
    </message>
    <message>
        <source>No wording is translated in more than one way.</source>
        <translation>Ninguna redacción se traduce de más de una forma.</translation>
    </message>
    <message>
        <source>1 wording translated in more than one way</source>
        <translation>1 redacción traducida de más de una forma</translation>
    </message>
    <message>
        <source>%1 wordings translated in more than one way</source>
        <translation>%1 redacciones traducidas de más de una forma</translation>
    </message>
    <message>
        <source>The glossary could not be written to “%1”: %2</source>
        <translation>No se pudo escribir el glosario en “%1”: %2</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::LangWin</name>
    <message>
        <source>Languages</source>
        <translation>Idiomas</translation>
    </message>
    <message>
        <source>Languages of the imported applications:</source>
        <translation>Idiomas de las aplicaciones importadas:</translation>
    </message>
    <message>
        <source>Languages of the imported applications</source>
        <translation>Idiomas de las aplicaciones importadas</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Strings</source>
        <translation>Cadenas</translation>
    </message>
    <message>
        <source>Target language codes (&quot;en&quot; or &quot;es_419&quot;), separated by comma or space:</source>
        <translation>Códigos de los idiomas de destino (&quot;en&quot; o &quot;es_419&quot;), separados por comas o espacios:</translation>
    </message>
    <message>
        <source>Target language codes</source>
        <translation>Códigos de los idiomas de destino</translation>
    </message>
    <message>
        <source>Search language code:</source>
        <translation>Código del idioma de búsqueda:</translation>
    </message>
    <message>
        <source>Search language</source>
        <translation>Idioma de búsqueda</translation>
    </message>
    <message>
        <source>Search language code</source>
        <translation>Código del idioma de búsqueda</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>%1 + not read yet</source>
        <translation>%1 + aún sin leer</translation>
    </message>
    <message>
        <source>not read yet</source>
        <translation>aún sin leer</translation>
    </message>
    <message>
        <source>No imported application holds: %1</source>
        <translation>Ninguna aplicación importada contiene: %1</translation>
    </message>
    <message>
        <source>1 file of this language is not read yet; it is read when the language is a target or the search language.</source>
        <translation>1 archivo de este idioma aún no se ha leído; se leerá cuando el idioma sea de destino o el idioma de búsqueda.</translation>
    </message>
    <message>
        <source>%1 files of this language are not read yet; they are read when the language is a target or the search language.</source>
        <translation>%1 archivos de este idioma aún no se han leído; se leerán cuando el idioma sea de destino o el idioma de búsqueda.</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::MenuBar1</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Archivo</translation>
    </message>
    <message>
        <source>&amp;Import…</source>
        <translation>&amp;Importar…</translation>
    </message>
    <message>
        <source>Import This &amp;Computer’s Translations</source>
        <translation>Importar las traducciones de este &amp;equipo</translation>
    </message>
    <message>
        <source>Import the translations this computer keeps for its own programs (gettext, Qt and desktop entries).</source>
        <translation>Importa las traducciones que este equipo guarda para sus propios programas (gettext, Qt y entradas de escritorio).</translation>
    </message>
    <message>
        <source>&amp;Sources…</source>
        <translation>&amp;Orígenes…</translation>
    </message>
    <message>
        <source>List, remove or turn off the sources imported at launch.</source>
        <translation>Listar, quitar o desactivar los orígenes que se importan al iniciar.</translation>
    </message>
    <message>
        <source>&amp;Export Results…</source>
        <translation>E&amp;xportar resultados…</translation>
    </message>
    <message>
        <source>Skip &amp;Unreadable Files</source>
        <translation>Omitir archivos i&amp;legibles</translation>
    </message>
    <message>
        <source>Import what can be read and list the files that cannot, instead of stopping at the first one. Applies from the next import on.</source>
        <translation>Importa lo que se puede leer y enumera los archivos que no, en lugar de detenerse en el primero. Se aplica a partir de la próxima importación.</translation>
    </message>
    <message>
        <source>&amp;Forget Cached Catalogues</source>
        <translation>Olvidar los catálogos en &amp;caché</translation>
    </message>
    <message>
        <source>Remove the catalogues kept from earlier imports, so that the next launch reads every file again.</source>
        <translation>Elimina los catálogos guardados de importaciones anteriores, para que el próximo inicio vuelva a leer cada archivo.</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Editar</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Deshacer</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Cor&amp;tar</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copiar</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Pegar</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Eliminar</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>Seleccion&amp;ar todo</translation>
    </message>
    <message>
        <source>Copy A&amp;ll</source>
        <translation>Copiar t&amp;odo</translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ver</translation>
    </message>
    <message>
        <source>&amp;Group Identical Translations</source>
        <translation>&amp;Agrupar traducciones idénticas</translation>
    </message>
    <message>
        <source>Include &amp;Similar Keys</source>
        <translation>Incluir claves &amp;similares</translation>
    </message>
    <message>
        <source>Show &amp;Notes</source>
        <translation>Mostrar &amp;notas</translation>
    </message>
    <message>
        <source>Removed 1 cached catalogue file.</source>
        <translation>Se eliminó 1 archivo de catálogo en caché.</translation>
    </message>
    <message>
        <source>Removed %1 cached catalogue files.</source>
        <translation>Se eliminaron %1 archivos de catálogo en caché.</translation>
    </message>
    <message>
        <source>The cached catalogues could not all be removed: %1</source>
        <translation>No se pudieron eliminar todos los catálogos en caché: %1</translation>
    </message>
    <message>
        <source>Same &amp;Key Only</source>
        <translation>Solo la misma &amp;clave</translation>
    </message>
    <message>
        <source>Show the translations of the selected string&apos;s key only, instead of those of every string with the same wording in any application.</source>
        <translation>Muestra solo las traducciones de la clave de la cadena seleccionada, en lugar de las de todas las cadenas con la misma redacción en cualquier aplicación.</translation>
    </message>
    <message>
        <source>&amp;Order Found</source>
        <translation>En el &amp;orden encontrado</translation>
    </message>
    <message>
        <source>List the strings found application by application, as their files list them, instead of the closest matches first.</source>
        <translation>Enumera las cadenas encontradas aplicación por aplicación, en el orden de sus archivos, en lugar de las coincidencias más cercanas primero.</translation>
    </message>
    <message>
        <source>&amp;Filter Applications…</source>
        <translation>&amp;Filtrar aplicaciones…</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Herramientas</translation>
    </message>
    <message>
        <source>&amp;Consistency…</source>
        <translation>&amp;Coherencia…</translation>
    </message>
    <message>
        <source>The wordings the applications translate in more than one way</source>
        <translation>Las redacciones que las aplicaciones traducen de más de una forma</translation>
    </message>
    <message>
        <source>&amp;Untranslated…</source>
        <translation>&amp;Sin traducir…</translation>
    </message>
    <message>
        <source>The strings each application leaves in the search language</source>
        <translation>Las cadenas que cada aplicación deja en el idioma de búsqueda</translation>
    </message>
    <message>
        <source>&amp;Back to Earlier Search</source>
        <translation>&amp;Volver a la búsqueda anterior</translation>
    </message>
    <message>
        <source>F&amp;orward to Later Search</source>
        <translation>Avanzar a la búsqueda &amp;siguiente</translation>
    </message>
    <message>
        <source>Clear Search &amp;History</source>
        <translation>Borrar el &amp;historial de búsqueda</translation>
    </message>
    <message>
        <source>Forget the searches run so far: going back, and the search field&apos;s suggestions.</source>
        <translation>Olvida las búsquedas hechas hasta ahora: el historial para volver atrás y las sugerencias del campo de búsqueda.</translation>
    </message>
    <message>
        <source>Show &amp;Translations in Results</source>
        <translation>Mostrar &amp;traducciones en los resultados</translation>
    </message>
    <message>
        <source>Show each string&apos;s translations in up to three target languages beside its value.</source>
        <translation>Muestra junto al valor de cada cadena sus traducciones en hasta tres idiomas de destino.</translation>
    </message>
    <message>
        <source>&amp;Languages in Results</source>
        <translation>&amp;Idiomas en los resultados</translation>
    </message>
    <message>
        <source>&amp;All Languages…</source>
        <translation>To&amp;dos los idiomas…</translation>
    </message>
    <message>
        <source>Show the selected string in every target language, application by application.</source>
        <translation>Muestra la cadena seleccionada en todos los idiomas de destino, aplicación por aplicación.</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::NoticeBar</name>
    <message>
        <source>Show List…</source>
        <translation>Mostrar la lista…</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Descartar</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::PreferencesSaver</name>
    <message>
        <source>Your settings could not be saved: %1</source>
        <translation>No se pudo guardar su configuración: %1</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::ProgressStatus</name>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Stop after the bundle being read; what was imported stays (Esc)</source>
        <translation>Detenerse tras el paquete que se está leyendo; lo importado se conserva (Esc)</translation>
    </message>
    <message>
        <source>Waiting…</source>
        <translation>Esperando…</translation>
    </message>
    <message>
        <source>Stopping…</source>
        <translation>Deteniendo…</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::ReportDialog</name>
    <message>
        <source>Target language</source>
        <translation>Idioma de destino</translation>
    </message>
    <message>
        <source>Applications</source>
        <translation>Aplicaciones</translation>
    </message>
    <message>
        <source>every application, or e.g. gimp*, gtk*</source>
        <translation>todas las aplicaciones, o p. ej. gimp*, gtk*</translation>
    </message>
    <message>
        <source>Clear the applications</source>
        <translation>Borrar las aplicaciones</translation>
    </message>
    <message>
        <source>&amp;Language:</source>
        <translation>&amp;Idioma:</translation>
    </message>
    <message>
        <source>&amp;Applications:</source>
        <translation>&amp;Aplicaciones:</translation>
    </message>
    <message>
        <source>Export Report</source>
        <translation>Exportar informe</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
    <message>
        <source>Export &amp;CSV…</source>
        <translation>Exportar &amp;CSV…</translation>
    </message>
    <message>
        <source>Export the report as CSV</source>
        <translation>Exportar el informe como CSV</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Working…</source>
        <translation>Procesando…</translation>
    </message>
    <message>
        <source>The report could not be written to “%1”: %2</source>
        <translation>No se pudo escribir el informe en “%1”: %2</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::ResultLists</name>
    <message>
        <source>Lang</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>Aplicación</translation>
    </message>
    <message>
        <source>Context</source>
        <translation>Contexto</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Clave</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valor</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Nota</translation>
    </message>
    <message>
        <source>Strings found</source>
        <translation>Cadenas encontradas</translation>
    </message>
    <message>
        <source>Translations of the selected string</source>
        <translation>Traducciones de la cadena seleccionada</translation>
    </message>
    <message>
        <source>Hint: You may also drag more apps or bundles into this window to include their translations.</source>
        <translation>Consejo: también puede arrastrar más aplicaciones o paquetes a esta ventana para incluir sus traducciones.</translation>
    </message>
    <message>
        <source>Score</source>
        <translation>Similitud</translation>
    </message>
    <message>
        <source>Similar Wording</source>
        <translation>Redacción similar</translation>
    </message>
    <message>
        <source>Apps</source>
        <translation>Apps</translation>
    </message>
    <message>
        <source>Applications</source>
        <translation>Aplicaciones</translation>
    </message>
    <message>
        <source>Similar wordings and their translations</source>
        <translation>Redacciones similares y sus traducciones</translation>
    </message>
    <message>
        <source>Similar wordings</source>
        <translation>Redacciones similares</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::ResultsExporter</name>
    <message>
        <source>Export Results</source>
        <translation>Exportar resultados</translation>
    </message>
    <message>
        <source>Verbarium results</source>
        <translation>Resultados de Verbarium</translation>
    </message>
    <message>
        <source>Exporting “%1”…</source>
        <translation>Exportando “%1”…</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::ResultsModel</name>
    <message>
        <source>Note: %1</source>
        <translation>Nota: %1</translation>
    </message>
    <message>
        <source>not looked up yet</source>
        <translation>aún no buscada</translation>
    </message>
    <message>
        <source>no translation</source>
        <translation>sin traducción</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::SearchModeButtons</name>
    <message>
        <source>Match &amp;Case</source>
        <translation>Coincidir &amp;mayúsculas y minúsculas</translation>
    </message>
    <message>
        <source>Match case (Alt+C): “Open” does not find “open”</source>
        <translation>Coincidir mayúsculas y minúsculas (Alt+C): “Open” no encuentra “open”</translation>
    </message>
    <message>
        <source>Whole &amp;Word</source>
        <translation>Palabras &amp;completas</translation>
    </message>
    <message>
        <source>&amp;Regular Expression</source>
        <translation>Expresión &amp;regular</translation>
    </message>
    <message>
        <source>Use a regular expression (Alt+R), in PCRE syntax</source>
        <translation>Usar una expresión regular (Alt+R), con sintaxis PCRE</translation>
    </message>
    <message>
        <source>&amp;Starts With</source>
        <translation>&amp;Empieza por</translation>
    </message>
    <message>
        <source>Find strings that start with the term</source>
        <translation>Buscar cadenas que empiezan por el término</translation>
    </message>
    <message>
        <source>&amp;Exact String</source>
        <translation>Cadena e&amp;xacta</translation>
    </message>
    <message>
        <source>Find strings that are the term and nothing more</source>
        <translation>Buscar cadenas que son exactamente el término</translation>
    </message>
    <message>
        <source>In &amp;Keys and Values</source>
        <translation>En &amp;claves y valores</translation>
    </message>
    <message>
        <source>Search keys and values</source>
        <translation>Buscar en claves y valores</translation>
    </message>
    <message>
        <source>In Keys &amp;Only</source>
        <translation>Solo en c&amp;laves</translation>
    </message>
    <message>
        <source>Search keys only</source>
        <translation>Buscar solo en las claves</translation>
    </message>
    <message>
        <source>In &amp;Values Only</source>
        <translation>Solo en &amp;valores</translation>
    </message>
    <message>
        <source>Search values only</source>
        <translation>Buscar solo en los valores</translation>
    </message>
    <message>
        <source>In &amp;Notes Only</source>
        <translation>Solo en &amp;notas</translation>
    </message>
    <message>
        <source>Search the developers&apos; notes on the strings only</source>
        <translation>Buscar solo en las notas de los desarrolladores sobre las cadenas</translation>
    </message>
    <message>
        <source>In Keys, Values &amp;and Notes</source>
        <translation>En claves, valores &amp;y notas</translation>
    </message>
    <message>
        <source>Search keys, values and the developers&apos; notes</source>
        <translation>Buscar en claves, valores y notas de los desarrolladores</translation>
    </message>
    <message>
        <source>&amp;Overlook Mnemonics, Quotes and Spaces</source>
        <translation>&amp;Ignorar teclas de acceso, comillas y espacios</translation>
    </message>
    <message>
        <source>“Save As…” is found by “save as...”: mnemonic markers, ellipses, typographic quotes and runs of spaces are compared as their plain forms</source>
        <translation>“Save As…” se encuentra con “save as...”: las marcas de teclas de acceso, los puntos suspensivos, las comillas tipográficas y los espacios repetidos se comparan en su forma simple</translation>
    </message>
    <message>
        <source>Search options</source>
        <translation>Opciones de búsqueda</translation>
    </message>
    <message>
        <source>Match whole words (Alt+W): “file” does not find “profile”</source>
        <translation>Palabras completas (Alt+W): “file” no encuentra “profile”</translation>
    </message>
    <message>
        <source>Si&amp;milar Wordings</source>
        <translation>Redacciones si&amp;milares</translation>
    </message>
    <message>
        <source>Type a whole sentence: the strings most like it, listed by their similarity score (70 % or more, at most 20 wordings)</source>
        <translation>Escriba una oración completa: las cadenas más parecidas, ordenadas por su similitud (70&#xa0;% o más, como máximo 20 redacciones)</translation>
    </message>
    <message>
        <source>More ways to match: starts with, exact, similar wordings, keys, values or notes only, normalised matching</source>
        <translation>Más formas de buscar: empieza por, exacta, redacciones similares, solo claves, valores o notas, comparación normalizada</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::SearchRow</name>
    <message>
        <source>Search strings</source>
        <translation>Buscar cadenas</translation>
    </message>
    <message>
        <source>Search term</source>
        <translation>Término de búsqueda</translation>
    </message>
    <message>
        <source>Clear the search term</source>
        <translation>Borrar el término de búsqueda</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Idiomas</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::SourcesWindow</name>
    <message>
        <source>Sources</source>
        <translation>Orígenes</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Origen</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Applications</source>
        <translation>Aplicaciones</translation>
    </message>
    <message>
        <source>Strings</source>
        <translation>Cadenas</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>&amp;Add…</source>
        <translation>&amp;Añadir…</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Quitar</translation>
    </message>
    <message>
        <source>Turn &amp;Off</source>
        <translation>&amp;Desactivar</translation>
    </message>
    <message>
        <source>Show in File &amp;Manager</source>
        <translation>Mostrar en el &amp;gestor de archivos</translation>
    </message>
    <message>
        <source>reading…</source>
        <translation>leyendo…</translation>
    </message>
    <message>
        <source>off</source>
        <translation>desactivado</translation>
    </message>
    <message>
        <source>missing on disk</source>
        <translation>no está en el disco</translation>
    </message>
    <message>
        <source>not read yet</source>
        <translation>aún sin leer</translation>
    </message>
    <message>
        <source>Turn &amp;On</source>
        <translation>Ac&amp;tivar</translation>
    </message>
    <message>
        <source>Read A&amp;gain</source>
        <translation>&amp;Volver a leer</translation>
    </message>
    <message>
        <source>Read the source&apos;s files again, for what changed on disk.</source>
        <translation>Vuelve a leer los archivos del origen para recoger los cambios en el disco.</translation>
    </message>
    <message>
        <source>Show S&amp;kipped</source>
        <translation>Mostrar &amp;omitidos</translation>
    </message>
    <message>
        <source>List the files the source&apos;s reading skipped, and why.</source>
        <translation>Enumera los archivos que se omitieron al leer el origen y el motivo.</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::UntranslatedDialog</name>
    <message>
        <source>Untranslated</source>
        <translation>Sin traducir</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>Aplicación</translation>
    </message>
    <message>
        <source>Strings</source>
        <translation>Cadenas</translation>
    </message>
    <message>
        <source>Unchanged</source>
        <translation>Sin cambios</translation>
    </message>
    <message>
        <source>Missing</source>
        <translation>Ausentes</translation>
    </message>
    <message>
        <source>Applications leaving strings untranslated</source>
        <translation>Aplicaciones que dejan cadenas sin traducir</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Clave</translation>
    </message>
    <message>
        <source>Source Text</source>
        <translation>Texto de origen</translation>
    </message>
    <message>
        <source>Translation</source>
        <translation>Traducción</translation>
    </message>
    <message>
        <source>Untranslated strings</source>
        <translation>Cadenas sin traducir</translation>
    </message>
    <message>
        <source>untranslated-%1.csv</source>
        <translation>sin-traducir-%1.csv</translation>
    </message>
    <message>
        <source>No target language to look into.</source>
        <translation>No hay ningún idioma de destino que revisar.</translation>
    </message>
    <message>
        <source>No application leaves a string untranslated.</source>
        <translation>Ninguna aplicación deja cadenas sin traducir.</translation>
    </message>
    <message>
        <source>1 string left untranslated in 1 application.</source>
        <translation>1 cadena sin traducir en 1 aplicación.</translation>
    </message>
    <message>
        <source>%1 strings left untranslated in 1 application.</source>
        <translation>%1 cadenas sin traducir en 1 aplicación.</translation>
    </message>
    <message>
        <source>%1 strings left untranslated in %2 applications.</source>
        <translation>%1 cadenas sin traducir en %2 aplicaciones.</translation>
    </message>
    <message>
        <source>Not translated into this language at all: %1.</source>
        <translation>Sin ninguna traducción a este idioma: %1.</translation>
    </message>
    <message>
        <source>unchanged</source>
        <translation>sin cambios</translation>
    </message>
    <message>
        <source>missing</source>
        <translation>ausente</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::Window1</name>
    <message>
        <source>Your settings could not be saved: %1</source>
        <translation>No se pudo guardar su configuración: %1</translation>
    </message>
    <message>
        <source>Importing “%1”…</source>
        <translation>Importando “%1”…</translation>
    </message>
    <message>
        <source>Preparing the search…</source>
        <translation>Preparando la búsqueda…</translation>
    </message>
    <message>
        <source>read</source>
        <translation>leído</translation>
    </message>
    <message>
        <source>failed — %1</source>
        <translation>error — %1</translation>
    </message>
    <message>
        <source>stopped while reading</source>
        <translation>detenido durante la lectura</translation>
    </message>
    <message>
        <source>Reading the languages chosen…</source>
        <translation>Leyendo los idiomas elegidos…</translation>
    </message>
    <message>
        <source>read, 1 file skipped</source>
        <translation>leído, 1 archivo omitido</translation>
    </message>
    <message>
        <source>read, %1 files skipped</source>
        <translation>leído, %1 archivos omitidos</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1&#xa0;%</translation>
    </message>
    <message>
        <source>No other wording is 70 % alike or more.</source>
        <translation>Ninguna otra redacción tiene una similitud del 70&#xa0;% o más.</translation>
    </message>
    <message>
        <source>Hide “%1”</source>
        <translation>Ocultar “%1”</translation>
    </message>
    <message>
        <source>Show Only “%1”</source>
        <translation>Mostrar solo “%1”</translation>
    </message>
    <message>
        <source>Show All Applications</source>
        <translation>Mostrar todas las aplicaciones</translation>
    </message>
    <message>
        <source>Earlier searches</source>
        <translation>Búsquedas anteriores</translation>
    </message>
    <message>
        <source>No target languages</source>
        <translation>Sin idiomas de destino</translation>
    </message>
    <message>
        <source>Select a string to see it in every language.</source>
        <translation>Seleccione una cadena para verla en todos los idiomas.</translation>
    </message>
    <message>
        <source>“%1” in every language</source>
        <translation>“%1” en todos los idiomas</translation>
    </message>
    <message>
        <source>“%1” in every language, this key only</source>
        <translation>“%1” en todos los idiomas, solo esta clave</translation>
    </message>
</context>
</TS>
