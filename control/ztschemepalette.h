#pragma once
// The widget palette that goes with an editor colour scheme, so that a host's panels,
// dialogs and the toolbar look like the editor: the style's own palette for the light
// scheme, a dark one with light text for the dark scheme.
#include <QPalette>

#include "render/ztstyles.h"

QPalette ZTSchemePalette(TZTColorScheme AScheme);
