#include "frontend/WindowPreferences.h"

#include "catalogue/language/LanguageCodes.h"
#include "catalogue/views/LanguageSettings.h"
#include "persistence/SmartPreferences.h"
#include "support/Helpers.h"

namespace verbarium::frontend {

namespace LS = LanguageSettings;

void WindowPreferences::CompleteDefaults(SmartPreferences& prefs) {
    // A new preference file reads real bundles as the platform does; a file from before keeps
    // the mode it had (off unless the user turned it on).
    if (!prefs.HasKey(LS::kBaseCode) && !prefs.HasKey(LS::kTolerantImport))
        prefs.SetValue(LS::kTolerantImport, true);
    if (!prefs.HasKey(LS::kBaseCode))
        prefs.SetValue(LS::kBaseCode, LS::kDefaultBaseCode);
    if (!prefs.HasKey(LS::kSearchCode))
        prefs.SetValue(LS::kSearchCode, LS::kDefaultSearchCode);
    // A value the user stored is never written over, even one of an unexpected kind: it reads as
    // the defaults until the user chooses targets.
    const Value targets = prefs.Value(LS::kTargetCodes, Value());
    if (targets.IsNil() ||
        (targets.GetKind() == Value::Kind::Array && targets.AsArray()->Items.empty())) {
        prefs.SetValue(LS::kTargetCodes, MakeStringArray(LS::DefaultTargetCodes()));
    }
    // A new preference file also imports the translations this computer keeps.
    if (!prefs.HasKey(LS::kImportsAtLaunch)) {
        prefs.SetValue(LS::kImportsAtLaunch,
                       MakeStringArray(LS::DefaultImportsAtLaunchOnThisComputer()));
    }
}

std::string WindowPreferences::SearchCode(SmartPreferences& prefs) {
    return LanguageCodes::Normalise(
        prefs.Value(LS::kSearchCode, LS::kDefaultSearchCode).StringValue());
}

std::shared_ptr<Dictionary> WindowPreferences::Targets(SmartPreferences& prefs) {
    std::vector<std::string> codes = LS::StoredTargetCodes(prefs.Value(LS::kTargetCodes, Value()));
    if (codes.empty())
        codes = LS::DefaultTargetCodes();
    return LS::TargetSet(codes);
}

std::shared_ptr<Dictionary> WindowPreferences::LanguagesShown(SmartPreferences& prefs) {
    auto shown = Targets(prefs);
    if (shown)
        shown->SetValue(SearchCode(prefs), true);
    return shown;
}

namespace {

constexpr const char* kAppsShown = "Applications shown";
constexpr const char* kAppsHidden = "Applications hidden";

std::vector<std::string> storedPatterns(SmartPreferences& prefs, const char* key) {
    std::vector<std::string> patterns;
    const Value stored = prefs.Value(key, Value());
    if (stored.GetKind() != Value::Kind::Array)
        return patterns;
    for (const Value& item : stored.AsArray()->Items) {
        if (item.GetKind() == Value::Kind::String && !item.StringRef().empty())
            patterns.push_back(item.StringRef());
    }
    return patterns;
}

}  // namespace

AppFilter WindowPreferences::ApplicationFilter(SmartPreferences& prefs) {
    AppFilter filter;
    filter.Shown = storedPatterns(prefs, kAppsShown);
    filter.Hidden = storedPatterns(prefs, kAppsHidden);
    return filter;
}

void WindowPreferences::StoreApplicationFilter(SmartPreferences& prefs, const AppFilter& filter) {
    prefs.SetValue(kAppsShown, MakeStringArray(filter.Shown));
    prefs.SetValue(kAppsHidden, MakeStringArray(filter.Hidden));
}

}  // namespace verbarium::frontend
