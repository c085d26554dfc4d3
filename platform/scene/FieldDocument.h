#pragma once
// FieldDocument: a JSON text parsed by the scene loader's parser and read through
// FieldReader, for engine files that are not scenes (input scripts). The same
// texts are refused as in scene files: duplicate keys, numbers beyond a double,
// nesting deeper than MAX_DEPTH.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/FieldReader.h"

namespace engine {

class FieldDocument {
public:
    static constexpr size_t MAX_DEPTH = 512;  // arrays and objects inside one another

    // Why a text is not a document.
    struct Fault {
        std::string reason;  // "not valid JSON at line 1, column 20", "duplicate key \"t\"", ...
        std::string at;      // JSON pointer of the value at fault; empty for the text as a whole
        std::string detail;  // for parse errors, the parser's own words ("parse error at line 1, column 20:
                             // syntax error while parsing value - ..."); else empty
    };

    // Parses `text` (// and /* */ comments allowed when `comments`); nullptr with `fault` on failure.
    static std::unique_ptr<FieldDocument> Parse(std::string_view text, bool comments, Fault& fault);

    virtual ~FieldDocument() = default;
    // The top value, as a reader reporting into `context`; valid while this document lives.
    virtual FieldReader Reader(FieldReadContext& context) const = 0;
};

}  // namespace engine
