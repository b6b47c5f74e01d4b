<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>QObject</name>
    <message>
        <source>“%1” is a language name, not a code: type “%2”.</source>
        <translation>「%1」は言語名で、コードではありません。「%2」と入力してください。</translation>
    </message>
    <message>
        <source>Import Details</source>
        <translation>インポートの詳細</translation>
    </message>
    <message>
        <source>Bundle</source>
        <translation>バンドル</translation>
    </message>
    <message>
        <source>File</source>
        <translation>ファイル</translation>
    </message>
    <message>
        <source>Line:Column</source>
        <translation>行:列</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>理由</translation>
    </message>
    <message>
        <source>Lang</source>
        <translation>言語</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>値</translation>
    </message>
    <message>
        <source>Apps</source>
        <translation>アプリ</translation>
    </message>
    <message>
        <source>Applications</source>
        <translation>アプリケーション</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>アプリケーション</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>キー</translation>
    </message>
    <message>
        <source>Import Applications, Folders or Files</source>
        <translation>アプリケーション、フォルダー、ファイルをインポート</translation>
    </message>
    <message>
        <source>“%1” is not a language code (codes look like “de” or “es_419”).</source>
        <translation>「%1」は言語コードではありません (コードは「de」や「es_419」のような形式です)。</translation>
    </message>
    <message>
        <source>&amp;Import</source>
        <translation>インポート(&amp;I)</translation>
    </message>
    <message>
        <source>application bundle</source>
        <translation>アプリケーションバンドル</translation>
    </message>
    <message>
        <source>inside a bundle</source>
        <translation>バンドル内</translation>
    </message>
    <message>
        <source>folder of bundles</source>
        <translation>バンドルのフォルダー</translation>
    </message>
    <message>
        <source>source tree</source>
        <translation>ソースツリー</translation>
    </message>
    <message>
        <source>locale tree</source>
        <translation>ロケールツリー</translation>
    </message>
    <message>
        <source>Qt translations</source>
        <translation>Qt の翻訳</translation>
    </message>
    <message>
        <source>desktop entries</source>
        <translation>デスクトップエントリー</translation>
    </message>
    <message>
        <source>single file</source>
        <translation>単一ファイル</translation>
    </message>
    <message>
        <source>missing on disk</source>
        <translation>ディスク上にありません</translation>
    </message>
    <message>
        <source>unreadable</source>
        <translation>読み取れません</translation>
    </message>
    <message>
        <source>nothing to import</source>
        <translation>インポートするものがありません</translation>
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
        <translation>表計算ソフト用 CSV、BOM 付き UTF-8 (*.csv)</translation>
    </message>
    <message>
        <source>JSON (*.json)</source>
        <translation>JSON (*.json)</translation>
    </message>
    <message>
        <source>TMX translation memory (*.tmx)</source>
        <translation>TMX 翻訳メモリ (*.tmx)</translation>
    </message>
    <message>
        <source>Couldn’t import “%1”</source>
        <translation>「%1」をインポートできませんでした</translation>
    </message>
    <message>
        <source> (line %1, column %2)</source>
        <translation> (%1 行、%2 列)</translation>
    </message>
    <message>
        <source>Skip Unreadable Files</source>
        <translation>読めないファイルをスキップ</translation>
    </message>
    <message>
        <source>%1 bundles could not be imported</source>
        <translation>%1 個のバンドルをインポートできませんでした</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 と %2</translation>
    </message>
    <message>
        <source>%1, %2 and %3 other bundles</source>
        <translation>%1、%2 とその他 %3 個のバンドル</translation>
    </message>
    <message>
        <source>1 file in %1 could not be read and was skipped</source>
        <translation>%1 の 1 個のファイルを読み取れなかったため、スキップしました</translation>
    </message>
    <message>
        <source>%1 files in %2 could not be read and were skipped</source>
        <translation>%2 の %1 個のファイルを読み取れなかったため、スキップしました</translation>
    </message>
    <message>
        <source>Couldn’t prepare the search: %1</source>
        <translation>検索を準備できませんでした: %1</translation>
    </message>
    <message>
        <source>Couldn’t import “%1”: %2</source>
        <translation>「%1」をインポートできませんでした: %2</translation>
    </message>
    <message>
        <source>Import stopped: %1 imported</source>
        <translation>インポートを中止しました (インポート済み: %1)</translation>
    </message>
    <message>
        <source>Couldn’t read the languages chosen: %1</source>
        <translation>選択した言語を読み込めませんでした: %1</translation>
    </message>
    <message>
        <source>Couldn’t read the languages chosen</source>
        <translation>選択した言語を読み込めませんでした</translation>
    </message>
    <message>
        <source>Stopped: some languages chosen are not read yet</source>
        <translation>中止しました: 選択した言語の一部はまだ読み込まれていません</translation>
    </message>
    <message>
        <source>%1 (%2 of %3)</source>
        <translation>%1 (%2/%3)</translation>
    </message>
    <message>
        <source>Reading the applications… A search answers from those read so far.</source>
        <translation>アプリケーションを読み込んでいます… 検索は読み込み済みのものから結果を返します。</translation>
    </message>
    <message>
        <source>No applications imported yet</source>
        <translation>まだアプリケーションがインポートされていません</translation>
    </message>
    <message>
        <source>Drop application bundles or folders of them here, or choose File › Import…, to look up how they word their strings; File › Import This Computer’s Translations adds those of this computer&apos;s own programs.</source>
        <translation>アプリケーションバンドルやそのフォルダーをここにドロップするか、[ファイル] › [インポート…] を選ぶと、各アプリケーションの文字列の言い回しを調べられます。[ファイル] › [このコンピューターの翻訳をインポート] で、このコンピューターのプログラムの翻訳を追加できます。</translation>
    </message>
    <message>
        <source>No applications imported</source>
        <translation>アプリケーションがインポートされていません</translation>
    </message>
    <message>
        <source>Type a term to search the strings of %1 in %2.</source>
        <translation>語句を入力すると、%1 の文字列を検索します (言語: %2)。</translation>
    </message>
    <message>
        <source>No %1 strings contain “%2”</source>
        <translation>「%2」を含む文字列 (%1) はありません</translation>
    </message>
    <message>
        <source>No %1 strings match “%2”</source>
        <translation>「%2」に一致する文字列 (%1) はありません</translation>
    </message>
    <message>
        <source>The term starts and ends with a space.</source>
        <translation>語句の先頭と末尾に空白があります。</translation>
    </message>
    <message>
        <source>The term starts with a space.</source>
        <translation>語句の先頭に空白があります。</translation>
    </message>
    <message>
        <source>The term ends with a space.</source>
        <translation>語句の末尾に空白があります。</translation>
    </message>
    <message>
        <source>%1 in %2</source>
        <translation>%2中 %1</translation>
    </message>
    <message>
        <source>Select a string to see its translations.</source>
        <translation>文字列を選択すると、その翻訳が表示されます。</translation>
    </message>
    <message>
        <source>application</source>
        <translation>アプリケーション</translation>
    </message>
    <message>
        <source>applications</source>
        <translation>アプリケーション</translation>
    </message>
    <message>
        <source>string</source>
        <translation>文字列</translation>
    </message>
    <message>
        <source>strings</source>
        <translation>文字列</translation>
    </message>
    <message>
        <source>Exported %1 to “%2”</source>
        <translation>%1を「%2」にエクスポートしました</translation>
    </message>
    <message>
        <source>Couldn’t export the results to “%1”: %2</source>
        <translation>結果を「%1」にエクスポートできませんでした: %2</translation>
    </message>
    <message>
        <source>“%1”</source>
        <translation>「%1」</translation>
    </message>
    <message>
        <source>The application filter hides the %1 found. View › Filter Applications… changes it.</source>
        <translation>アプリケーションフィルターにより、見つかった %1 がすべて非表示になっています。[表示] › [アプリケーションをフィルター…] で変更できます。</translation>
    </message>
    <message>
        <source>%1 hidden by the filter</source>
        <translation>フィルターで非表示: %1</translation>
    </message>
    <message>
        <source>No %1 string is 70 % or more like “%2”</source>
        <translation>「%2」と 70 % 以上似ている文字列 (%1) はありません</translation>
    </message>
    <message>
        <source>TBX glossary (*.tbx)</source>
        <translation>TBX 用語集 (*.tbx)</translation>
    </message>
    <message>
        <source>CSV glossary, source and target term (*.csv)</source>
        <translation>CSV 用語集、原語と訳語 (*.csv)</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::AllLanguagesView</name>
    <message>
        <source>All Languages</source>
        <translation>すべての言語</translation>
    </message>
    <message>
        <source>Translations in every language</source>
        <translation>すべての言語の翻訳</translation>
    </message>
    <message>
        <source>A &amp;row per language</source>
        <translation>言語ごとに 1 行(&amp;R)</translation>
    </message>
    <message>
        <source>A row per language</source>
        <translation>言語ごとに 1 行</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>コピー(&amp;C)</translation>
    </message>
    <message>
        <source>Copy the table</source>
        <translation>表をコピーします</translation>
    </message>
    <message>
        <source>&amp;Export as CSV…</source>
        <translation>CSV としてエクスポート(&amp;E)…</translation>
    </message>
    <message>
        <source>Export the table as CSV</source>
        <translation>表を CSV としてエクスポートします</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Export as CSV</source>
        <translation>CSV としてエクスポート</translation>
    </message>
    <message>
        <source>translations.csv</source>
        <translation>翻訳.csv</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
    <message>
        <source>no translation</source>
        <translation>翻訳なし</translation>
    </message>
    <message>
        <source>No translation</source>
        <translation>翻訳なし</translation>
    </message>
    <message>
        <source>Exported to %1</source>
        <translation>%1 にエクスポートしました</translation>
    </message>
    <message>
        <source>“%1” could not be written: %2</source>
        <translation>「%1」に書き込めませんでした: %2</translation>
    </message>
    <message>
        <source>Export as &amp;TBX…</source>
        <translation>TBX としてエクスポート(&amp;T)…</translation>
    </message>
    <message>
        <source>Export the wording and its translations as a TBX glossary</source>
        <translation>言い回しとその翻訳を TBX 用語集としてエクスポート</translation>
    </message>
    <message>
        <source>Export as TBX</source>
        <translation>TBX としてエクスポート</translation>
    </message>
    <message>
        <source>glossary.tbx</source>
        <translation>用語集.tbx</translation>
    </message>
    <message>
        <source>TBX glossary (*.tbx)</source>
        <translation>TBX 用語集 (*.tbx)</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::AppFilterDialog</name>
    <message>
        <source>Filter Applications</source>
        <translation>アプリケーションをフィルター</translation>
    </message>
    <message>
        <source>every application</source>
        <translation>すべてのアプリケーション</translation>
    </message>
    <message>
        <source>none, or e.g. coreutils, *Tests*</source>
        <translation>なし (例: coreutils, *Tests*)</translation>
    </message>
    <message>
        <source>Names as the Application column shows them, separated by commas. * stands for any text and ? for one character; letter case does not count. Hidden applications are left out of the strings found and of the translations.</source>
        <translation>[アプリケーション] 列に表示される名前をカンマで区切って入力します。* は任意の文字列、? は任意の 1 文字を表し、大文字と小文字は区別しません。非表示のアプリケーションは、見つかった文字列と翻訳から除外されます。</translation>
    </message>
    <message>
        <source>&amp;Show only:</source>
        <translation>表示のみ(&amp;S):</translation>
    </message>
    <message>
        <source>&amp;Hide:</source>
        <translation>非表示(&amp;H):</translation>
    </message>
    <message>
        <source>Show &amp;All</source>
        <translation>すべて表示(&amp;A)</translation>
    </message>
    <message>
        <source>Clear the applications shown</source>
        <translation>表示するアプリケーションをクリア</translation>
    </message>
    <message>
        <source>Clear the applications hidden</source>
        <translation>非表示にするアプリケーションをクリア</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::ConsistencyDialog</name>
    <message>
        <source>Consistency</source>
        <translation>一貫性</translation>
    </message>
    <message>
        <source>Applications</source>
        <translation>アプリケーション</translation>
    </message>
    <message>
        <source>Least number of applications</source>
        <translation>アプリケーションの最少数</translation>
    </message>
    <message>
        <source>A&amp;t least:</source>
        <translation>最少数(&amp;M):</translation>
    </message>
    <message>
        <source> applications</source>
        <translation> 個のアプリケーション</translation>
    </message>
    <message>
        <source>Wording</source>
        <translation>言い回し</translation>
    </message>
    <message>
        <source>Translations</source>
        <translation>翻訳</translation>
    </message>
    <message>
        <source>Wordings translated in more than one way</source>
        <translation>複数の訳し方がある言い回し</translation>
    </message>
    <message>
        <source>Translation</source>
        <translation>翻訳</translation>
    </message>
    <message>
        <source>Used by</source>
        <translation>使用元</translation>
    </message>
    <message>
        <source>Who says what</source>
        <translation>どのアプリケーションがどう訳しているか</translation>
    </message>
    <message>
        <source>Export &amp;TBX Glossary…</source>
        <translation>TBX 用語集をエクスポート(&amp;T)…</translation>
    </message>
    <message>
        <source>Export the report as a TBX glossary</source>
        <translation>レポートを TBX 用語集としてエクスポートします</translation>
    </message>
    <message>
        <source>consistency-%1.csv</source>
        <translation>一貫性-%1.csv</translation>
    </message>
    <message>
        <source>Export Glossary</source>
        <translation>用語集をエクスポート</translation>
    </message>
    <message>
        <source>consistency-%1.tbx</source>
        <translation>一貫性-%1.tbx</translation>
    </message>
    <message>
        <source>TBX glossary (*.tbx)</source>
        <translation>TBX 用語集 (*.tbx)</translation>
    </message>
    <message>
        <source>No target language to compare.</source>
        <translation>比較する対象言語がありません。</translation>
    </message>
    <message>
        <source>%1 ×%2</source>
        <translation>%1 ×%2</translation>
    </message>
    <message>
        <source>No wording is translated in more than one way.</source>
        <translation>複数の訳し方がある言い回しはありません。</translation>
    </message>
    <message>
        <source>1 wording translated in more than one way</source>
        <translation>複数の訳し方がある言い回し: 1 件</translation>
    </message>
    <message>
        <source>%1 wordings translated in more than one way</source>
        <translation>複数の訳し方がある言い回し: %1 件</translation>
    </message>
    <message>
        <source>The glossary could not be written to “%1”: %2</source>
        <translation>用語集を「%1」に書き込めませんでした: %2</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::LangWin</name>
    <message>
        <source>Languages</source>
        <translation>言語</translation>
    </message>
    <message>
        <source>Languages of the imported applications:</source>
        <translation>インポートしたアプリケーションの言語:</translation>
    </message>
    <message>
        <source>Languages of the imported applications</source>
        <translation>インポートしたアプリケーションの言語</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>コード</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>言語</translation>
    </message>
    <message>
        <source>Strings</source>
        <translation>文字列</translation>
    </message>
    <message>
        <source>Target language codes (&quot;en&quot; or &quot;es_419&quot;), separated by comma or space:</source>
        <translation>対象言語のコード (&quot;en&quot; や &quot;es_419&quot;)、カンマまたは空白区切り:</translation>
    </message>
    <message>
        <source>Target language codes</source>
        <translation>対象言語のコード</translation>
    </message>
    <message>
        <source>Search language code:</source>
        <translation>検索言語のコード:</translation>
    </message>
    <message>
        <source>Search language</source>
        <translation>検索言語</translation>
    </message>
    <message>
        <source>Search language code</source>
        <translation>検索言語のコード</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>%1 + not read yet</source>
        <translation>%1 + 未読み込み</translation>
    </message>
    <message>
        <source>not read yet</source>
        <translation>未読み込み</translation>
    </message>
    <message>
        <source>No imported application holds: %1</source>
        <translation>次の言語を含むアプリケーションはインポートされていません: %1</translation>
    </message>
    <message>
        <source>1 file of this language is not read yet; it is read when the language is a target or the search language.</source>
        <translation>この言語のファイルが 1 個まだ読み込まれていません。この言語を対象言語または検索言語にすると読み込まれます。</translation>
    </message>
    <message>
        <source>%1 files of this language are not read yet; they are read when the language is a target or the search language.</source>
        <translation>この言語のファイルが %1 個まだ読み込まれていません。この言語を対象言語または検索言語にすると読み込まれます。</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::MenuBar1</name>
    <message>
        <source>&amp;File</source>
        <translation>ファイル(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Import…</source>
        <translation>インポート(&amp;I)…</translation>
    </message>
    <message>
        <source>Import This &amp;Computer’s Translations</source>
        <translation>このコンピューターの翻訳をインポート(&amp;C)</translation>
    </message>
    <message>
        <source>Import the translations this computer keeps for its own programs (gettext, Qt and desktop entries).</source>
        <translation>このコンピューターが自身のプログラム用に持っている翻訳 (gettext、Qt、デスクトップエントリー) をインポートします。</translation>
    </message>
    <message>
        <source>&amp;Sources…</source>
        <translation>ソース(&amp;S)…</translation>
    </message>
    <message>
        <source>List, remove or turn off the sources imported at launch.</source>
        <translation>起動時にインポートするソースを一覧表示、削除、無効化します。</translation>
    </message>
    <message>
        <source>&amp;Export Results…</source>
        <translation>結果をエクスポート(&amp;E)…</translation>
    </message>
    <message>
        <source>Skip &amp;Unreadable Files</source>
        <translation>読めないファイルをスキップ(&amp;U)</translation>
    </message>
    <message>
        <source>Import what can be read and list the files that cannot, instead of stopping at the first one. Applies from the next import on.</source>
        <translation>最初の読めないファイルで中止せず、読めるものをインポートし、読めないファイルを一覧にします。次回のインポートから適用されます。</translation>
    </message>
    <message>
        <source>&amp;Forget Cached Catalogues</source>
        <translation>キャッシュしたカタログを破棄(&amp;F)</translation>
    </message>
    <message>
        <source>Remove the catalogues kept from earlier imports, so that the next launch reads every file again.</source>
        <translation>以前のインポートで保存したカタログを削除し、次回の起動時にすべてのファイルを読み直します。</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>終了(&amp;Q)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>編集(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>元に戻す(&amp;U)</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>切り取り(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>コピー(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>貼り付け(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>削除(&amp;D)</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>すべてを選択(&amp;A)</translation>
    </message>
    <message>
        <source>Copy A&amp;ll</source>
        <translation>すべてコピー(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation>検索(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>表示(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Group Identical Translations</source>
        <translation>同一の翻訳をまとめる(&amp;G)</translation>
    </message>
    <message>
        <source>Include &amp;Similar Keys</source>
        <translation>類似するキーを含める(&amp;S)</translation>
    </message>
    <message>
        <source>Show &amp;Notes</source>
        <translation>注記を表示(&amp;N)</translation>
    </message>
    <message>
        <source>Removed 1 cached catalogue file.</source>
        <translation>キャッシュしたカタログファイルを 1 個削除しました。</translation>
    </message>
    <message>
        <source>Removed %1 cached catalogue files.</source>
        <translation>キャッシュしたカタログファイルを %1 個削除しました。</translation>
    </message>
    <message>
        <source>The cached catalogues could not all be removed: %1</source>
        <translation>キャッシュしたカタログの一部を削除できませんでした: %1</translation>
    </message>
    <message>
        <source>Same &amp;Key Only</source>
        <translation>同じキーのみ(&amp;K)</translation>
    </message>
    <message>
        <source>Show the translations of the selected string&apos;s key only, instead of those of every string with the same wording in any application.</source>
        <translation>すべてのアプリケーションで同じ言い回しを持つ文字列の翻訳ではなく、選択した文字列のキーの翻訳のみを表示します。</translation>
    </message>
    <message>
        <source>&amp;Order Found</source>
        <translation>見つかった順(&amp;O)</translation>
    </message>
    <message>
        <source>List the strings found application by application, as their files list them, instead of the closest matches first.</source>
        <translation>見つかった文字列を、一致度の高い順ではなく、アプリケーションごとにファイル内の順序で一覧表示します。</translation>
    </message>
    <message>
        <source>&amp;Filter Applications…</source>
        <translation>アプリケーションをフィルター(&amp;F)…</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>ツール(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Consistency…</source>
        <translation>一貫性(&amp;C)…</translation>
    </message>
    <message>
        <source>The wordings the applications translate in more than one way</source>
        <translation>アプリケーションによって訳し方が異なる言い回しを表示します</translation>
    </message>
    <message>
        <source>&amp;Untranslated…</source>
        <translation>未翻訳(&amp;U)…</translation>
    </message>
    <message>
        <source>The strings each application leaves in the search language</source>
        <translation>各アプリケーションが検索言語のまま残している文字列を表示します</translation>
    </message>
    <message>
        <source>&amp;Back to Earlier Search</source>
        <translation>前の検索に戻る(&amp;B)</translation>
    </message>
    <message>
        <source>F&amp;orward to Later Search</source>
        <translation>次の検索に進む(&amp;N)</translation>
    </message>
    <message>
        <source>Clear Search &amp;History</source>
        <translation>検索履歴を消去(&amp;H)</translation>
    </message>
    <message>
        <source>Forget the searches run so far: going back, and the search field&apos;s suggestions.</source>
        <translation>これまでの検索 (戻るための履歴と検索フィールドの候補) を消去します。</translation>
    </message>
    <message>
        <source>Show &amp;Translations in Results</source>
        <translation>結果に翻訳を表示(&amp;T)</translation>
    </message>
    <message>
        <source>Show each string&apos;s translations in up to three target languages beside its value.</source>
        <translation>各文字列の値の横に、最大 3 つの対象言語での翻訳を表示します。</translation>
    </message>
    <message>
        <source>&amp;Languages in Results</source>
        <translation>結果に表示する言語(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;All Languages…</source>
        <translation>すべての言語(&amp;A)…</translation>
    </message>
    <message>
        <source>Show the selected string in every target language, application by application.</source>
        <translation>選択した文字列を、アプリケーションごとにすべての対象言語で表示します。</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::NoticeBar</name>
    <message>
        <source>Show List…</source>
        <translation>一覧を表示…</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>閉じる</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::PreferencesSaver</name>
    <message>
        <source>Your settings could not be saved: %1</source>
        <translation>設定を保存できませんでした: %1</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::ProgressStatus</name>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Stop after the bundle being read; what was imported stays (Esc)</source>
        <translation>読み込み中のバンドルの後で中止します。インポート済みのものは残ります (Esc)</translation>
    </message>
    <message>
        <source>Waiting…</source>
        <translation>待機中…</translation>
    </message>
    <message>
        <source>Stopping…</source>
        <translation>中止しています…</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::ReportDialog</name>
    <message>
        <source>Target language</source>
        <translation>対象言語</translation>
    </message>
    <message>
        <source>Applications</source>
        <translation>アプリケーション</translation>
    </message>
    <message>
        <source>every application, or e.g. gimp*, gtk*</source>
        <translation>すべてのアプリケーション (例: gimp*, gtk*)</translation>
    </message>
    <message>
        <source>Clear the applications</source>
        <translation>アプリケーションをクリア</translation>
    </message>
    <message>
        <source>&amp;Language:</source>
        <translation>言語(&amp;L):</translation>
    </message>
    <message>
        <source>&amp;Applications:</source>
        <translation>アプリケーション(&amp;A):</translation>
    </message>
    <message>
        <source>Export Report</source>
        <translation>レポートをエクスポート</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
    <message>
        <source>Export &amp;CSV…</source>
        <translation>CSV をエクスポート(&amp;C)…</translation>
    </message>
    <message>
        <source>Export the report as CSV</source>
        <translation>レポートを CSV としてエクスポートします</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Working…</source>
        <translation>処理しています…</translation>
    </message>
    <message>
        <source>The report could not be written to “%1”: %2</source>
        <translation>レポートを「%1」に書き込めませんでした: %2</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::ResultLists</name>
    <message>
        <source>Lang</source>
        <translation>言語</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>アプリケーション</translation>
    </message>
    <message>
        <source>Context</source>
        <translation>コンテキスト</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>キー</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>値</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>注記</translation>
    </message>
    <message>
        <source>Strings found</source>
        <translation>見つかった文字列</translation>
    </message>
    <message>
        <source>Translations of the selected string</source>
        <translation>選択した文字列の翻訳</translation>
    </message>
    <message>
        <source>Hint: You may also drag more apps or bundles into this window to include their translations.</source>
        <translation>ヒント: ほかのアプリケーションやバンドルをこのウィンドウにドラッグして、その翻訳を加えることもできます。</translation>
    </message>
    <message>
        <source>Score</source>
        <translation>類似度</translation>
    </message>
    <message>
        <source>Similar Wording</source>
        <translation>類似する言い回し</translation>
    </message>
    <message>
        <source>Apps</source>
        <translation>アプリ</translation>
    </message>
    <message>
        <source>Applications</source>
        <translation>アプリケーション</translation>
    </message>
    <message>
        <source>Similar wordings and their translations</source>
        <translation>類似する言い回しとその翻訳</translation>
    </message>
    <message>
        <source>Similar wordings</source>
        <translation>類似する言い回し</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::ResultsExporter</name>
    <message>
        <source>Export Results</source>
        <translation>結果をエクスポート</translation>
    </message>
    <message>
        <source>Verbarium results</source>
        <translation>Verbarium の結果</translation>
    </message>
    <message>
        <source>Exporting “%1”…</source>
        <translation>「%1」をエクスポートしています…</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::ResultsModel</name>
    <message>
        <source>Note: %1</source>
        <translation>注記: %1</translation>
    </message>
    <message>
        <source>not looked up yet</source>
        <translation>未検索</translation>
    </message>
    <message>
        <source>no translation</source>
        <translation>翻訳なし</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::SearchModeButtons</name>
    <message>
        <source>Match &amp;Case</source>
        <translation>大文字と小文字を区別(&amp;C)</translation>
    </message>
    <message>
        <source>Match case (Alt+C): “Open” does not find “open”</source>
        <translation>大文字と小文字を区別 (Alt+C):「Open」で「open」は見つかりません</translation>
    </message>
    <message>
        <source>Whole &amp;Word</source>
        <translation>単語単位(&amp;W)</translation>
    </message>
    <message>
        <source>&amp;Regular Expression</source>
        <translation>正規表現(&amp;R)</translation>
    </message>
    <message>
        <source>Use a regular expression (Alt+R), in PCRE syntax</source>
        <translation>正規表現を使用 (Alt+R、PCRE 構文)</translation>
    </message>
    <message>
        <source>&amp;Starts With</source>
        <translation>前方一致(&amp;S)</translation>
    </message>
    <message>
        <source>Find strings that start with the term</source>
        <translation>語句で始まる文字列を検索します</translation>
    </message>
    <message>
        <source>&amp;Exact String</source>
        <translation>完全一致(&amp;E)</translation>
    </message>
    <message>
        <source>Find strings that are the term and nothing more</source>
        <translation>語句と完全に一致する文字列を検索します</translation>
    </message>
    <message>
        <source>In &amp;Keys and Values</source>
        <translation>キーと値(&amp;K)</translation>
    </message>
    <message>
        <source>Search keys and values</source>
        <translation>キーと値を検索します</translation>
    </message>
    <message>
        <source>In Keys &amp;Only</source>
        <translation>キーのみ(&amp;O)</translation>
    </message>
    <message>
        <source>Search keys only</source>
        <translation>キーのみを検索します</translation>
    </message>
    <message>
        <source>In &amp;Values Only</source>
        <translation>値のみ(&amp;V)</translation>
    </message>
    <message>
        <source>Search values only</source>
        <translation>値のみを検索します</translation>
    </message>
    <message>
        <source>In &amp;Notes Only</source>
        <translation>注記のみ(&amp;N)</translation>
    </message>
    <message>
        <source>Search the developers&apos; notes on the strings only</source>
        <translation>開発者が文字列に付けた注記のみを検索します</translation>
    </message>
    <message>
        <source>In Keys, Values &amp;and Notes</source>
        <translation>キー・値・注記(&amp;A)</translation>
    </message>
    <message>
        <source>Search keys, values and the developers&apos; notes</source>
        <translation>キー、値、開発者の注記を検索します</translation>
    </message>
    <message>
        <source>&amp;Overlook Mnemonics, Quotes and Spaces</source>
        <translation>アクセスキー・引用符・空白を無視(&amp;I)</translation>
    </message>
    <message>
        <source>“Save As…” is found by “save as...”: mnemonic markers, ellipses, typographic quotes and runs of spaces are compared as their plain forms</source>
        <translation>「save as...」で「Save As…」が見つかります: アクセスキーの記号、省略記号、“ ” などの引用符、連続する空白は単純な形で比較します</translation>
    </message>
    <message>
        <source>Search options</source>
        <translation>検索オプション</translation>
    </message>
    <message>
        <source>Match whole words (Alt+W): “file” does not find “profile”</source>
        <translation>単語単位 (Alt+W):「file」で「profile」は見つかりません</translation>
    </message>
    <message>
        <source>Si&amp;milar Wordings</source>
        <translation>類似する言い回し(&amp;M)</translation>
    </message>
    <message>
        <source>Type a whole sentence: the strings most like it, listed by their similarity score (70 % or more, at most 20 wordings)</source>
        <translation>文全体を入力します: 最も似ている文字列を類似度の順に一覧表示します (70% 以上、最大 20 件の言い回し)</translation>
    </message>
    <message>
        <source>More ways to match: starts with, exact, similar wordings, keys, values or notes only, normalised matching</source>
        <translation>その他の検索方法: 前方一致、完全一致、類似する言い回し、キー・値・注記のみ、正規化した比較</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::SearchRow</name>
    <message>
        <source>Search strings</source>
        <translation>文字列を検索</translation>
    </message>
    <message>
        <source>Search term</source>
        <translation>検索語句</translation>
    </message>
    <message>
        <source>Clear the search term</source>
        <translation>検索語句をクリア</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>言語</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::SourcesWindow</name>
    <message>
        <source>Sources</source>
        <translation>ソース</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>ソース</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>種類</translation>
    </message>
    <message>
        <source>Applications</source>
        <translation>アプリケーション</translation>
    </message>
    <message>
        <source>Strings</source>
        <translation>文字列</translation>
    </message>
    <message>
        <source>State</source>
        <translation>状態</translation>
    </message>
    <message>
        <source>&amp;Add…</source>
        <translation>追加(&amp;A)…</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>削除(&amp;R)</translation>
    </message>
    <message>
        <source>Turn &amp;Off</source>
        <translation>無効にする(&amp;O)</translation>
    </message>
    <message>
        <source>Show in File &amp;Manager</source>
        <translation>ファイルマネージャーで表示(&amp;M)</translation>
    </message>
    <message>
        <source>reading…</source>
        <translation>読み込み中…</translation>
    </message>
    <message>
        <source>off</source>
        <translation>無効</translation>
    </message>
    <message>
        <source>missing on disk</source>
        <translation>ディスク上にありません</translation>
    </message>
    <message>
        <source>not read yet</source>
        <translation>未読み込み</translation>
    </message>
    <message>
        <source>Turn &amp;On</source>
        <translation>有効にする(&amp;O)</translation>
    </message>
    <message>
        <source>Read A&amp;gain</source>
        <translation>再読み込み(&amp;G)</translation>
    </message>
    <message>
        <source>Read the source&apos;s files again, for what changed on disk.</source>
        <translation>ディスク上の変更を反映するため、ソースのファイルを読み直します。</translation>
    </message>
    <message>
        <source>Show S&amp;kipped</source>
        <translation>スキップしたファイルを表示(&amp;K)</translation>
    </message>
    <message>
        <source>List the files the source&apos;s reading skipped, and why.</source>
        <translation>ソースの読み込み時にスキップしたファイルとその理由を一覧表示します。</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::UntranslatedDialog</name>
    <message>
        <source>Untranslated</source>
        <translation>未翻訳</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>アプリケーション</translation>
    </message>
    <message>
        <source>Strings</source>
        <translation>文字列</translation>
    </message>
    <message>
        <source>Unchanged</source>
        <translation>原文のまま</translation>
    </message>
    <message>
        <source>Missing</source>
        <translation>欠落</translation>
    </message>
    <message>
        <source>Applications leaving strings untranslated</source>
        <translation>未翻訳の文字列を残しているアプリケーション</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>種類</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>キー</translation>
    </message>
    <message>
        <source>Source Text</source>
        <translation>原文</translation>
    </message>
    <message>
        <source>Translation</source>
        <translation>翻訳</translation>
    </message>
    <message>
        <source>Untranslated strings</source>
        <translation>未翻訳の文字列</translation>
    </message>
    <message>
        <source>untranslated-%1.csv</source>
        <translation>未翻訳-%1.csv</translation>
    </message>
    <message>
        <source>No target language to look into.</source>
        <translation>調べる対象言語がありません。</translation>
    </message>
    <message>
        <source>No application leaves a string untranslated.</source>
        <translation>未翻訳の文字列を残しているアプリケーションはありません。</translation>
    </message>
    <message>
        <source>1 string left untranslated in 1 application.</source>
        <translation>1 個のアプリケーションに未翻訳の文字列が 1 個あります。</translation>
    </message>
    <message>
        <source>%1 strings left untranslated in 1 application.</source>
        <translation>1 個のアプリケーションに未翻訳の文字列が %1 個あります。</translation>
    </message>
    <message>
        <source>%1 strings left untranslated in %2 applications.</source>
        <translation>%2 個のアプリケーションに未翻訳の文字列が %1 個あります。</translation>
    </message>
    <message>
        <source>Not translated into this language at all: %1.</source>
        <translation>この言語にまったく翻訳されていません: %1。</translation>
    </message>
    <message>
        <source>unchanged</source>
        <translation>原文のまま</translation>
    </message>
    <message>
        <source>missing</source>
        <translation>欠落</translation>
    </message>
</context>
<context>
    <name>verbarium::frontend::Window1</name>
    <message>
        <source>Your settings could not be saved: %1</source>
        <translation>設定を保存できませんでした: %1</translation>
    </message>
    <message>
        <source>Importing “%1”…</source>
        <translation>「%1」をインポートしています…</translation>
    </message>
    <message>
        <source>Preparing the search…</source>
        <translation>検索を準備しています…</translation>
    </message>
    <message>
        <source>read</source>
        <translation>読み込み済み</translation>
    </message>
    <message>
        <source>failed — %1</source>
        <translation>失敗 — %1</translation>
    </message>
    <message>
        <source>stopped while reading</source>
        <translation>読み込み中に中止</translation>
    </message>
    <message>
        <source>Reading the languages chosen…</source>
        <translation>選択した言語を読み込んでいます…</translation>
    </message>
    <message>
        <source>read, 1 file skipped</source>
        <translation>読み込み済み、1 個のファイルをスキップ</translation>
    </message>
    <message>
        <source>read, %1 files skipped</source>
        <translation>読み込み済み、%1 個のファイルをスキップ</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1%</translation>
    </message>
    <message>
        <source>No other wording is 70 % alike or more.</source>
        <translation>70% 以上似ている言い回しはほかにありません。</translation>
    </message>
    <message>
        <source>Hide “%1”</source>
        <translation>「%1」を非表示</translation>
    </message>
    <message>
        <source>Show Only “%1”</source>
        <translation>「%1」のみ表示</translation>
    </message>
    <message>
        <source>Show All Applications</source>
        <translation>すべてのアプリケーションを表示</translation>
    </message>
    <message>
        <source>Earlier searches</source>
        <translation>以前の検索</translation>
    </message>
    <message>
        <source>No target languages</source>
        <translation>対象言語がありません</translation>
    </message>
    <message>
        <source>Select a string to see it in every language.</source>
        <translation>文字列を選択すると、すべての言語で表示されます。</translation>
    </message>
    <message>
        <source>“%1” in every language</source>
        <translation>すべての言語での「%1」</translation>
    </message>
    <message>
        <source>“%1” in every language, this key only</source>
        <translation>すべての言語での「%1」 (このキーのみ)</translation>
    </message>
</context>
</TS>
