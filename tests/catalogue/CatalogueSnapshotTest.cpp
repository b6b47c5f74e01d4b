#include "catalogue/imports/CatalogueSnapshot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/imports/TranslatedApps.h"
#include "catalogue/model/AppTranslations.h"
#include "catalogue/views/ResultsExport.h"
#include "platform/Dictionary.h"
#include "platform/FileItem.h"
#include "platform/TextTable.h"
#include "support/Fixtures.h"
#include "support/FixturesBundle.h"
#include "support/FixturesLinux.h"

namespace verbarium {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> lines(const std::vector<Tuple>& rows) {
    return fixtures::RowLines(rows);
}

std::shared_ptr<Dictionary> codes(std::initializer_list<const char*> list) {
    auto d = std::make_shared<Dictionary>();
    for (const char* c : list)
        d->SetValue(std::string(c), true);
    return d;
}

// Everything a reader asks of one snapshot, as text: a search, the lookup of its first row, and
// the translations an export writes of every row. What it read while the registry worked must be
// what the same snapshot answers once all is quiet.
std::vector<std::string> readAll(const std::shared_ptr<const CatalogueSnapshot>& snapshot) {
    const FoundStrings found = snapshot->FindFound("en", "Cancel");
    std::vector<std::string> out;
    for (std::size_t i = 0; i < found.Count(); ++i)
        out.push_back(std::string(found.Key(i)) + "=" + std::string(found.Text(i)) + "@" +
                      found.App(i).StringValue() + "/" + found.Lang(i).StringValue());
    const std::vector<Tuple> rows = found.Rows();
    if (!rows.empty()) {
        for (const std::string& l : lines(snapshot->GetTranslations(rows.front())))
            out.push_back("lookup " + l);
    }
    const auto source =
        ResultsExport::TranslationsFrom(snapshot, rows, ResultsExport::Format::Tmx, "en");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (const std::string& l : lines(source(i)))
            out.push_back("export " + l);
    }
    return out;
}

class CatalogueSnapshotTest : public ::testing::Test {
  protected:
    // Twenty text domains in three languages, each with "Cancel" and a few strings more.
    void SetUp() override { fixtures::WriteLocaleTree(mRoot, "app", 20, "Item", 50); }

    // A registry that reads only German at first, as the window does with its targets.
    std::unique_ptr<TranslatedApps> registry() const {
        auto apps = std::make_unique<TranslatedApps>();
        apps->LoadOnly = codes({"en", "de"});
        return apps;
    }
    std::shared_ptr<FileItem> root() const { return FileItem::FromPath(mRoot.string()); }

    fixtures::TempDir mDir;
    fs::path mRoot = mDir / "locale";
};

