// The platform's text input: at most one receiver (a text field) is attached; typed text goes to
// it. The platform knows receivers only through this interface: a field attaches itself.
#pragma once

#include <string>

namespace eng {

class TextInputReceiver {
  public:
    // UTF-8 text typed on the platform's keyboard.
    virtual void insertText(const std::string& text) = 0;
    virtual void deleteBackward() = 0;

  protected:
    ~TextInputReceiver() = default;
};

class TextInput {
  public:
    static void attach(TextInputReceiver* receiver);
    // Detaches only if this receiver is the attached one.
    static void detach(TextInputReceiver* receiver);
    static TextInputReceiver* attached();
    // From the host / test harness (UTF-8).
    static void insertText(const std::string& text);
    static void deleteBackward();
};

}  // namespace eng
