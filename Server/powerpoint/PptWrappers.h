#pragma once
// Typed wrappers of the presentation program's objects: one member per
// property read, property write or method call, each one automation call
// by member name. An empty wrapper stands for no object and makes no call;
// a failed call raises Automation::DispatchException.
#include "Server/powerpoint/PptApplicationWrappers.h"
#include "Server/powerpoint/PptFormatWrappers.h"
#include "Server/powerpoint/PptShapeWrappers.h"
#include "Server/powerpoint/PptSlideWrappers.h"
#include "Server/powerpoint/PptTextWrappers.h"
#include "Server/powerpoint/PptWindowWrappers.h"
