// The one text-entry route: the window back-end feeds typed text here, the focused edit box gets it.
#pragma once

#include <functional>
#include <string_view>
#include <utility>

namespace zen {

// Whatever can take typed text (edit boxes). Main thread only.
class TextInputClient {
public:
    virtual ~TextInputClient() = default;
    virtual void insertText(std::string_view utf8) = 0;
    virtual void deleteBackward() = 0;
    virtual void submitText() = 0;
    // Focus moved elsewhere (another box attached, or detach()).
    virtual void inputDetached() {}
};

class TextInput {
public:
    static TextInput& shared();

    // Gives `client` the focus; the previous client is told it lost it. Null detaches.
    void attach(TextInputClient* client);
    // Drops the focus if `client` holds it (a box leaving the scene or being destroyed).
    void detach(TextInputClient* client);
    TextInputClient* client() const { return client_; }
    bool active() const { return client_ != nullptr; }

    // Back-end entries. Each is a no-op while nothing holds the focus.
    void insertText(std::string_view utf8);
    void backspace();
    void pressReturn();

    // The back-end starts or stops the platform's text entry (on-screen keyboard, IME) here.
    using ActivationHandler = std::function<void(bool active)>;
    void setActivationHandler(ActivationHandler handler) { onActivation_ = std::move(handler); }

private:
    TextInputClient* client_ = nullptr;
    ActivationHandler onActivation_;
};

}  // namespace zen
