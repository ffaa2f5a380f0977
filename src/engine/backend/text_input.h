#pragma once
// Keyboard text for the one text field that has the focus. The field asks for the focus; the back
// end (the SDL window) turns text input on while some field holds it and feeds it typed text.

#include <string_view>

namespace engine {

class TextInputSink {
  public:
    virtual void insertText(std::string_view utf8) = 0;
    virtual void deleteBackward() = 0;
    // Return pressed.
    virtual void submit() = 0;
    // The focus went away (another field took it, or the keyboard was dismissed).
    virtual void focusLost() = 0;

  protected:
    ~TextInputSink() = default;
};

class TextInput {
  public:
    static TextInput& get();

    // The previous holder, if any, hears focusLost.
    void focus(TextInputSink* sink);
    // Drops the focus if `sink` holds it (without telling it).
    void release(TextInputSink* sink);
    // Dismisses the keyboard: the holder hears focusLost.
    void dismiss();
    TextInputSink* focused() const { return focused_; }

  private:
    TextInputSink* focused_ = nullptr;  // not owned: a field releases the focus before it goes
};

}  // namespace engine
