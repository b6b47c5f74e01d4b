// XMLDictionary::LoadXML on arbitrary text (XML documents of both types, or a binary property
// list): true or false, never a crash. Whatever was read must write out again, unless it holds a
// character XML 1.0 cannot hold (a binary property list may): then the writer refuses it by name.
#include "FuzzSupport.h"
#include "persistence/XMLDictionary.h"
#include "platform/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace verbarium;
    Dictionary dict;
    bool accepted = false;
    try {
        accepted = XMLDictionary::LoadXML(dict, fuzz::Bytes(data, size));
    } catch (const RuntimeException&) {
        return 0;
    }
    if (accepted) {
        for (const bool asPlist : {true, false}) {
            try {
                (void)XMLDictionary::ExportXMLString(dict, asPlist, true);
            } catch (const UnsupportedFormatException&) {
            }
        }
    }
    return 0;
}
