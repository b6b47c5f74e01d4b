<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>QObject</name>
    <message>
        <source>“%1” is a language name, not a code: type “%2”.</source>
        <translation>“%1” é um nome de idioma, não um código: digite “%2”.</translation>
    </message>
    <message>
        <source>Import Details</source>
        <translation>Detalhes da importação</translation>
    </message>
    <message>
        <source>Bundle</source>
        <translation>Pacote</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Arquivo</translation>
    </message>
    <message>
        <source>Line:Column</source>
        <translation>Linha:Coluna</translation>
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
        <translation>Aplicativos</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>Aplicativo</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Chave</translation>
    </message>
    <message>
        <source>Import Applications, Folders or Files</source>
        <translation>Importar aplicativos, pastas ou arquivos</translation>
    </message>
    <message>
        <source>“%1” is not a language code (codes look like “de” or “es_419”).</source>
        <translation>“%1” não é um código de idioma (os códigos têm a forma “de” ou “es_419”).</translation>
    </message>
    <message>
        <source>&amp;Import</source>
        <translation>&amp;Importar</translation>
    </message>
    <message>
        <source>application bundle</source>
        <translation>pacote de aplicativo</translation>
    </message>
    <message>
        <source>inside a bundle</source>
        <translation>dentro de um pacote</translation>
    </message>
    <message>
        <source>folder of bundles</source>
        <translation>pasta de pacotes</translation>
    </message>
    <message>
        <source>source tree</source>
        <translation>árvore de código-fonte</translation>
    </message>
    <message>
        <source>locale tree</source>
        <translation>árvore de localidades</translation>
    </message>
    <message>
        <source>Qt translations</source>
        <translation>traduções do Qt</translation>
    </message>
    <message>
        <source>desktop entries</source>
        <translation>entradas de área de trabalho</translation>
    </message>
    <message>
        <source>single file</source>
        <translation>arquivo individual</translation>
    </message>
    <message>
        <source>missing on disk</source>
        <translation>ausente no disco</translation>
    </message>
    <message>
        <source>unreadable</source>
        <translation>ilegível</translation>
    </message>
    <message>
        <source>nothing to import</source>
        <translation>nada a importar</translation>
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
        <translation>CSV para planilhas, UTF-8 com marca de ordem de bytes (*.csv)</translation>
    </message>
    <message>
        <source>JSON (*.json)</source>
        <translation>JSON (*.json)</translation>
    </message>
    <message>
        <source>TMX translation memory (*.tmx)</source>
        <translation>Memória de tradução TMX (*.tmx)</translation>
    </message>
    <message>
        <source>Couldn’t import “%1”</source>
        <translation>Não foi possível importar “%1”</translation>
    </message>
    <message>
        <source> (line %1, column %2)</source>
        <translation> (linha %1, coluna %2)</translation>
    </message>
    <message>
        <source>Skip Unreadable Files</source>
        <translation>Ignorar arquivos ilegíveis</translation>
    </message>
    <message>
        <source>%1 bundles could not be imported</source>
        <translation>Não foi possível importar %1 pacotes</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 e %2</translation>
    </message>
    <message>
        <source>%1, %2 and %3 other bundles</source>
        <translation>%1, %2 e outros %3 pacotes</translation>
    </message>
    <message>
        <source>1 file in %1 could not be read and was skipped</source>
        <translation>1 arquivo em %1 não pôde ser lido e foi ignorado</translation>
    </message>
    <message>
        <source>%1 files in %2 could not be read and were skipped</source>
        <translation>%1 arquivos em %2 não puderam ser lidos e foram ignorados</translation>
    </message>
    <message>
        <source>Couldn’t prepare the search: %1</source>
        <translation>Não foi possível preparar a pesquisa: %1</translation>
    </message>
    <message>
        <source>Couldn’t import “%1”: %2</source>
        <translation>Não foi possível importar “%1”: %2</translation>
    </message>
    <message>
        <source>Import stopped: %1 imported</source>
        <translation>Importação interrompida; total importado: %1</translation>
    </message>
    <message>
        <source>Couldn’t read the languages chosen: %1</source>
        <translation>Não foi possível ler os idiomas escolhidos: %1</translation>
    </message>
    <message>
        <source>Couldn’t read the languages chosen</source>
        <translation>Não foi possível ler os idiomas escolhidos</translation>
    </message>
    <message>
        <source>Stopped: some languages chosen are not read yet</source>
        <translation>Interrompido: alguns dos idiomas escolhidos ainda não foram lidos</translation>
    </message>
    <message>
        <source>%1 (%2 of %3)</source>
        <translation>%1 (%2 de %3)</translation>
    </message>
    <message>
        <source>Reading the applications… A search answers from those read so far.</source>
        <translation>Lendo os aplicativos… A pesquisa usa os já lidos.</translation>
    </message>
    <message>
        <source>No applications imported yet</source>
        <translation>Nenhum aplicativo importado ainda</translation>
    </message>
    <message>
        <source>Drop application bundles or folders of them here, or choose File › Import…, to look up how they word their strings; File › Import This Computer’s Translations adds those of this computer&apos;s own programs.</source>
        <translation>Solte aqui pacotes de aplicativos ou pastas que os contenham, ou escolha Arquivo › Importar…, para consultar como eles redigem suas strings; Arquivo › Importar as traduções deste computador adiciona as dos programas deste computador.</translation>
    </message>
    <message>
        <source>No applications imported</source>
        <translation>Nenhum aplicativo importado</translation>
    </message>
    <message>
        <source>Type a term to search the strings of %1 in %2.</source>
        <translation>Digite um termo para pesquisar as strings de %1 (idioma: %2).</translation>
    </message>
    <message>
        <source>No %1 strings contain “%2”</source>
        <translation>Nenhuma string (%1) contém “%2”</translation>
    </message>
    <message>
        <source>No %1 strings match “%2”</source>
        <translation>Nenhuma string (%1) corresponde a “%2”</translation>
    </message>
    <message>
        <source>The term starts and ends with a space.</source>
        <translation>O termo começa e termina com um espaço.</translation>
    </message>
    <message>
        <source>The term starts with a space.</source>
        <translation>O termo começa com um espaço.</translation>
    </message>
    <message>
        <source>The term ends with a space.</source>
        <translation>O termo termina com um espaço.</translation>
    </message>
    <message>
        <source>%1 in %2</source>
        <translation>%1 em %2</translation>
    </message>
    <message>
        <source>Select a string to see its translations.</source>
        <translation>Selecione uma string para ver suas traduções.</translation>
    </message>
    <message>
        <source>application</source>
        <translation>aplicativo</translation>
    </message>
    <message>
        <source>applications</source>
        <translation>aplicativos</translation>
    </message>
    <message>
        <source>string</source>
        <translation>string</translation>
    </message>
    <message>
        <source>strings</source>
        <translation>strings</translation>
    </message>
    <message>
        <source>Exported %1 to “%2”</source>
        <translation>Exportação para “%2” concluída: %1</translation>
    </message>
    <message>
        <source>Couldn’t export the results to “%1”: %2</source>
        <translation>Não foi possível exportar os resultados para “%1”: %2</translation>
    </message>
    <message>
        <source>“%1”</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>The application filter hides the %1 found. View › Filter Applications… changes it.</source>
        <translation>O filtro de aplicativos oculta tudo o que foi encontrado (%1). Exibir › Filtrar aplicativos… permite alterá-lo.</translation>
    </message>
    <message>
        <source>%1 hidden by the filter</source>
        <translation>ocultas pelo filtro: %1</translation>
    </message>
    <message>
        <source>No %1 string is 70 % or more like “%2”</source>
        <translation>Nenhuma string (%1) é 70 % ou mais parecida com “%2”</translation>
    </message>
    <message>
        <source>TBX glossary (*.tbx)</source>
        <translation>Glossário TBX (*.tbx)</translation>
    </message>
    <message>
        <source>CSV glossary, source and target term (*.csv)</source>
        <translation>Glossário CSV, termo de origem e de destino (*.csv)</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::AllLanguagesView</name>
    <message>
        <source>All Languages</source>
        <translation>Todos os idiomas</translation>
    </message>
    <message>
        <source>Translations in every language</source>
        <translation>Traduções em todos os idiomas</translation>
    </message>
    <message>
        <source>A &amp;row per language</source>
        <translation>Uma &amp;linha por idioma</translation>
    </message>
    <message>
        <source>A row per language</source>
        <translation>Uma linha por idioma</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copiar</translation>
    </message>
    <message>
        <source>Copy the table</source>
        <translation>Copiar a tabela</translation>
    </message>
    <message>
        <source>&amp;Export as CSV…</source>
        <translation>&amp;Exportar como CSV…</translation>
    </message>
    <message>
        <source>Export the table as CSV</source>
        <translation>Exportar a tabela como CSV</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Export as CSV</source>
        <translation>Exportar como CSV</translation>
    </message>
    <message>
        <source>translations.csv</source>
        <translation>traducoes.csv</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
    <message>
        <source>no translation</source>
        <translation>sem tradução</translation>
    </message>
    <message>
        <source>No translation</source>
        <translation>Sem tradução</translation>
    </message>
    <message>
        <source>Exported to %1</source>
        <translation>Exportado para %1</translation>
    </message>
    <message>
        <source>“%1” could not be written: %2</source>
        <translation>Não foi possível gravar “%1”: %2</translation>
    </message>
    <message>
        <source>Export as &amp;TBX…</source>
        <translation>Exportar como &amp;TBX…</translation>
    </message>
    <message>
        <source>Export the wording and its translations as a TBX glossary</source>
        <translation>Exportar a redação e suas traduções como glossário TBX</translation>
    </message>
    <message>
        <source>Export as TBX</source>
        <translation>Exportar como TBX</translation>
    </message>
    <message>
        <source>glossary.tbx</source>
        <translation>glossario.tbx</translation>
    </message>
    <message>
        <source>TBX glossary (*.tbx)</source>
        <translation>Glossário TBX (*.tbx)</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::AppFilterDialog</name>
    <message>
        <source>Filter Applications</source>
        <translation>Filtrar aplicativos</translation>
    </message>
    <message>
        <source>every application</source>
        <translation>todos os aplicativos</translation>
    </message>
    <message>
        <source>none, or e.g. coreutils, *Tests*</source>
        <translation>nenhum, ou p. ex. coreutils, *Tests*</translation>
    </message>
    <message>
        <source>Names as the Application column shows them, separated by commas. * stands for any text and ? for one character; letter case does not count. Hidden applications are left out of the strings found and of the translations.</source>
        <translation>Nomes como a coluna “Aplicativo” os mostra, separados por vírgulas. * representa qualquer texto e ? um único caractere; maiúsculas e minúsculas não são diferenciadas. Os aplicativos ocultos ficam de fora das strings encontradas e das traduções.</translation>
    </message>
    <message>
        <source>&amp;Show only:</source>
        <translation>&amp;Mostrar somente:</translation>
    </message>
    <message>
        <source>&amp;Hide:</source>
        <translation>&amp;Ocultar:</translation>
    </message>
    <message>
        <source>Show &amp;All</source>
        <translation>Mostrar &amp;todos</translation>
    </message>
    <message>
        <source>Clear the applications shown</source>
        <translation>Limpar os aplicativos exibidos</translation>
    </message>
    <message>
        <source>Clear the applications hidden</source>
        <translation>Limpar os aplicativos ocultos</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::ConsistencyDialog</name>
    <message>
        <source>Consistency</source>
        <translation>Consistência</translation>
    </message>
    <message>
        <source>Applications</source>
        <translation>Aplicativos</translation>
    </message>
    <message>
        <source>Least number of applications</source>
        <translation>Número mínimo de aplicativos</translation>
    </message>
    <message>
        <source>A&amp;t least:</source>
        <translation>Pelo &amp;menos:</translation>
    </message>
    <message>
        <source> applications</source>
        <translation> aplicativos</translation>
    </message>
    <message>
        <source>Wording</source>
        <translation>Redação</translation>
    </message>
    <message>
        <source>Translations</source>
        <translation>Traduções</translation>
    </message>
    <message>
        <source>Wordings translated in more than one way</source>
        <translation>Redações traduzidas de mais de uma forma</translation>
    </message>
    <message>
        <source>Translation</source>
        <translation>Tradução</translation>
    </message>
    <message>
        <source>Used by</source>
        <translation>Usada por</translation>
    </message>
    <message>
        <source>Who says what</source>
        <translation>Qual aplicativo traduz como</translation>
    </message>
    <message>
        <source>Export &amp;TBX Glossary…</source>
        <translation>Exportar glossário &amp;TBX…</translation>
    </message>
    <message>
        <source>Export the report as a TBX glossary</source>
        <translation>Exportar o relatório como glossário TBX</translation>
    </message>
    <message>
        <source>consistency-%1.csv</source>
        <translation>consistencia-%1.csv</translation>
    </message>
    <message>
        <source>Export Glossary</source>
        <translation>Exportar glossário</translation>
    </message>
    <message>
        <source>consistency-%1.tbx</source>
        <translation>consistencia-%1.tbx</translation>
    </message>
    <message>
        <source>TBX glossary (*.tbx)</source>
        <translation>Glossário TBX (*.tbx)</translation>
    </message>
    <message>
        <source>No target language to compare.</source>
        <translation>Nenhum idioma de destino para comparar.</translation>
    </message>
    <message>
        <source>%1 ×%2</source>
        <translation>%1 ×%2</translation>
    </message>
    <message>
        <source>No wording is translated in more than one way.</source>
        <translation>Nenhuma redação é traduzida de mais de uma forma.</translation>
    </message>
    <message>
        <source>1 wording translated in more than one way</source>
        <translation>1 redação traduzida de mais de uma forma</translation>
    </message>
    <message>
        <source>%1 wordings translated in more than one way</source>
        <translation>%1 redações traduzidas de mais de uma forma</translation>
    </message>
    <message>
        <source>The glossary could not be written to “%1”: %2</source>
        <translation>Não foi possível gravar o glossário em “%1”: %2</translation>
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
        <translation>Idiomas dos aplicativos importados:</translation>
    </message>
    <message>
        <source>Languages of the imported applications</source>
        <translation>Idiomas dos aplicativos importados</translation>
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
        <translation>Strings</translation>
    </message>
    <message>
        <source>Target language codes (&quot;en&quot; or &quot;es_419&quot;), separated by comma or space:</source>
        <translation>Códigos dos idiomas de destino (&quot;en&quot; ou &quot;es_419&quot;), separados por vírgula ou espaço:</translation>
    </message>
    <message>
        <source>Target language codes</source>
        <translation>Códigos dos idiomas de destino</translation>
    </message>
    <message>
        <source>Search language code:</source>
        <translation>Código do idioma de pesquisa:</translation>
    </message>
    <message>
        <source>Search language</source>
        <translation>Idioma de pesquisa</translation>
    </message>
    <message>
        <source>Search language code</source>
        <translation>Código do idioma de pesquisa</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>%1 + not read yet</source>
        <translation>%1 + ainda não lidas</translation>
    </message>
    <message>
        <source>not read yet</source>
        <translation>ainda não lido</translation>
    </message>
    <message>
        <source>No imported application holds: %1</source>
        <translation>Nenhum aplicativo importado contém: %1</translation>
    </message>
    <message>
        <source>1 file of this language is not read yet; it is read when the language is a target or the search language.</source>
        <translation>1 arquivo deste idioma ainda não foi lido; ele será lido quando o idioma for um idioma de destino ou o idioma de pesquisa.</translation>
    </message>
    <message>
        <source>%1 files of this language are not read yet; they are read when the language is a target or the search language.</source>
        <translation>%1 arquivos deste idioma ainda não foram lidos; eles serão lidos quando o idioma for um idioma de destino ou o idioma de pesquisa.</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::MenuBar1</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Arquivo</translation>
    </message>
    <message>
        <source>&amp;Import…</source>
        <translation>&amp;Importar…</translation>
    </message>
    <message>
        <source>Import This &amp;Computer’s Translations</source>
        <translation>Importar as traduções deste c&amp;omputador</translation>
    </message>
    <message>
        <source>Import the translations this computer keeps for its own programs (gettext, Qt and desktop entries).</source>
        <translation>Importa as traduções que este computador mantém para seus próprios programas (gettext, Qt e entradas de área de trabalho).</translation>
    </message>
    <message>
        <source>&amp;Sources…</source>
        <translation>&amp;Fontes…</translation>
    </message>
    <message>
        <source>List, remove or turn off the sources imported at launch.</source>
        <translation>Listar, remover ou desativar as fontes importadas ao iniciar.</translation>
    </message>
    <message>
        <source>&amp;Export Results…</source>
        <translation>&amp;Exportar resultados…</translation>
    </message>
    <message>
        <source>Skip &amp;Unreadable Files</source>
        <translation>Ignorar arquivos i&amp;legíveis</translation>
    </message>
    <message>
        <source>Import what can be read and list the files that cannot, instead of stopping at the first one. Applies from the next import on.</source>
        <translation>Importa o que pode ser lido e lista os arquivos que não podem, em vez de parar no primeiro. Vale a partir da próxima importação.</translation>
    </message>
    <message>
        <source>&amp;Forget Cached Catalogues</source>
        <translation>Esquecer catálogos em &amp;cache</translation>
    </message>
    <message>
        <source>Remove the catalogues kept from earlier imports, so that the next launch reads every file again.</source>
        <translation>Remove os catálogos guardados de importações anteriores, para que a próxima inicialização leia todos os arquivos de novo.</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Sair</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Editar</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Desfazer</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Recor&amp;tar</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copiar</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>C&amp;olar</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>E&amp;xcluir</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>&amp;Selecionar tudo</translation>
    </message>
    <message>
        <source>Copy A&amp;ll</source>
        <translation>Copiar t&amp;udo</translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation>&amp;Localizar</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>E&amp;xibir</translation>
    </message>
    <message>
        <source>&amp;Group Identical Translations</source>
        <translation>&amp;Agrupar traduções idênticas</translation>
    </message>
    <message>
        <source>Include &amp;Similar Keys</source>
        <translation>Incluir chaves &amp;semelhantes</translation>
    </message>
    <message>
        <source>Show &amp;Notes</source>
        <translation>Mostrar &amp;notas</translation>
    </message>
    <message>
        <source>Removed 1 cached catalogue file.</source>
        <translation>1 arquivo de catálogo em cache removido.</translation>
    </message>
    <message>
        <source>Removed %1 cached catalogue files.</source>
        <translation>%1 arquivos de catálogo em cache removidos.</translation>
    </message>
    <message>
        <source>The cached catalogues could not all be removed: %1</source>
        <translation>Nem todos os catálogos em cache puderam ser removidos: %1</translation>
    </message>
    <message>
        <source>Same &amp;Key Only</source>
        <translation>Somente a mesma &amp;chave</translation>
    </message>
    <message>
        <source>Show the translations of the selected string&apos;s key only, instead of those of every string with the same wording in any application.</source>
        <translation>Mostra somente as traduções da chave da string selecionada, em vez das de todas as strings com a mesma redação em qualquer aplicativo.</translation>
    </message>
    <message>
        <source>&amp;Order Found</source>
        <translation>Na &amp;ordem encontrada</translation>
    </message>
    <message>
        <source>List the strings found application by application, as their files list them, instead of the closest matches first.</source>
        <translation>Lista as strings encontradas aplicativo por aplicativo, na ordem de seus arquivos, em vez das correspondências mais próximas primeiro.</translation>
    </message>
    <message>
        <source>&amp;Filter Applications…</source>
        <translation>&amp;Filtrar aplicativos…</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Ferramentas</translation>
    </message>
    <message>
        <source>&amp;Consistency…</source>
        <translation>&amp;Consistência…</translation>
    </message>
    <message>
        <source>The wordings the applications translate in more than one way</source>
        <translation>As redações que os aplicativos traduzem de mais de uma forma</translation>
    </message>
    <message>
        <source>&amp;Untranslated…</source>
        <translation>&amp;Sem tradução…</translation>
    </message>
    <message>
        <source>The strings each application leaves in the search language</source>
        <translation>As strings que cada aplicativo deixa no idioma de pesquisa</translation>
    </message>
    <message>
        <source>&amp;Back to Earlier Search</source>
        <translation>&amp;Voltar à pesquisa anterior</translation>
    </message>
    <message>
        <source>F&amp;orward to Later Search</source>
        <translation>&amp;Avançar para a próxima pesquisa</translation>
    </message>
    <message>
        <source>Clear Search &amp;History</source>
        <translation>Limpar &amp;histórico de pesquisa</translation>
    </message>
    <message>
        <source>Forget the searches run so far: going back, and the search field&apos;s suggestions.</source>
        <translation>Esquece as pesquisas feitas até agora: o histórico para voltar e as sugestões do campo de pesquisa.</translation>
    </message>
    <message>
        <source>Show &amp;Translations in Results</source>
        <translation>Mostrar &amp;traduções nos resultados</translation>
    </message>
    <message>
        <source>Show each string&apos;s translations in up to three target languages beside its value.</source>
        <translation>Mostra ao lado do valor de cada string suas traduções em até três idiomas de destino.</translation>
    </message>
    <message>
        <source>&amp;Languages in Results</source>
        <translation>&amp;Idiomas nos resultados</translation>
    </message>
    <message>
        <source>&amp;All Languages…</source>
        <translation>To&amp;dos os idiomas…</translation>
    </message>
    <message>
        <source>Show the selected string in every target language, application by application.</source>
        <translation>Mostra a string selecionada em todos os idiomas de destino, aplicativo por aplicativo.</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::NoticeBar</name>
    <message>
        <source>Show List…</source>
        <translation>Mostrar lista…</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Dispensar</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::PreferencesSaver</name>
    <message>
        <source>Your settings could not be saved: %1</source>
        <translation>Não foi possível salvar suas configurações: %1</translation>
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
        <translation>Parar após o pacote em leitura; o que foi importado é mantido (Esc)</translation>
    </message>
    <message>
        <source>Waiting…</source>
        <translation>Aguardando…</translation>
    </message>
    <message>
        <source>Stopping…</source>
        <translation>Interrompendo…</translation>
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
        <translation>Aplicativos</translation>
    </message>
    <message>
        <source>every application, or e.g. gimp*, gtk*</source>
        <translation>todos os aplicativos, ou p. ex. gimp*, gtk*</translation>
    </message>
    <message>
        <source>Clear the applications</source>
        <translation>Limpar os aplicativos</translation>
    </message>
    <message>
        <source>&amp;Language:</source>
        <translation>&amp;Idioma:</translation>
    </message>
    <message>
        <source>&amp;Applications:</source>
        <translation>&amp;Aplicativos:</translation>
    </message>
    <message>
        <source>Export Report</source>
        <translation>Exportar relatório</translation>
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
        <translation>Exportar o relatório como CSV</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Working…</source>
        <translation>Processando…</translation>
    </message>
    <message>
        <source>The report could not be written to “%1”: %2</source>
        <translation>Não foi possível gravar o relatório em “%1”: %2</translation>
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
        <translation>Aplicativo</translation>
    </message>
    <message>
        <source>Context</source>
        <translation>Contexto</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Chave</translation>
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
        <translation>Strings encontradas</translation>
    </message>
    <message>
        <source>Translations of the selected string</source>
        <translation>Traduções da string selecionada</translation>
    </message>
    <message>
        <source>Hint: You may also drag more apps or bundles into this window to include their translations.</source>
        <translation>Dica: você também pode arrastar mais aplicativos ou pacotes para esta janela para incluir suas traduções.</translation>
    </message>
    <message>
        <source>Score</source>
        <translation>Similaridade</translation>
    </message>
    <message>
        <source>Similar Wording</source>
        <translation>Redação semelhante</translation>
    </message>
    <message>
        <source>Apps</source>
        <translation>Apps</translation>
    </message>
    <message>
        <source>Applications</source>
        <translation>Aplicativos</translation>
    </message>
    <message>
        <source>Similar wordings and their translations</source>
        <translation>Redações semelhantes e suas traduções</translation>
    </message>
    <message>
        <source>Similar wordings</source>
        <translation>Redações semelhantes</translation>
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
        <translation>Resultados do Verbarium</translation>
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
        <translation>ainda não pesquisada</translation>
    </message>
    <message>
        <source>no translation</source>
        <translation>sem tradução</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::SearchModeButtons</name>
    <message>
        <source>Match &amp;Case</source>
        <translation>Diferenciar &amp;maiúsculas e minúsculas</translation>
    </message>
    <message>
        <source>Match case (Alt+C): “Open” does not find “open”</source>
        <translation>Diferenciar maiúsculas e minúsculas (Alt+C): “Open” não encontra “open”</translation>
    </message>
    <message>
        <source>Whole &amp;Word</source>
        <translation>Palavras &amp;inteiras</translation>
    </message>
    <message>
        <source>&amp;Regular Expression</source>
        <translation>Expressão &amp;regular</translation>
    </message>
    <message>
        <source>Use a regular expression (Alt+R), in PCRE syntax</source>
        <translation>Usar uma expressão regular (Alt+R), na sintaxe PCRE</translation>
    </message>
    <message>
        <source>&amp;Starts With</source>
        <translation>Co&amp;meça com</translation>
    </message>
    <message>
        <source>Find strings that start with the term</source>
        <translation>Encontrar strings que começam com o termo</translation>
    </message>
    <message>
        <source>&amp;Exact String</source>
        <translation>String e&amp;xata</translation>
    </message>
    <message>
        <source>Find strings that are the term and nothing more</source>
        <translation>Encontrar strings que são exatamente o termo</translation>
    </message>
    <message>
        <source>In &amp;Keys and Values</source>
        <translation>Em &amp;chaves e valores</translation>
    </message>
    <message>
        <source>Search keys and values</source>
        <translation>Pesquisar chaves e valores</translation>
    </message>
    <message>
        <source>In Keys &amp;Only</source>
        <translation>Somente em c&amp;haves</translation>
    </message>
    <message>
        <source>Search keys only</source>
        <translation>Pesquisar somente chaves</translation>
    </message>
    <message>
        <source>In &amp;Values Only</source>
        <translation>Somente em &amp;valores</translation>
    </message>
    <message>
        <source>Search values only</source>
        <translation>Pesquisar somente valores</translation>
    </message>
    <message>
        <source>In &amp;Notes Only</source>
        <translation>Somente em &amp;notas</translation>
    </message>
    <message>
        <source>Search the developers&apos; notes on the strings only</source>
        <translation>Pesquisar somente as notas dos desenvolvedores sobre as strings</translation>
    </message>
    <message>
        <source>In Keys, Values &amp;and Notes</source>
        <translation>Em chaves, valores &amp;e notas</translation>
    </message>
    <message>
        <source>Search keys, values and the developers&apos; notes</source>
        <translation>Pesquisar chaves, valores e as notas dos desenvolvedores</translation>
    </message>
    <message>
        <source>&amp;Overlook Mnemonics, Quotes and Spaces</source>
        <translation>&amp;Ignorar teclas de acesso, aspas e espaços</translation>
    </message>
    <message>
        <source>“Save As…” is found by “save as...”: mnemonic markers, ellipses, typographic quotes and runs of spaces are compared as their plain forms</source>
        <translation>“Save As…” é encontrado por “save as...”: marcas de teclas de acesso, reticências, aspas tipográficas e sequências de espaços são comparadas em sua forma simples</translation>
    </message>
    <message>
        <source>Search options</source>
        <translation>Opções de pesquisa</translation>
    </message>
    <message>
        <source>Match whole words (Alt+W): “file” does not find “profile”</source>
        <translation>Palavras inteiras (Alt+W): “file” não encontra “profile”</translation>
    </message>
    <message>
        <source>Si&amp;milar Wordings</source>
        <translation>Redações &amp;semelhantes</translation>
    </message>
    <message>
        <source>Type a whole sentence: the strings most like it, listed by their similarity score (70 % or more, at most 20 wordings)</source>
        <translation>Digite uma frase inteira: as strings mais parecidas com ela, listadas pelo grau de similaridade (70% ou mais, no máximo 20 redações)</translation>
    </message>
    <message>
        <source>More ways to match: starts with, exact, similar wordings, keys, values or notes only, normalised matching</source>
        <translation>Mais formas de pesquisar: começa com, exata, redações semelhantes, somente chaves, valores ou notas, comparação normalizada</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::SearchRow</name>
    <message>
        <source>Search strings</source>
        <translation>Pesquisar strings</translation>
    </message>
    <message>
        <source>Search term</source>
        <translation>Termo de pesquisa</translation>
    </message>
    <message>
        <source>Clear the search term</source>
        <translation>Limpar o termo de pesquisa</translation>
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
        <translation>Fontes</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Fonte</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Applications</source>
        <translation>Aplicativos</translation>
    </message>
    <message>
        <source>Strings</source>
        <translation>Strings</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>&amp;Add…</source>
        <translation>&amp;Adicionar…</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Remover</translation>
    </message>
    <message>
        <source>Turn &amp;Off</source>
        <translation>&amp;Desativar</translation>
    </message>
    <message>
        <source>Show in File &amp;Manager</source>
        <translation>Mostrar no &amp;gerenciador de arquivos</translation>
    </message>
    <message>
        <source>reading…</source>
        <translation>lendo…</translation>
    </message>
    <message>
        <source>off</source>
        <translation>desativada</translation>
    </message>
    <message>
        <source>missing on disk</source>
        <translation>ausente no disco</translation>
    </message>
    <message>
        <source>not read yet</source>
        <translation>ainda não lida</translation>
    </message>
    <message>
        <source>Turn &amp;On</source>
        <translation>A&amp;tivar</translation>
    </message>
    <message>
        <source>Read A&amp;gain</source>
        <translation>&amp;Ler novamente</translation>
    </message>
    <message>
        <source>Read the source&apos;s files again, for what changed on disk.</source>
        <translation>Lê novamente os arquivos da fonte, para incluir o que mudou no disco.</translation>
    </message>
    <message>
        <source>Show S&amp;kipped</source>
        <translation>Mostrar &amp;ignorados</translation>
    </message>
    <message>
        <source>List the files the source&apos;s reading skipped, and why.</source>
        <translation>Lista os arquivos ignorados na leitura da fonte e o motivo.</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::UntranslatedDialog</name>
    <message>
        <source>Untranslated</source>
        <translation>Sem tradução</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>Aplicativo</translation>
    </message>
    <message>
        <source>Strings</source>
        <translation>Strings</translation>
    </message>
    <message>
        <source>Unchanged</source>
        <translation>Inalteradas</translation>
    </message>
    <message>
        <source>Missing</source>
        <translation>Ausentes</translation>
    </message>
    <message>
        <source>Applications leaving strings untranslated</source>
        <translation>Aplicativos que deixam strings sem tradução</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Chave</translation>
    </message>
    <message>
        <source>Source Text</source>
        <translation>Texto de origem</translation>
    </message>
    <message>
        <source>Translation</source>
        <translation>Tradução</translation>
    </message>
    <message>
        <source>Untranslated strings</source>
        <translation>Strings sem tradução</translation>
    </message>
    <message>
        <source>untranslated-%1.csv</source>
        <translation>sem-traducao-%1.csv</translation>
    </message>
    <message>
        <source>No target language to look into.</source>
        <translation>Nenhum idioma de destino para examinar.</translation>
    </message>
    <message>
        <source>No application leaves a string untranslated.</source>
        <translation>Nenhum aplicativo deixa strings sem tradução.</translation>
    </message>
    <message>
        <source>1 string left untranslated in 1 application.</source>
        <translation>1 string sem tradução em 1 aplicativo.</translation>
    </message>
    <message>
        <source>%1 strings left untranslated in 1 application.</source>
        <translation>%1 strings sem tradução em 1 aplicativo.</translation>
    </message>
    <message>
        <source>%1 strings left untranslated in %2 applications.</source>
        <translation>%1 strings sem tradução em %2 aplicativos.</translation>
    </message>
    <message>
        <source>Not translated into this language at all: %1.</source>
        <translation>Sem nenhuma tradução para este idioma: %1.</translation>
    </message>
    <message>
        <source>unchanged</source>
        <translation>inalterada</translation>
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
        <translation>Não foi possível salvar suas configurações: %1</translation>
    </message>
    <message>
        <source>Importing “%1”…</source>
        <translation>Importando “%1”…</translation>
    </message>
    <message>
        <source>Preparing the search…</source>
        <translation>Preparando a pesquisa…</translation>
    </message>
    <message>
        <source>read</source>
        <translation>lida</translation>
    </message>
    <message>
        <source>failed — %1</source>
        <translation>falhou — %1</translation>
    </message>
    <message>
        <source>stopped while reading</source>
        <translation>interrompida durante a leitura</translation>
    </message>
    <message>
        <source>Reading the languages chosen…</source>
        <translation>Lendo os idiomas escolhidos…</translation>
    </message>
    <message>
        <source>read, 1 file skipped</source>
        <translation>lida, 1 arquivo ignorado</translation>
    </message>
    <message>
        <source>read, %1 files skipped</source>
        <translation>lida, %1 arquivos ignorados</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1%</translation>
    </message>
    <message>
        <source>No other wording is 70 % alike or more.</source>
        <translation>Nenhuma outra redação tem 70% ou mais de semelhança.</translation>
    </message>
    <message>
        <source>Hide “%1”</source>
        <translation>Ocultar “%1”</translation>
    </message>
    <message>
        <source>Show Only “%1”</source>
        <translation>Mostrar somente “%1”</translation>
    </message>
    <message>
        <source>Show All Applications</source>
        <translation>Mostrar todos os aplicativos</translation>
    </message>
    <message>
        <source>Earlier searches</source>
        <translation>Pesquisas anteriores</translation>
    </message>
    <message>
        <source>No target languages</source>
        <translation>Nenhum idioma de destino</translation>
    </message>
    <message>
        <source>Select a string to see it in every language.</source>
        <translation>Selecione uma string para vê-la em todos os idiomas.</translation>
    </message>
    <message>
        <source>“%1” in every language</source>
        <translation>“%1” em todos os idiomas</translation>
    </message>
    <message>
        <source>“%1” in every language, this key only</source>
        <translation>“%1” em todos os idiomas, somente esta chave</translation>
    </message>
</context>
</TS>
