#include "persistence/XmlPlistWriter.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/Base64.h"
#include "platform/DateTime.h"
#include "platform/Exceptions.h"

namespace verbarium::CoreFoundation {

namespace {

// A zero character cannot appear in XML, not even as a reference: the text is written up to it, as
// the conversion to dynamic values reads it anyway.
void appendEscaped(std::string& out, std::string_view text) {
    static const char* const hex = "0123456789ABCDEF";
    for (char c : text.substr(0, text.find('\0'))) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            // A raw carriage return would be normalised away by any XML reader.
            case '\r':
                out += "&#13;";
                break;
            case '\t':
            case '\n':
                out += c;
                break;
            default:
                if (u < 0x20 || u == 0x7F) {
                    out += "&#x";
                    if (u >= 0x10)
                        out += hex[u >> 4];
                    out += hex[u & 15];
                    out += ';';
                } else {
                    out += c;
                }
        }
    }
}

std::string realText(double d) {
    if (std::isnan(d))
        return "nan";
    if (std::isinf(d))
        return d > 0 ? "+infinity" : "-infinity";
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, res.ptr);
}

void writeValue(std::string& out, CFTypeRef ref, int depth) {
    const std::string indent(static_cast<std::size_t>(depth), '\t');
    out += indent;
    switch (CFGetTypeID(ref)) {
        case kCFStringTypeID:
            out += "<string>";
            appendEscaped(out, static_cast<PlistString*>(ref)->Text());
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
            writeValue(out, item, depth + 1);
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
        appendEscaped(out, key->Text());
        out += "</key>\n";
        writeValue(out, d->ValueAt(i), depth + 1);
    }
    out += indent + "</dict>\n";
}

}  // namespace

std::string WriteXmlPlist(CFTypeRef root) {
    if (root == nullptr)
        throw NilObjectException("No property list to write.");
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    writeValue(out, root, 0);
    out += "</plist>\n";
    return out;
}

}  // namespace verbarium::CoreFoundation
