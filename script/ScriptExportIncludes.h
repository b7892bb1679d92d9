// What all generated binding code needs to see; each .pkg file includes its own class's
// header on top of this.
#pragma once

#include "core/TzString.h"
#include "engine/base/Array.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "script/BindingRuntime.h"

using namespace engine;
using namespace TzEngine;
