// A text picture of a node tree for the simulator's inspector (host.dumpTree, --dump-tree):
// one line a node, children indented two spaces below their parent, in draw order:
//
//   <class> tag=<tag> pos=(<x>,<y>) size=(<w>,<h>) visible=<0|1> touch=<0|1>
//
// class: the toolkit's runtime class name for toolkit nodes, the engine class otherwise;
// position and size in points as the node holds them (parent space, y up).
#pragma once

#include <string>

namespace engine {
class Node;
}

namespace tzgame {

// "" for a null root.
std::string dumpNodeTree(const engine::Node* root);

}  // namespace tzgame
