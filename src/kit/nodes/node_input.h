// A tap-to-edit, single-line text field built on the button: a tap (press and release on it)
// starts an edit, attaching the field to the platform's text input; any touch that begins
// outside ends it. An edit that ends with nothing typed keeps the text from before.
#pragma once

#include <functional>
#include <string>

#include "engine/core/color.h"
#include "engine/core/size.h"
#include "kit/nodes/node_button.h"

namespace eng {
class TextFieldTTF;
}

namespace vrk {

class VRKNodeInput : public VRKNodeButton {
  public:
    using EditCallback = std::function<void()>;

    ENG_CREATE_FUNC(VRKNodeInput)

    // Once after creation: a plain rectangle of size (tinted by the node colour), text in color
    // from the TrueType file font at half the field's height.
    void assemble(const eng::Size& size, const eng::Color3B& color, const std::string& font);
    using VRKNodeButton::assemble;

    std::string getText() const;
    void setText(const std::string& text);
    // Full opacity.
    void setTextColor(const eng::Color3B& color);

    bool getEditing() const { return editing_; }
    eng::TextFieldTTF* getTextField() const { return textField_; }
    void setOnBeginEdit(const EditCallback& callback) { onBeginEdit_ = callback; }
    EditCallback getOnBeginEdit() const { return onBeginEdit_; }
    void setOnEndEdit(const EditCallback& callback) { onEndEdit_ = callback; }
    EditCallback getOnEndEdit() const { return onEndEdit_; }

  protected:
    VRKNodeInput() = default;
    void beginEdit();
    void endEdit();

    eng::TextFieldTTF* textField_ = nullptr;  // a child of this node
    bool editing_ = false;
    std::string savedText_;
    EditCallback onBeginEdit_ = [] {};
    EditCallback onEndEdit_ = [] {};
};

}  // namespace vrk
