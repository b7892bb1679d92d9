// What the generated binding code (from script/pkg/*.pkg) needs to see.
#pragma once

#include "TzString.h"
#include "TzBaseScene.h"
#include "TzNavigationController.h"
#include "TzNode.h"
#include "app/DisplayScale.h"
#include "app/GameScene.h"
#include "engine/base/Array.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "script/GlobalFunctions.h"
#include "script/LanguageTextParser.h"
#include "script/LuaData.h"
#include "script/LuaReCall.h"
#include "script/ScriptConstants.h"
#include "script/ToluaFix.h"

using namespace engine;
using namespace TzEngine;
