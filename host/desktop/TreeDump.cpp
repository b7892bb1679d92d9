#include "host/desktop/TreeDump.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "ui/Game/src/TzNode.h"
#include "engine/base/Array.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"

namespace tzgame {

namespace {
// The node's own C++ class, without its namespace; then, for a toolkit node whose runtime
// class record is that of a base (a game class without a record of its own), the record,
// and a mark on nodes the engine added for itself.
std::string className(const engine::Node& node) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : typeid(node).name();
    const size_t colon = name.rfind("::");
    if (colon != std::string::npos) name = name.substr(colon + 2);
    if (auto* tz = dynamic_cast<const TzEngine::TzNode*>(&node)) {
        const std::string record = tz->getRuntimeClass()->m_lpszClassName;
        if (record != name) name += " record=" + record;
    }
    if (node.getIsInternal()) name += " internal";
    return name;
}

void dumpNode(const engine::Node& node, int depth, std::string& out) {
    const auto* layer = dynamic_cast<const engine::Layer*>(&node);
    const engine::Point& p = node.getPosition();
    const engine::Size& s = node.getContentSize();
    char line[256];
    std::snprintf(line, sizeof line, " tag=%d pos=(%g,%g) size=(%g,%g) visible=%d touch=%d\n",
                  node.getTag(), p.x, p.y, s.width, s.height, node.getIsVisible() ? 1 : 0,
                  layer && layer->getIsTouchEnabled() ? 1 : 0);
    // The class name is joined outside the fixed buffer, so a long one cannot cut off the numbers.
    out += std::string(depth * 2, ' ') + className(node) + line;
    if (engine::Array* children = node.getChildren()) {
        for (unsigned i = 0; i < children->count(); ++i) {
            if (auto* child = dynamic_cast<engine::Node*>(children->objectAtIndex(i))) {
                dumpNode(*child, depth + 1, out);
            }
        }
    }
}
}  // namespace

std::string dumpNodeTree(const engine::Node* root) {
    std::string out;
    if (root) dumpNode(*root, 0, out);
    return out;
}

}  // namespace tzgame
