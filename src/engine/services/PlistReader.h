// Reads an XML property list whose top level is a dictionary into a ValueMap.
#pragma once

#include <string>
#include <string_view>

#include "engine/services/Value.h"

namespace zen {

// Understands dict, key, string, real, integer, true, false and array (date and data are kept
// as their text). Integers beyond 32 bits become doubles. A file that cannot be read or parsed,
// or whose top level is not a dictionary, gives an empty map and one log line.
class PlistReader {
public:
    static ValueMap readFile(const std::string& name);
    static ValueMap readString(std::string_view xml);
};

}  // namespace zen
