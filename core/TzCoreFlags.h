// Flags of the core services shared with the client library.
#pragma once

// Set to 1 by the start-up code when the GL context came back and every texture was
// reloaded, so tile maps rebuild their cached map textures; whoever rebuilds resets it to 0.
// Initially 0. Main thread only.
extern int s_need_to_reflash_map_texture;
