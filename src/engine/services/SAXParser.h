// Event-driven XML reading on expat: element start and end and the text between them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zen {

using SAXAttributes = std::vector<std::pair<std::string, std::string>>;

class SAXDelegator {
public:
    virtual ~SAXDelegator() = default;
    virtual void startElement(const std::string& name, const SAXAttributes& attributes) = 0;
    virtual void endElement(const std::string& name) = 0;
    // Each run of text arrives in one piece, however the reader split it; runs made only of
    // whitespace (the indentation between elements) are not delivered.
    virtual void textHandler(std::string_view text) = 0;
};

// Malformed input stops the parse: the call returns false, logs one line and keeps the message
// with its line number for lastError(). Events before the error have been delivered.
class SAXParser {
public:
    explicit SAXParser(SAXDelegator* delegator = nullptr) : delegator_(delegator) {}
    void setDelegator(SAXDelegator* delegator) { delegator_ = delegator; }
    // For callers that log the failure themselves, with more context.
    void setLogErrors(bool on) { logErrors_ = on; }

    bool parse(std::string_view xml);
    bool parse(const std::vector<std::uint8_t>& xml);
    // Read through FileUtils (search paths apply).
    bool parseFile(const std::string& name);

    const std::string& lastError() const { return error_; }
    // 0 when the last parse succeeded.
    int errorLine() const { return errorLine_; }

private:
    struct Callbacks;
    SAXDelegator* delegator_;
    std::string error_;
    int errorLine_ = 0;
    bool logErrors_ = true;
};

}  // namespace zen