// A writer's work on the registry and a reader of published snapshots on another thread at the
// same time. Each snapshot the reader took answers, afterwards, exactly what it answered during
// the work, and the last one published answers what a registry that did the same work alone
// answers. Run under the thread checker in CI.
TEST_F(CatalogueSnapshotTest, ReadersOfSnapshotsSeeNoWriteOfTheRegistry) {
    struct Row {
        const char* name;
        // Work done before the reader starts, and the work it reads beside.
        std::function<void(TranslatedApps&, const std::shared_ptr<FileItem>&)> before;
        std::function<void(TranslatedApps&, const std::shared_ptr<FileItem>&)> work;
    };
    const auto import = [](TranslatedApps& apps, const std::shared_ptr<FileItem>& item) {
        apps.AddDir(item);
    };
    const auto loadFrench = [](TranslatedApps& apps, const std::shared_ptr<FileItem>&) {
        apps.OnlyLangs = codes({"en", "de", "fr"});
        apps.LoadLanguages(codes({"fr"}));
        apps.PrepareSearch("en");
    };
    int asked = 0;
    const Row rows[] = {
        {"search and lookup during an import", nullptr, import},
        {"search then a language change", import, loadFrench},
        {"lookup during search preparation", import,
         [](TranslatedApps& apps, const std::shared_ptr<FileItem>&) { apps.PrepareSearch("en"); }},
        {"export during a second import", import,
         [&](TranslatedApps& apps, const std::shared_ptr<FileItem>& item) {
             apps.AddDir(FileItem::FromPath(
                 (std::filesystem::path(VERBARIUM_SOURCE_DIR) / "samples").string()));
             apps.AddDir(item);
         }},
        {"cancel during language loading", import,
         [&](TranslatedApps& apps, const std::shared_ptr<FileItem>&) {
             asked = 0;
             apps.Stopping = [&] { return ++asked > 7; };
             apps.LoadLanguages(nullptr);
             apps.Stopping = nullptr;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto apps = registry();
        auto quiet = registry();
        if (row.before) {
            row.before(*apps, root());
            row.before(*quiet, root());
        }
        std::atomic<bool> done = false;
        std::vector<std::pair<std::shared_ptr<const CatalogueSnapshot>, std::vector<std::string>>>
            seen;
        std::thread reader([&] {
            do {
                auto snapshot = apps->Published();
                auto answers = readAll(snapshot);
                seen.emplace_back(std::move(snapshot), std::move(answers));
            } while (!done.load());
        });
        row.work(*apps, root());
        done = true;
        reader.join();
        row.work(*quiet, root());

        ASSERT_FALSE(seen.empty());
        for (const auto& [snapshot, answers] : seen)
            ASSERT_EQ(readAll(snapshot), answers);
        EXPECT_EQ(readAll(apps->Published()), readAll(quiet->Snapshot()));
        EXPECT_EQ(apps->Published()->Count(), quiet->Count());
    }
}

// A search's results keep the tables they refer to, and what they say, after the registry has
// moved on and the snapshot they came from is let go.
TEST_F(CatalogueSnapshotTest, FoundStringsOutliveTheirSnapshotUnchanged) {
    auto apps = registry();
    apps->AddDir(root());
    FoundStrings found = apps->FindFound("en", "Cancel");
    const std::vector<std::string> before = lines(found.Rows());
    ASSERT_EQ(before.size(), 20u);  // the English of twenty domains
    apps->OnlyLangs = codes({"en", "de", "fr"});
    apps->LoadLanguages(nullptr);
    apps->PrepareSearch("en");
    apps.reset();
    EXPECT_EQ(lines(found.Rows()), before);
}

// A lookup visits only the catalogues whose keys may hold the row's key: those without it are
// passed over, and a catalogue changed after a lookup (a copy in its place, with a key it lacked)
// is found by the next one, while the snapshot taken before answers as it did.
TEST(CatalogueLookupTest, CatalogueGainingAKeyAfterALookupIsFound) {
    fixtures::TempDir dir;
    auto entries = [](std::initializer_list<std::pair<const char*, const char*>> list) {
        auto d = std::make_shared<TextTable>();
        for (const auto& [k, v] : list)
            d->Set(k, v);
        return d;
    };
    TranslatedApps apps;
    for (const char* name : {"One", "Two", "Three"}) {
        auto app =
            std::make_shared<AppTranslations>(name, FileItem::FromPath((dir / name).string()));
        app->AddTable("en", "Localizable", entries({{"Close", "Close"}, {name, name}}), nullptr);
        app->AddTable("de", "Localizable", entries({{"Close", "Schließen"}}), nullptr);
        apps.Register(app);
    }
    auto two = apps.App(1)->CopyForChange();
    two->perLang->Remove(Value("de"));
    ASSERT_TRUE(apps.Update(two));
    const Tuple one = apps.Find("en", "One").front();
    const Tuple close = apps.Find("en", "Close").front();
    EXPECT_EQ(lines(apps.GetTranslations(one)),
              std::vector<std::string>{"en|Localizable|One|One|One||"});
    const std::vector<std::string> before = lines(apps.GetTranslations(close));
    EXPECT_EQ(before.size(), 5u);
    const auto snapshot = apps.Snapshot();

    two = apps.App(1)->CopyForChange();
    two->AddTable("de", "Localizable", entries({{"Close", "Zumachen"}, {"One", "Eins"}}), nullptr);
    ASSERT_TRUE(apps.Update(two));
    EXPECT_EQ(lines(apps.GetTranslations(close)).size(), 6u);
    EXPECT_EQ(lines(apps.GetTranslations(one)),
              (std::vector<std::string>{"en|Localizable|One|One|One||",
                                        "de|Localizable|One|Eins|Two||"}));
    EXPECT_EQ(lines(snapshot->GetTranslations(close)), before);
}

}  // namespace
}  // namespace verbarium
