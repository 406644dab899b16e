// A one-line text box the player types into: placeholder, fonts, colours, a length limit in
// characters, and a delegate told about every change. Tapping it takes the text input focus.
#pragma once

#include <string>

#include "engine/ui/EditBoxDelegate.h"
#include "engine/ui/ImageRenderer.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Widget.h"

namespace zen {

class EventListenerTouchOneByOne;
class Label;

class EditBox : public Widget, public TextInputClient {
public:
    enum class InputMode { Any, EmailAddress, Numeric, PhoneNumber, Url, Decimal, SingleLine };
    enum class InputFlag { None, Password, Sensitive, InitialCapsWord, InitialCapsSentence, InitialCapsAllCharacters, LowercaseAllCharacters };
    enum class ReturnType { Default, Done, Send, Search, Go, Next };

    static EditBox* create(const Size& size, const std::string& background = "",
                           TextureResType type = TextureResType::Local);

    bool init() override;
    ~EditBox() override;

    // Longer text is cut to the maximum length, at a character boundary.
    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    // Text the box starts with that the player types over rather than after: it is the box's
    // text (getText) until the first key typed, which replaces it whole (a delete clears it).
    // While the box is being edited it shows as selected.
    void setStartText(const std::string& text);
    bool isStartTextPending() const { return startTextPending_; }

    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeholder_; }

    void setFont(const std::string& fontFile, float size);
    void setFontName(const std::string& fontFile) { setFont(fontFile, fontSize_); }
    void setFontSize(float size) { setFont(fontFile_, size); }
    void setFontColor(const Color3B& color) { setFontColor(Color4B(color, 255)); }
    void setFontColor(const Color4B& color);
    const Color4B& getFontColor() const { return fontColor_; }
    void setPlaceholderFont(const std::string& fontFile, float size);
    void setPlaceholderFontName(const std::string& fontFile) { setPlaceholderFont(fontFile, placeholderSize_); }
    void setPlaceholderFontSize(float size) { setPlaceholderFont(placeholderFont_, size); }
    void setPlaceholderFontColor(const Color3B& color) { setPlaceholderFontColor(Color4B(color, 255)); }
    void setPlaceholderFontColor(const Color4B& color);
    const Color4B& getPlaceholderFontColor() const { return placeholderColor_; }

    // In characters as the player sees them (an emoji with its skin tone is one); 0 or less = no
    // limit.
    void setMaxLength(int length);
    int getMaxLength() const { return maxLength_; }

    // Numeric modes accept only what their numbers are written with; a password shows dots.
    void setInputMode(InputMode mode) { inputMode_ = mode; }
    InputMode getInputMode() const { return inputMode_; }
    void setInputFlag(InputFlag flag);
    InputFlag getInputFlag() const { return inputFlag_; }
    void setReturnType(ReturnType type) { returnType_ = type; }
    ReturnType getReturnType() const { return returnType_; }

    // Not owned; the delegate must outlive the box or be reset to null.
    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }
    EditBoxDelegate* getDelegate() const { return delegate_; }

    // Takes / gives up the text input focus (a tap on the box / a tap elsewhere does the same).
    void openKeyboard();
    void closeKeyboard();
    bool isEditing() const { return TextInput::shared().client() == this; }

    // What the box shows: the text (or dots), else the placeholder.
    Label* getTextLabel() const { return label_; }
    bool isShowingPlaceholder() const { return text_.empty(); }
    // While editing, a blinking caret stands after the text; a text wider than the box slides
    // left so its end (and the caret) stays in view. Not editing, the text's start shows.
    Node* getCaret() const { return caret_; }
    Node* getSelection() const { return selection_; }
    // Room between the box's left and right edges and the text: a share of its height, so the
    // text clears the frame's border and rounded corners.
    float textPadding() const;

    // TextInputClient
    void insertText(std::string_view utf8) override;
    void deleteBackward() override;
    void submitText() override;
    void inputDetached() override;

    void onEnter() override;
    void onExit() override;
    void visit(DrawContext& ctx, const AffineTransform& parentWorld, const DrawState& inherited) override;

    static constexpr float kTextPadding = 6.0f;  // the least padding, for very low boxes
    static constexpr float kTextPaddingShare = 0.25f;
    static constexpr float kCaretWidth = 3.0f;
    static constexpr float kCaretBlink = 0.5f;  // seconds shown, then as long hidden

protected:
    Widget* createCloneInstance() const override;
    void copyProperties(const Widget* from) override;
    bool isProtectedChild(const Node* child) const override;
    bool clipsChildren() const override { return true; }
    void onSizeChanged() override;
    void onTapped() override { openKeyboard(); }

private:
    void refreshLabel();
    void layoutText();
    void startCaret();
    void stopCaret();
    // The first key typed over a pending start text takes it away.
    void dropStartText();
    void notifyChanged();
    std::string filterInput(std::string_view utf8) const;
    void watchOutsideTouches(bool on);

    ImageRenderer* background_ = nullptr;
    Label* label_ = nullptr;
    Node* caret_ = nullptr;
    Node* selection_ = nullptr;
    bool startTextPending_ = false;
    std::string text_;
    std::string placeholder_;
    std::string fontFile_;
    float fontSize_ = 24;
    Color4B fontColor_ = Color4B::WHITE;
    std::string placeholderFont_;
    float placeholderSize_ = 24;
    Color4B placeholderColor_{166, 166, 166, 255};
    int maxLength_ = 0;
    InputMode inputMode_ = InputMode::Any;
    InputFlag inputFlag_ = InputFlag::None;
    ReturnType returnType_ = ReturnType::Default;
    EditBoxDelegate* delegate_ = nullptr;
    RefPtr<EventListenerTouchOneByOne> outsideListener_;
    bool destroying_ = false;
};

}  // namespace zen
