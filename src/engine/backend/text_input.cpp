/*
 * Passes the keyboard focus between fields; focused_ changes before the old holder is told, so a
 * focusLost() that calls back in sees the new state.
 */
#include "engine/backend/text_input.h"

namespace engine {

TextInput& TextInput::get() {
    static TextInput input;
    return input;
}

void TextInput::focus(TextInputSink* sink) {
    if (focused_ == sink) return;
    TextInputSink* previous = focused_;
    focused_ = sink;
    if (previous) previous->focusLost();
}

void TextInput::release(TextInputSink* sink) {
    if (focused_ == sink) focused_ = nullptr;
}

void TextInput::dismiss() {
    TextInputSink* previous = focused_;
    focused_ = nullptr;
    if (previous) previous->focusLost();
}

}  // namespace engine
