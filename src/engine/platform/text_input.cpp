/*
 * Keeps one pointer to the current receiver and forwards typed text and deletions to it; with none
 * attached, both are dropped.
 */
#include "engine/platform/text_input.h"

namespace eng {

namespace {
TextInputReceiver* gAttached = nullptr;  // not owned: a receiver detaches itself when destroyed
}

void TextInput::attach(TextInputReceiver* receiver) {
    gAttached = receiver;
}

void TextInput::detach(TextInputReceiver* receiver) {
    // A replaced receiver that detaches late leaves its successor attached.
    if (gAttached == receiver) gAttached = nullptr;
}

TextInputReceiver* TextInput::attached() {
    return gAttached;
}

void TextInput::insertText(const std::string& text) {
    if (gAttached) gAttached->insertText(text);
}

void TextInput::deleteBackward() {
    if (gAttached) gAttached->deleteBackward();
}

}  // namespace eng
