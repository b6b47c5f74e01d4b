/*
 * Builds readable text for a value tree and names for type ids. CFCopyDescription starts describe
 * on the root, and describe appends to one shared output string while calling itself for array
 * items, dictionary keys and dictionary values. The indent and depth arguments grow together on
 * the way down: one sets the padding, the other stops the recursion. CFShow sends the same text to
 * the standard error stream.
 */
#include "persistence/PlistObject.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "persistence/PlistInternal.h"
#include "platform/DateTime.h"

// Readable descriptions (old-style property-list notation for containers) and type names.
namespace verbarium::CoreFoundation {

namespace {

// Escapes the quote, the backslash and three control characters, so that a quote inside the text
// cannot be taken for its end. Other bytes, including those of multi-byte UTF-8 characters, are
// copied as they are.
void appendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    out += '"';
}

void describe(CFTypeRef ref, int indent, int depth, bool topLevel, std::string& out) {
    static const char* const kHex = "0123456789abcdef";
    const std::string pad(static_cast<std::size_t>(indent) * 4, ' ');
    // Bounds the recursion: a container at the limit is shown as dots and its children are not
    // visited. Leaves at that depth are still written out.
    if (detail::isContainer(ref) && depth >= kMaxPlistDepth) {
        out += "...";
        return;
    }
    switch (CFGetTypeID(ref)) {
        // CFCopyDescription answers a nil root itself with an empty text, so this case serves a
        // nil met inside a container.
        case 0:
            out += "<nil>";
            break;
        case kCFNullTypeID:
            out += "<null>";
            break;
        case kCFBooleanTypeID:
            out += static_cast<PlistBoolean*>(ref)->Value() ? "true" : "false";
            break;
        case kCFNumberTypeID:
            out += static_cast<PlistNumber*>(ref)->Text();
            break;
        case kCFDateTypeID: {
            const double t = static_cast<PlistDate*>(ref)->AbsoluteTime();
            // The date conversion is tried for finite times alone. Adding the interval moves the
            // count of seconds to the 1904 starting point that FromUtcSeconds1904 expects.
            out += std::isfinite(t)
                       ? DateTime::FromUtcSeconds1904(t + kCFAbsoluteTimeIntervalSince1904, 0)
                                 .SQLDateTime() +
                             " +0000"
                       : std::string("<invalid date>");
            break;
        }
        case kCFDataTypeID: {
            out += '<';
            // The bytes must be read as unsigned: a negative char would index before the start of
            // kHex. Byte 0xAF gives 10 and 15, written as "af".
            for (unsigned char c : static_cast<PlistData*>(ref)->Bytes()) {
                out += kHex[c >> 4];
                out += kHex[c & 15];
            }
            out += '>';
            break;
        }
        case kCFStringTypeID: {
            const std::string& text = static_cast<PlistString*>(ref)->Text();
            // A string that is itself the root is given bare, so its description equals its text;
            // inside a container it is quoted to keep its limits visible.
            if (topLevel) {
                out += text;
            } else {
                appendQuoted(out, text);
            }
            break;
        }
        case kCFArrayTypeID: {
            auto* a = static_cast<PlistArray*>(ref);
            out += "(";
            for (std::size_t i = 0; i < a->Count(); ++i) {
                out += "\n" + pad + "    ";
                describe(a->At(i), indent + 1, depth + 1, false, out);
                // Commas stand between items, with none after the last, whereas each dictionary
                // entry below ends in a semicolon.
                if (i + 1 < a->Count())
                    out += ",";
            }
            // The closing bracket goes on its own line at the parent's padding, but an empty array
            // stays on one line as "()".
            out += a->Count() ? "\n" + pad + ")" : ")";
            break;
        }
        case kCFDictionaryTypeID: {
            auto* d = static_cast<PlistDictionary*>(ref);
            out += "{";
            for (std::size_t i = 0; i < d->Count(); ++i) {
                out += "\n" + pad + "    ";
                describe(d->KeyAt(i), indent + 1, depth + 1, false, out);
                out += " = ";
                describe(d->ValueAt(i), indent + 1, depth + 1, false, out);
                out += ";";
            }
            out += d->Count() ? "\n" + pad + "}" : "}";
            break;
        }
        case kCFURLTypeID:
            out += static_cast<PlistURL*>(ref)->Text();
            break;
        case kCFErrorTypeID: {
            auto* e = static_cast<PlistError*>(ref);
            out += "Error Domain=" + e->Domain() + " Code=" + std::to_string(e->Code()) + " ";
            appendQuoted(out, e->Description());
            break;
        }
        case kCFKeyedArchiverUIDTypeID:
            out += "<CFKeyedArchiverUID>{value = " +
                   std::to_string(static_cast<PlistUID*>(ref)->Value()) + "}";
            break;
        case kCFBundleTypeID:
            out += "CFBundle <" + static_cast<PlistBundle*>(ref)->Identifier() + ">";
            break;
        default:
            out += "<unknown>";
    }
}

}  // namespace

std::string CFCopyDescription(CFTypeRef ref) {
    if (ref == nullptr)
        return "";
    std::string out;
    describe(ref, 0, 0, true, out);
    return out;
}

// An unknown id, 0 for nil included, gives an empty text and not an error.
std::string CFCopyTypeIDDescription(CFTypeID typeID) {
    switch (typeID) {
        case kCFNullTypeID:
            return "CFNull";
        case kCFBooleanTypeID:
            return "CFBoolean";
        case kCFNumberTypeID:
            return "CFNumber";
        case kCFDateTypeID:
            return "CFDate";
        case kCFDataTypeID:
            return "CFData";
        case kCFStringTypeID:
            return "CFString";
        case kCFArrayTypeID:
            return "CFArray";
        case kCFDictionaryTypeID:
            return "CFDictionary";
        case kCFURLTypeID:
            return "CFURL";
        case kCFErrorTypeID:
            return "CFError";
        case kCFKeyedArchiverUIDTypeID:
            return "CFKeyedArchiverUID";
        case kCFBundleTypeID:
            return "CFBundle";
        default:
            return "";
    }
}

void CFShow(CFTypeRef ref) {
    const std::string text = CFCopyDescription(ref) + "\n";
    // Written by length, so a zero character inside a string does not cut the output short. A nil
    // reference prints an empty line.
    std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace verbarium::CoreFoundation
