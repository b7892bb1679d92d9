/*
 * Defines the header's shared flag, starting with no rebuild pending.
 */
#include "core/TzCoreFlags.h"

int s_need_to_reflash_map_texture = 0;
