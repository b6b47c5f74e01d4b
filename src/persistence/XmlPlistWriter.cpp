/*
 * Serialises a tree of Plist objects as an XML property list indented with tabs. WriteXmlPlist
 * lays down the header and the plist element, and writeValue walks the tree depth first, appending
 * to one string that Writer holds by reference. Strings and dictionary keys go through
 * Writer::text, which escapes them and applies the policy for characters XML cannot hold. Values
 * the format cannot express raise an exception, and as the string is local to WriteXmlPlist, the
 * caller never receives a partial document.
 */
#include "persistence/XmlPlistWriter.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/Base64.h"
#include "platform/DateTime.h"
#include "platform/Exceptions.h"
#include "platform/Text.h"
#include "platform/XmlText.h"

namespace verbarium::CoreFoundation {

namespace {

// One Writer serves a whole WriteXmlPlist call and is passed by reference through the recursion.
// Out is a reference, which is why the const method can append to it.
struct Writer {
    XmlPlistText Policy;
    std::string& Out;
    // The key whose value is being written, for a message.
    std::string_view Key;

    void text(std::string_view s) const {
        std::size_t bad = XmlText::FindUnrepresentable(s);
        if (bad == std::string_view::npos) {
            XmlText::AppendEscaped(Out, s);
            return;
        }
        if (Policy == XmlPlistText::Refuse) {
            const std::string where =
                Key.empty() ? std::string("A text") : "The value of \"" + std::string(Key) + "\"";
            throw UnsupportedFormatException(where + " holds " + XmlText::DescribeAt(s, bad) +
                                             ", which an XML property list cannot hold.");
        }
        // For our own reader only: it takes references to control characters back, and it reads
        // a text only up to a zero character anyway.
        while (bad != std::string_view::npos) {
            // Each round writes the good stretch before the bad character, deals with that
            // character and drops both from s. For "a", character 1, "b" it writes "a" and a
            // reference, and leaves "b" for the call after the loop.
            XmlText::AppendEscaped(Out, s.substr(0, bad));
            const auto c = static_cast<unsigned char>(s[bad]);
            if (c == 0)
                return;
            std::size_t length = 1;
            if (c < 0x20) {
                XmlText::AppendReference(Out, c);
            } else {
                // Not UTF-8, or U+FFFE / U+FFFF: the escaping writes U+FFFD for what it takes.
                std::size_t at = bad;
                // DecodeAt moves at past the sequence it reads, so the difference is the number of
                // bytes to replace in one step.
                Text::DecodeAt(s, at);
                length = at - bad;
                XmlText::AppendEscaped(Out, s.substr(bad, length));
            }
            s.remove_prefix(bad + length);
            bad = XmlText::FindUnrepresentable(s);
        }
        XmlText::AppendEscaped(Out, s);
    }
};

std::string realText(double d) {
    if (std::isnan(d))
        return "nan";
    if (std::isinf(d))
        return d > 0 ? "+infinity" : "-infinity";
    char buf[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // such as "0.1", whatever the locale. That takes at most 24 characters, so buf is large
    // enough.
    const auto res = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, res.ptr);
}

void writeValue(Writer& w, CFTypeRef ref, int depth) {
    std::string& out = w.Out;
    const std::string indent(static_cast<std::size_t>(depth), '\t');
    out += indent;
    switch (CFGetTypeID(ref)) {
        case kCFStringTypeID:
            out += "<string>";
            w.text(static_cast<PlistString*>(ref)->Text());
            out += "</string>\n";
            return;
        case kCFNumberTypeID: {
            auto* n = static_cast<PlistNumber*>(ref);
            if (n->IsFloat()) {
                out += "<real>" + realText(n->ToDouble()) + "</real>\n";
            } else {
                out += "<integer>" + n->Text() + "</integer>\n";
            }
            return;
        }
        case kCFBooleanTypeID:
            out += static_cast<PlistBoolean*>(ref)->Value() ? "<true/>\n" : "<false/>\n";
            return;
        case kCFDateTypeID: {
            const double t = static_cast<PlistDate*>(ref)->AbsoluteTime();
            if (!IsPlistDate(t)) {
                throw UnsupportedFormatException(
                    "A date outside the years 1 to 9999 cannot be written to an XML property "
                    "list.");
            }
            // The date form has whole seconds only, so floor drops the fraction toward the earlier
            // second: 10.7 becomes 10 and -0.5 becomes -1.
            out += "<date>" +
                   DateTime::FromUtcSeconds1904(std::floor(t) + kCFAbsoluteTimeIntervalSince1904, 0)
                       .IsoUtc() +
                   "</date>\n";
            return;
        }
        case kCFDataTypeID:
            out += "<data>" + Base64::Encode(static_cast<PlistData*>(ref)->Bytes()) + "</data>\n";
            return;
        case kCFArrayTypeID:
        case kCFDictionaryTypeID:
            break;
        default:
            throw UnsupportedFormatException("A " + CFCopyTypeIDDescription(CFGetTypeID(ref)) +
                                             " cannot be written to an XML property list.");
    }
    // Leaves have returned by now, so a leaf at depth kMaxPlistDepth is still written. parseValue
    // draws the line at the same depth, so nesting accepted here can be read back.
    if (depth >= kMaxPlistDepth) {
        throw UnsupportedFormatException("A property list nested deeper than " +
                                         std::to_string(kMaxPlistDepth) +
                                         " levels cannot be written.");
    }
    if (auto* a = PlistCast<PlistArray>(ref)) {
        if (a->Count() == 0) {
            out += "<array/>\n";
            return;
        }
        out += "<array>\n";
        for (CFTypeRef item : a->Items())
            writeValue(w, item, depth + 1);
        out += indent + "</array>\n";
        return;
    }
    auto* d = static_cast<PlistDictionary*>(ref);
    if (d->Count() == 0) {
        out += "<dict/>\n";
        return;
    }
    out += "<dict>\n";
    for (std::size_t i = 0; i < d->Count(); ++i) {
        auto* key = PlistCast<PlistString>(d->KeyAt(i));
        if (key == nullptr) {
            throw UnsupportedFormatException(
                "A dictionary key that is not a string cannot be written to an XML property "
                "list.");
        }
        out += indent + "\t<key>";
        // Emptied first, so that a bad character in the key itself is not reported as part of the
        // previous key's value.
        w.Key = {};
        w.text(key->Text());
        out += "</key>\n";
        w.Key = key->Text();
        writeValue(w, d->ValueAt(i), depth + 1);
    }
    out += indent + "</dict>\n";
}

}  // namespace

// With Refuse, a character XML cannot hold makes the call throw; any other policy writes a
// substitute or, at a zero character, ends the text there.
std::string WriteXmlPlist(CFTypeRef root, XmlPlistText policy) {
    if (root == nullptr)
        throw NilObjectException("No property list to write.");
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    Writer w{policy, out, {}};
    writeValue(w, root, 0);
    out += "</plist>\n";
    return out;
}

}  // namespace verbarium::CoreFoundation
