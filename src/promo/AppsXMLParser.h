// Reads the promotion catalogue: a sequence of "gift" elements, each one app.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/services/SAXParser.h"
#include "promo/AppDetail.h"

// An element's text replaces the field of that name in the entry being built, whatever order the
// children come in; the end of a "gift" element closes the entry. Text is gathered over the whole
// element and trimmed, so an indented catalogue reads the same as a compact one.
class AppsXMLParser : public zen::SAXDelegator {
public:
    // False when the text is not well-formed XML; the entries read up to the fault stay readable
    // but callers treat such a catalogue as unreadable.
    bool parseWithString(std::string_view xml);
    const std::vector<AppDetail>& getInfo() const { return apps_; }

    void startElement(const std::string& name, const zen::SAXAttributes& attributes) override;
    void endElement(const std::string& name) override;
    void textHandler(std::string_view text) override;

    // Leading decimal digits (after an optional sign), saturated to the 32-bit range; 0 for none.
    static int32_t leadingInt(std::string_view text);

private:
    void store(const std::string& name, const std::string& text);

    std::vector<AppDetail> apps_;
    AppDetail building_;
    std::string currentName_;
    std::string text_;
    bool sawText_ = false;
};
