/*
 * Forwards typed text and deletions to the attached field and drops them when there is none.
 */
#include "engine/platform/text_input.h"

#include "engine/scene/text_field.h"

namespace eng {

namespace {
TextFieldTTF* gAttached = nullptr;  // not retained: the field detaches itself when destroyed
}

void TextInput::attach(TextFieldTTF* field) {
    gAttached = field;
}

void TextInput::detach(TextFieldTTF* field) {
    // A field detaching late must not cut off another one attached after it.
    if (gAttached == field) gAttached = nullptr;
}

TextFieldTTF* TextInput::attached() {
    return gAttached;
}

void TextInput::insertText(const std::string& text) {
    if (gAttached) gAttached->insertText(text);
}

void TextInput::deleteBackward() {
    if (gAttached) gAttached->deleteBackward();
}

}  // namespace eng
