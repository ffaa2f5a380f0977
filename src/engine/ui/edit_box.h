#pragma once
// A one-box text field: a stretchable background, the text (or the placeholder while empty) in a
// system-font label. A tap on the box gives it the keyboard focus; typed text goes in up to the
// maximum length (characters, not bytes); Return ends editing. Anchor (0.5, 0.5). The text shows
// only inside the box; a text too long for it shows its end, where typing goes on.

#include <functional>
#include <string>
#include <string_view>

#include "engine/backend/text_input.h"
#include "engine/core/node.h"
#include "engine/core/touch.h"
#include "engine/ui/clipping_node.h"
#include "engine/ui/label.h"
#include "engine/ui/nine_slice.h"

namespace engine {

class EditBox : public Node, public TextInputSink {
  public:
    enum class InputMode { Any, SingleLine };
    enum class ReturnType { Default, Done, Send, Search, Go };

    // `pressed` shows while the box has the focus (the normal one when null).
    static Ptr<EditBox> create(Size size, Ptr<NineSlice> normal, Ptr<NineSlice> pressed = nullptr);
    EditBox(Size size, Ptr<NineSlice> normal, Ptr<NineSlice> pressed);

    void setText(std::string_view text);
    const std::string& text() const { return text_; }
    void setPlaceHolder(std::string_view text);
    const std::string& placeHolder() const { return placeholder_; }
    void setFont(std::string_view name, float size);
    void setFontColor(Color3B color);
    void setPlaceholderFont(std::string_view name, float size);
    void setPlaceholderFontColor(Color3B color);
    // Characters; 0 or less: no limit.
    void setMaxLength(int length) { maxLength_ = length; }
    int maxLength() const { return maxLength_; }
    void setInputMode(InputMode mode) { mode_ = mode; }
    void setReturnType(ReturnType type) { returnType_ = type; }
    ReturnType returnType() const { return returnType_; }

    bool hasFocus() const { return focus_; }
    // Takes the keyboard focus, as a tap does.
    void beginEditing();
    // Gives it up.
    void endEditing();

    std::function<void(EditBox&)> onEditingBegan;
    std::function<void(EditBox&)> onEditingEnded;
    std::function<void(EditBox&, const std::string&)> onTextChanged;
    std::function<void(EditBox&)> onReturn;

    // Keyboard input (from the back end while focused).
    void insertText(std::string_view utf8) override;
    void deleteBackward() override;
    void submit() override;
    void focusLost() override;

    void onEnter() override;
    void onExit() override;

    // What shows in the box now (text, or placeholder while empty).
    const Label* shownLabel() const;

  protected:
    ~EditBox() override;

  private:
    void refresh();

    std::string text_;
    std::string placeholder_;
    int maxLength_ = 0;
    InputMode mode_ = InputMode::Any;
    ReturnType returnType_ = ReturnType::Default;
    bool focus_ = false;
    Ptr<NineSlice> normal_, pressed_;          // also children
    Ptr<Label> textLabel_, placeholderLabel_;  // in the window
    Ptr<ClippingNode> window_;                 // child: clips the labels to the box
    Ptr<TouchListener> listener_;
};

}  // namespace engine
