// Sizes on screen are fractions of the screen's height: these helpers apply them.
#pragma once

namespace eng {
class Node;
}

namespace screenkit {

// Which side of a node's content a size is given for.
enum class Side { Height, Width };

// Scales node uniformly so that its content's side is size points long. Does nothing for a node
// whose side is 0 (an image that failed to load), rather than dividing by zero.
void scaleSideTo(eng::Node* node, float size, Side side = Side::Height);
// The same with size = fraction of the parent's height; does nothing without a parent.
void scaleToParentHeight(eng::Node* node, float fraction, Side side = Side::Height);

}  // namespace screenkit
