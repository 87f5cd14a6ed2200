#pragma once
#include "Server/model/Context.h"

#include <memory>

namespace DmControl {

// The editor's own services: the ready state, the command history, the
// OpenGL renderer, the PowerPoint renderer, the image description, the
// document scene, the user options and the reporter.
std::unique_ptr<ContextServices> MakeProductServices();

// Wires the product together: the context builds the product's services,
// shapes get the renderer's components and scenes read charts. Call once at start, before the
// context is built.
void InstallProductServices();

} // namespace DmControl
