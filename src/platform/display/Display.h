#pragma once

// The whole classic display list, for source files. Headers forward-declare what they need instead.

#include "platform/display/Bitmap.h"
#include "platform/display/Font.h"
#include "platform/display/Loader.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextField.h"
