/*
 * Runs a custom command at once, ignoring null or empty ones.
 */
#include "engine/render/renderer.h"

#include "engine/render/render_command.h"

namespace eng {

void Renderer::addCommand(CustomCommand* command) {
    if (command && command->func) command->func();
}

}  // namespace eng
