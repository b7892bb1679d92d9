// Every action, for callers that use several.
#pragma once

#include "engine/scene/ActionManager.h"
#include "engine/scene/actions/Action.h"
#include "engine/scene/actions/ActionEase.h"
#include "engine/scene/actions/ActionInstant.h"
#include "engine/scene/actions/ActionInterval.h"
