// TzRoleNode: the node that carries a walking role on a tile map.
//
// Roles belong to the tile-map screens, whose role type this library does not define or
// make. So a role node can only hold no role: nodeWithRole and setRole are given null
// (scripts: nil) and getRole answers null. The class is here so that scripts written for
// those screens load and run; otherwise it is a plain toolkit node.
// Ownership: node() and nodeWithRole() return auto-released nodes. Main thread only.
#pragma once

#include "ui/Game/src/TzNode.h"

namespace TzEngine {

class TzRole;  // the tile-map role; never defined here

class TzRoleNode : public TzNode {
    DECLARE_TZ_CLASS(TzRoleNode)

    // A full-screen node without a role; null when init fails.
    static TzRoleNode* node();
    // node(); the role is ignored (none can exist).
    static TzRoleNode* nodeWithRole(TzRole* role);

    // Ignored: the node holds no role.
    virtual void setRole(TzRole* role) {}
    // Always null.
    virtual TzRole* getRole() { return nullptr; }
};

}  // namespace TzEngine
