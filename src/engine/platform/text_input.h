// The platform's text input: at most one text field is attached; typed text goes to it.
#pragma once

#include <string>

namespace eng {

class TextFieldTTF;

class TextInput {
  public:
    static void attach(TextFieldTTF* field);
    // Detaches only if this field is the attached one.
    static void detach(TextFieldTTF* field);
    static TextFieldTTF* attached();
    // From the host / test harness (UTF-8).
    static void insertText(const std::string& text);
    static void deleteBackward();
};

}  // namespace eng
