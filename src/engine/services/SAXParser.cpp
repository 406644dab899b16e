// expat glue: coalesces text runs and turns parse failures into a message with a line number.
#include "engine/services/SAXParser.h"

#include <expat.h>

#include <algorithm>
#include <exception>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

namespace zen {

// Drives expat over text held in memory and passes its events to a delegator. parse() keeps a
// Callbacks on its stack and registers it as expat's user data, which is how the static handlers
// reach the delegator, the text gathered so far and a caught exception. onText() just gathers;
// onStart() and onEnd() deliver that text before their own event, so events keep document order.
// parseFile() and the byte overload end in the same string_view parse().
struct SAXParser::Callbacks {
    XML_Parser parser = nullptr;
    SAXDelegator* delegator = nullptr;
    std::string text;
    std::exception_ptr failure;

    void flushText() {
        bool blank = std::all_of(text.begin(), text.end(), [](char c) {
            return c == ' ' || c == '\t' || c == '\n' || c == '\r';
        });
        // An empty run counts as blank too. A run with other characters is passed on untrimmed: "
        // x " arrives with both spaces.
        if (!blank && delegator) delegator->textHandler(text);
        text.clear();
    }

    // A delegate that throws must not unwind through expat's C frames.
    template <typename F>
    static void guarded(void* user, F&& f) {
        auto* self = static_cast<Callbacks*>(user);
        // expat may still make some callbacks after XML_StopParser(); once a failure is held they
        // must not reach the delegator.
        if (self->failure) return;
        try {
            f(*self);
        } catch (...) {
            self->failure = std::current_exception();
            XML_StopParser(self->parser, XML_FALSE);
        }
    }

    static void onStart(void* user, const XML_Char* name, const XML_Char** attrs) {
        guarded(user, [&](Callbacks& self) {
            self.flushText();
            SAXAttributes attributes;
            // expat lists attributes as name, value, name, value and a closing null, hence the
            // step of two.
            for (int i = 0; attrs && attrs[i]; i += 2) attributes.emplace_back(attrs[i], attrs[i + 1]);
            if (self.delegator) self.delegator->startElement(name, attributes);
        });
    }

    static void onEnd(void* user, const XML_Char* name) {
        guarded(user, [&](Callbacks& self) {
            self.flushText();
            if (self.delegator) self.delegator->endElement(name);
        });
    }

    static void onText(void* user, const XML_Char* s, int len) {
        guarded(user, [&](Callbacks& self) { self.text.append(s, static_cast<std::size_t>(len)); });
    }
};

bool SAXParser::parse(std::string_view xml) {
    error_.clear();
    errorLine_ = 0;
    Callbacks callbacks;
    callbacks.delegator = delegator_;
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (!parser) {
        error_ = "out of memory";
        if (logErrors_) logError("xml", error_);
        return false;
    }
    callbacks.parser = parser;
    XML_SetUserData(parser, &callbacks);
    XML_SetElementHandler(parser, &Callbacks::onStart, &Callbacks::onEnd);
    XML_SetCharacterDataHandler(parser, &Callbacks::onText);

    // expat takes int lengths; feed large inputs in pieces.
    constexpr std::size_t kChunk = 1 << 20;
    bool ok = true;
    std::size_t offset = 0;
    // The body runs once even for empty input, so expat gets its final call and reports the
    // missing root element. An input of 2,621,440 bytes goes in as 1,048,576 twice and then
    // 524,288, with last true for the third piece.
    do {
        std::size_t n = std::min(kChunk, xml.size() - offset);
        bool last = offset + n == xml.size();
        if (XML_Parse(parser, xml.data() + offset, static_cast<int>(n), last) != XML_STATUS_OK) {
            ok = false;
            break;
        }
        offset += n;
    } while (offset < xml.size());

    // Position and message live in the parser, so they are read before it is freed. A delegator's
    // exception also stops expat but is not reported as bad XML.
    if (!ok && !callbacks.failure) {
        errorLine_ = static_cast<int>(XML_GetCurrentLineNumber(parser));
        error_ = "line " + std::to_string(errorLine_) + ", column " +
                 std::to_string(XML_GetCurrentColumnNumber(parser)) + ": " +
                 XML_ErrorString(XML_GetErrorCode(parser));
        if (logErrors_) logWarn("xml", "cannot parse: " + error_);
    }
    XML_ParserFree(parser);
    // Rethrown after the parser is freed, so the exception leaks nothing.
    if (callbacks.failure) std::rethrow_exception(callbacks.failure);
    return ok;
}

bool SAXParser::parse(const std::vector<std::uint8_t>& xml) {
    return parse(std::string_view(reinterpret_cast<const char*>(xml.data()), xml.size()));
}

bool SAXParser::parseFile(const std::string& name) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    if (path.empty()) {
        error_ = "file not found: " + name;
        errorLine_ = 0;
        if (logErrors_) logWarn("xml", error_);
        return false;
    }
    return parse(FileUtils::getInstance()->getDataFromFile(path));
}

}  // namespace zen
