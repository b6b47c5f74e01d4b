/*
 * Flattens two reports into rows and writes them through one Table, which holds the differences
 * between the formats. Its constructor writes what precedes the rows, Row one record at a time and
 * the destructor what follows them, so the output is complete only once the Table has gone out of
 * scope, and the stream must still be alive then. The two Write functions choose the columns and
 * must give the fields in the order of the names.
 */
#include "catalogue/views/ReportExport.h"

#include <string>
#include <vector>

namespace verbarium::ReportExport {

namespace {

using ResultsExport::Format;

// Writes rows of fields named as names: TSV lines, JSON objects (the fields at listIndex, when
// set, as an array of the names joined there), or CSV records under a header.
class Table {
  public:
    Table(std::ostream& out, Format format, bool bom, std::vector<std::string> names,
          int listIndex = -1)
        : mOut(out), mFormat(format), mBom(bom), mNames(std::move(names)), mList(listIndex) {
        if (mFormat == Format::Csv) {
            if (mBom)
                mOut << "\xEF\xBB\xBF";
            for (std::size_t i = 0; i < mNames.size(); ++i)
                mOut << (i ? "," : "") << mNames[i];
            mOut << "\r\n";
        } else if (mFormat == Format::Json) {
            mOut << '[';
        }
    }

    // fields needs one entry per name, since it is read by the name's position; the entry at the
    // list column is only a placeholder. numeric may be shorter than the names: a flag past its
    // end means text.
    void Row(const std::vector<std::string>& fields, const std::vector<std::string>& list = {},
             const std::vector<bool>& numeric = {}) {
        const auto joined = [&] {
            std::string text;
            for (std::size_t a = 0; a < list.size(); ++a)
                text += (a ? ", " : "") + list[a];
            return text;
        };
        const auto isNumber = [&](std::size_t i) { return i < numeric.size() && numeric[i]; };
        switch (mFormat) {
            case Format::Json: {
                mOut << (mRows ? ",\n " : "") << '{';
                for (std::size_t i = 0; i < mNames.size(); ++i) {
                    mOut << (i ? "," : "") << ResultsExport::JsonString(mNames[i]) << ':';
                    // mList is -1 when no column is a list, which no index equals.
                    if (static_cast<int>(i) == mList) {
                        mOut << '[';
                        for (std::size_t a = 0; a < list.size(); ++a)
                            mOut << (a ? "," : "") << ResultsExport::JsonString(list[a]);
                        mOut << ']';
                    } else if (isNumber(i)) {
                        // Written bare, so the caller must supply valid JSON number text, as
                        // std::to_string does for a count.
                        mOut << fields[i];
                    } else {
                        mOut << ResultsExport::JsonString(fields[i]);
                    }
                }
                mOut << '}';
                break;
            }
            case Format::Csv:
                for (std::size_t i = 0; i < mNames.size(); ++i) {
                    // One branch makes a new string, so the conditional yields a temporary in both
                    // cases; binding it to the reference keeps it alive to the end of the loop
                    // body.
                    const std::string& field = static_cast<int>(i) == mList ? joined() : fields[i];
                    // A number skips CsvField, which with mBom set would turn it into text: 12
                    // would become ="12" before quoting.
                    mOut << (i ? "," : "")
                         << (isNumber(i) ? field : ResultsExport::CsvField(field, mBom));
                }
                mOut << "\r\n";
                break;
            default:
                for (std::size_t i = 0; i < mNames.size(); ++i) {
                    const std::string& field = static_cast<int>(i) == mList ? joined() : fields[i];
                    mOut << (i ? "\t" : "") << ResultsExport::TsvField(field);
                }
                mOut << '\n';
                break;
        }
        ++mRows;
    }

    // With no row written this still leaves a valid document, an empty array.
    ~Table() {
        if (mFormat == Format::Json)
            mOut << "]\n";
    }

  private:
    std::ostream& mOut;
    Format mFormat;
    bool mBom;
    std::vector<std::string> mNames;
    int mList;
    std::size_t mRows = 0;
};

}  // namespace

void WriteConsistency(std::ostream& out, const std::vector<ConsistencyReport::Item>& items,
                      Format format, bool bom) {
    Table table(out, format, bom, {"wording", "involved", "translation", "count", "apps"}, 4);
    const std::vector<bool> numeric{false, true, false, true, false};
    // A wording that five applications translate, three one way and two another, gives two rows:
    // "involved" is 5 in both, "count" is 3 in one and 2 in the other. An item without variants
    // gives no row.
    for (const ConsistencyReport::Item& item : items) {
        for (const ConsistencyReport::Variant& v : item.Variants) {
            table.Row({item.Wording, std::to_string(item.Apps.size()), v.Translation,
                       std::to_string(v.Apps.size()), std::string()},
                      v.Apps, numeric);
        }
    }
}

void WriteUntranslated(std::ostream& out, const UntranslatedReport::Report& report, Format format,
                       bool bom) {
    Table table(out, format, bom, {"app", "kind", "context", "key", "source", "value"});
    for (const UntranslatedReport::App& app : report.Apps) {
        for (const UntranslatedReport::Entry& e : app.Entries)
            table.Row({app.Name, UntranslatedReport::KindName(e.What), e.Context, e.Key, e.Source,
                       e.Value});
    }
}

}  // namespace verbarium::ReportExport
