#pragma once
#include "Server/model/Context.h"

#include <memory>

namespace DmControl {

// The services of a process that only makes pictures from its command line:
// those of the editor without its interaction states, windows and desktop;
// a picture job's progress goes to the terminal.
std::unique_ptr<ContextServices> MakePictureServices();

// Wires what pictures need: the context builds the picture services, shapes
// get the renderer's components and scenes read charts. Call once at start,
// before the context is built, instead of InstallProductServices.
void InstallPictureServices();
// The same for a batch job's picture process, whose pictures show no
// progress of their own (the job shows it).
void InstallPictureProcessServices();

} // namespace DmControl
