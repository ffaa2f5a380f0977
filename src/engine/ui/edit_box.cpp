/*
 * Runs a text field that receives typing from TextInput and shows it in a label clipped to the
 * box. Typed, deleted and assigned text all pass through setText, which filters and cuts it and
 * then calls refresh, where labels and backgrounds are brought in line with text_ and focus_.
 * Editing starts in beginEditing, by tap or by call, and ends in focusLost, reached from outside
 * or through endEditing.
 */
#include "engine/ui/edit_box.h"

#include <algorithm>

#include "engine/core/director.h"
#include "engine/ui/layer_color.h"

namespace engine {

namespace {

constexpr float kPadding = 8;  // text inset from the box's left edge

// In UTF-8 the bytes after a character's first have the form 10xxxxxx, so counting the others
// counts characters: "é" is two bytes but one character.
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

int characterCount(std::string_view s) {
    int n = 0;
    for (unsigned char c : s) n += isContinuation(c) ? 0 : 1;
    return n;
}

}  // namespace

Ptr<EditBox> EditBox::create(Size size, Ptr<NineSlice> normal, Ptr<NineSlice> pressed) {
    return make<EditBox>(size, std::move(normal), std::move(pressed));
}

EditBox::EditBox(Size size, Ptr<NineSlice> normal, Ptr<NineSlice> pressed)
    : normal_(std::move(normal)), pressed_(std::move(pressed)) {
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(size);
    for (NineSlice* bg : {normal_.get(), pressed_.get()}) {
        if (!bg) continue;
        bg->setPreferredSize(size);
        bg->setPosition(size.width / 2, size.height / 2);
        addChild(share(bg), -1);
    }
    const float fontSize = size.height * 0.6f;
    textLabel_ = Label::create("", "Arail", fontSize);
    placeholderLabel_ = Label::create("", "Arail", fontSize);
    // The text shows only inside the box, less its padding.
    const Size window{std::max(0.0f, size.width - 2 * kPadding), size.height};
    window_ =
        ClippingNode::create(LayerColor::create({255, 255, 255, 255}, window.width, window.height));
    window_->setContentSize(window);
    window_->setPosition(kPadding, 0);
    addChild(window_, 1);
    for (Label* l : {textLabel_.get(), placeholderLabel_.get()}) {
        l->setAnchorPoint({0, 0.5f});
        l->setPosition(0, size.height / 2);
        window_->addChild(share(l));
    }
    listener_ = TouchListener::create();
    listener_->swallow = true;
    listener_->onBegan = [this](const Touch& t) {
        const Vec2 p = convertToNodeSpace(t.location);
        return Rect(0, 0, contentSize().width, contentSize().height).contains(p);
    };
    // The touch must also end inside the box; lifting the finger elsewhere does not start editing.
    listener_->onEnded = [this](const Touch& t) {
        const Vec2 p = convertToNodeSpace(t.location);
        if (Rect(0, 0, contentSize().width, contentSize().height).contains(p)) beginEditing();
    };
    refresh();
}

// beginEditing gave TextInput a bare pointer to this box, which must not outlive it.
EditBox::~EditBox() { TextInput::get().release(this); }

void EditBox::onEnter() {
    Node::onEnter();
    // The listener's callbacks hold a bare this, so it is registered only while the node is
    // running.
    Director::get().touches().addListener(listener_, this);
}

void EditBox::onExit() {
    Director::get().touches().removeListener(listener_.get());
    endEditing();
    Node::onExit();
}

void EditBox::setText(std::string_view text) {
    std::string t(text);
    if (mode_ == InputMode::SingleLine)
        std::erase_if(t, [](char c) { return c == '\n' || c == '\r'; });
    if (maxLength_ > 0 && characterCount(t) > maxLength_) {
        std::size_t cut = 0;
        // Stops at the first byte of the character after the last allowed one, so no character is
        // split. With a limit of 3, "abécd" is cut at byte 4, leaving "abé".
        for (int n = 0; cut < t.size(); ++cut) {
            if (!isContinuation(static_cast<unsigned char>(t[cut])) && n++ == maxLength_) break;
        }
        t.resize(cut);
    }
    // Typing into a full box ends here, since the cut gives back the same text, and onTextChanged
    // is not called.
    if (t == text_) return;
    text_ = std::move(t);
    refresh();
    if (onTextChanged) onTextChanged(*this, text_);
}

void EditBox::setPlaceHolder(std::string_view text) {
    placeholder_ = text;
    refresh();
}

void EditBox::setFont(std::string_view name, float size) {
    textLabel_->setFontName(name);
    textLabel_->setFontSize(size);
}

void EditBox::setFontColor(Color3B color) { textLabel_->setColor(color); }

void EditBox::setPlaceholderFont(std::string_view name, float size) {
    placeholderLabel_->setFontName(name);
    placeholderLabel_->setFontSize(size);
}

void EditBox::setPlaceholderFontColor(Color3B color) { placeholderLabel_->setColor(color); }

void EditBox::beginEditing() {
    if (focus_) return;
    focus_ = true;
    TextInput::get().focus(this);
    refresh();
    if (onEditingBegan) onEditingBegan(*this);
}

void EditBox::endEditing() {
    if (!focus_) return;
    // Should release itself call focusLost, the focus_ test there turns the second call into
    // nothing, and onEditingEnded runs once.
    TextInput::get().release(this);
    focusLost();
}

void EditBox::focusLost() {
    if (!focus_) return;
    focus_ = false;
    refresh();
    if (onEditingEnded) onEditingEnded(*this);
}

void EditBox::insertText(std::string_view utf8) { setText(text_ + std::string(utf8)); }

void EditBox::deleteBackward() {
    if (text_.empty()) return;
    // Steps back to the last character's first byte: in "aé" cut goes from 2 to 1, which leaves
    // "a".
    std::size_t cut = text_.size() - 1;
    while (cut > 0 && isContinuation(static_cast<unsigned char>(text_[cut]))) --cut;
    setText(std::string_view(text_).substr(0, cut));
}

void EditBox::submit() {
    // Outside SingleLine mode Return types a line break; the focus stays and onReturn is not
    // called.
    if (mode_ != InputMode::SingleLine) {
        insertText("\n");
        return;
    }
    // Runs before endEditing, so the handler still finds the box focused unless it ends editing
    // itself.
    if (onReturn) onReturn(*this);
    endEditing();
}

const Label* EditBox::shownLabel() const {
    return text_.empty() ? placeholderLabel_.get() : textLabel_.get();
}

void EditBox::refresh() {
    textLabel_->setString(text_);
    // Typing goes on at the end: a text longer than the window slides left to keep its end
    // (the caret) in view.
    const float over = textLabel_->contentSize().width - window_->contentSize().width;
    // A box 200 wide has a window of 184; a text 250 wide then sits at x = -66, its right end on
    // the window's edge.
    textLabel_->setPositionX(over > 0 ? -over : 0);
    placeholderLabel_->setString(placeholder_);
    textLabel_->setVisible(!text_.empty());
    placeholderLabel_->setVisible(text_.empty());
    // Without a pressed background the normal one stays visible in both states.
    if (pressed_) {
        pressed_->setVisible(focus_);
        if (normal_) normal_->setVisible(!focus_);
    }
}

}  // namespace engine
