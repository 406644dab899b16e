// Focus bookkeeping for typed text.
#include "engine/ui/TextInput.h"

namespace zen {

// Keeps one pointer to the focused client, forwards typed text, backspace and return to it, and
// reports when focus appears or disappears.
TextInput& TextInput::shared() {
    static TextInput instance;
    return instance;
}

void TextInput::attach(TextInputClient* client) {
    if (client == client_) return;
    TextInputClient* previous = client_;
    client_ = client;
    // client_ has already moved on, so a detach() made by the previous client here does nothing.
    if (previous) previous->inputDetached();
    // Moving straight from one client to another is not reported, so text entry stays on.
    if (onActivation_ && (previous == nullptr) != (client == nullptr)) onActivation_(client != nullptr);
}

void TextInput::detach(TextInputClient* client) {
    if (client && client == client_) attach(nullptr);
}

void TextInput::insertText(std::string_view utf8) {
    if (client_ && !utf8.empty()) client_->insertText(utf8);
}

void TextInput::backspace() {
    if (client_) client_->deleteBackward();
}

void TextInput::pressReturn() {
    if (client_) client_->submitText();
}

}  // namespace zen
