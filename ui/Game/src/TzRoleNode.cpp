/*
 * Makes auto-released role nodes; both factories take the same path, as the role argument is
 * dropped.
 */
#include "ui/Game/src/TzRoleNode.h"

namespace TzEngine {

IMPLEMENT_TZ_CLASS(TzRoleNode, TzNode)

TzRoleNode* TzRoleNode::node() {
    TzRoleNode* node = new TzRoleNode();
    node->autorelease();
    return node->init() ? node : nullptr;
}

TzRoleNode* TzRoleNode::nodeWithRole(TzRole* role) {
    return node();
}

}  // namespace TzEngine
