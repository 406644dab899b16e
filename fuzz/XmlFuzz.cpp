// Fuzz target: the event-driven XML reader and the property-list reader on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/services/PlistReader.h"
#include "engine/services/SAXParser.h"

namespace {

// Touches everything it is handed so the sanitizers see any bad text or attribute view.
struct Sink : zen::SAXDelegator {
    void startElement(const std::string& name, const zen::SAXAttributes& attributes) override {
        total += name.size();
        for (const auto& [k, v] : attributes) total += k.size() + v.size();
    }
    void endElement(const std::string& name) override { total += name.size(); }
    void textHandler(std::string_view text) override {
        for (char c : text) total += static_cast<unsigned char>(c);
    }
    std::size_t total = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zen::setLogSink([](zen::LogLevel, std::string_view, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view xml(reinterpret_cast<const char*>(data), size);
    Sink sink;
    zen::SAXParser parser(&sink);
    bool ok = parser.parse(xml);
    if (!ok && parser.lastError().empty()) __builtin_trap();  // a failure must say why
    zen::ValueMap map = zen::PlistReader::readString(xml);
    for (const auto& [key, value] : map) sink.total += key.size() + value.asString().size();
    return 0;
}
