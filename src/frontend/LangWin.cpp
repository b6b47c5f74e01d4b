#include "frontend/LangWin.h"

#include <QPointer>
#include <QVBoxLayout>

#include "catalogue/LanguageCodes.h"
#include "catalogue/LanguageSettings.h"
#include "frontend/AnchoredPanel.h"
#include "frontend/App.h"
#include "persistence/SmartPreferences.h"
#include "platform/Text.h"
#include "support/Helpers.h"

namespace verbarium::frontend {

namespace LS = LanguageSettings;

namespace {
QPointer<LangWin>& shared() {
    static QPointer<LangWin> instance;
    return instance;
}
}  // namespace

LangWin* LangWin::Instance(QWidget* parent) {
    if (shared().isNull())
        shared() = new LangWin(parent);
    return shared();
}

void LangWin::ReleaseInstance() {
    delete shared().data();
}

LangWin::LangWin(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Enter codes"));
    setWindowModality(Qt::WindowModal);
    setWindowFlags(Qt::Sheet | Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setSizeGripEnabled(false);

    // Drawn for a height of 147; the buttons follow the bottom edge, the rest the top edge.
    auto* panel = new AnchoredPanel(QSize(580, 147), this);
    using A = AnchoredPanel;
    auto* label1 = new QLabel(
        tr("Target language codes (\"en\" or \"es_419\"), separated by comma or space:"));
    langCodes = new QLineEdit;
    auto* label2 = new QLabel(tr("Search language code:"));
    langCode = new QLineEdit;
    cancelBut = new QPushButton(tr("Cancel"));
    okBut = new QPushButton(tr("OK"));
    langCodes->setObjectName(QStringLiteral("langCodes"));
    langCode->setObjectName(QStringLiteral("langCode"));
    okBut->setObjectName(QStringLiteral("okBut"));
    cancelBut->setObjectName(QStringLiteral("cancelBut"));
    panel->Place(label1, QRect(20, 14, 540, 20), A::Left | A::Top | A::Right);
    panel->Place(langCodes, QRect(20, 46, 540, 22), A::Left | A::Top | A::Right);
    panel->Place(label2, QRect(20, 80, 159, 20), A::Left | A::Top | A::Right);
    panel->Place(langCode, QRect(173, 79, 54, 22), A::Left | A::Top | A::Right);
    panel->Place(cancelBut, QRect(388, 107, 80, 20), A::Right | A::Bottom);
    panel->Place(okBut, QRect(480, 107, 80, 20), A::Right | A::Bottom);
    label2->lower();

    unknownLabel = new QLabel;
    unknownLabel->setObjectName(QStringLiteral("unknownLabel"));
    unknownLabel->setWordWrap(true);
    unknownLabel->setContentsMargins(20, 0, 20, 8);
    unknownLabel->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    layout->addWidget(unknownLabel);
    setMinimumSize(300, 147);
    resize(580, 147);

    okBut->setDefault(true);
    okBut->setAutoDefault(true);
    cancelBut->setAutoDefault(false);
    setTabOrder(langCodes, cancelBut);
    setTabOrder(cancelBut, okBut);
    setTabOrder(okBut, langCode);

    connect(langCodes, &QLineEdit::textChanged, this, [this] { checkInput(); });
    connect(langCode, &QLineEdit::textChanged, this, [this] { checkInput(); });
    connect(okBut, &QPushButton::clicked, this, [this] { okBut_Action(); });
    connect(cancelBut, &QPushButton::clicked, this, [this] { cancelBut_Action(); });
    open_();
}

void LangWin::open_() {
    SmartPreferences& prefs = App::Prefs();
    QStringList codes;
    for (const std::string& s : Helpers::StringValues(prefs.ValueAsArray(LS::kTargetCodes))) {
        codes << QString::fromStdString(s);
    }
    langCodes->setText(codes.join(QStringLiteral(", ")));
    QString search =
        QString::fromStdString(prefs.Value(LS::kSearchCode, LS::kDefaultSearchCode).StringValue());
    const std::string base = prefs.Value(LS::kBaseCode, LS::kDefaultBaseCode).StringValue();
    if (!Text::Equals(base, "en"))
        search += QStringLiteral(", ") + QString::fromStdString(base);
    langCode->setText(search);
    checkInput();
}

QStringList LangWin::cleanupCodes(const QString& text) {
    QStringList out;
    for (const std::string& code : LS::CleanupCodes(text.toStdString())) {
        out << QString::fromStdString(code);
    }
    return out;
}

QStringList LangWin::chosenCodes() const {
    return cleanupCodes(langCodes->text());
}

void LangWin::SetKnownCodes(const std::vector<std::string>& codes) {
    mKnownCodes.clear();
    for (const std::string& c : codes)
        mKnownCodes << QString::fromStdString(c);
    checkInput();
}

void LangWin::checkInput() {
    okBut->setEnabled(!chosenCodes().isEmpty() && !langCode->text().trimmed().isEmpty());
    // Codes no imported catalogue holds: allowed (a later import may bring them), but said.
    QStringList unknown;
    if (!mKnownCodes.isEmpty()) {
        QStringList typed = chosenCodes();
        const QStringList search = cleanupCodes(langCode->text());
        if (!search.isEmpty())
            typed << search.first();
        for (const QString& code : typed) {
            if (code == QStringLiteral("*"))
                continue;
            const QString normal =
                QString::fromStdString(LanguageCodes::Normalise(code.toStdString()));
            if (!mKnownCodes.contains(normal, Qt::CaseInsensitive) &&
                !unknown.contains(code, Qt::CaseInsensitive)) {
                unknown << code;
            }
        }
    }
    unknownLabel->setText(
        tr("No imported application holds: %1").arg(unknown.join(QStringLiteral(", "))));
    unknownLabel->setVisible(!unknown.isEmpty());
    setFixedHeight(147 + (unknown.isEmpty() ? 0 : unknownLabel->sizeHint().height()));
}

void LangWin::okBut_Action() {
    SmartPreferences& prefs = App::Prefs();
    std::vector<std::string> codes;
    for (const QString& c : chosenCodes())
        codes.push_back(c.toStdString());
    prefs.SetValue(LS::kTargetCodes, MakeStringArray(codes));
    const std::string search = Text::Trim(langCode->text().toStdString());
    const std::string stored = prefs.Value(LS::kSearchCode, LS::kDefaultSearchCode).StringValue();
    if (!Text::Equals(search, stored)) {
        const std::vector<std::string> parts = LS::CleanupCodes(search);
        if (!parts.empty())
            prefs.SetValue(LS::kSearchCode, parts[0]);
        if (parts.size() >= 2)
            prefs.SetValue(LS::kBaseCode, parts[1]);
    }
    hasChanged = true;
    done(QDialog::Accepted);
}

void LangWin::cancelBut_Action() {
    hasChanged = false;
    done(QDialog::Rejected);
}

void LangWin::reject() {
    // Escape and closing the sheet are Cancel.
    hasChanged = false;
    QDialog::reject();
}

}  // namespace verbarium::frontend
