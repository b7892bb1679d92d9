// Node geometry helpers shared by the toolkit's users and exported to scripts as global
// functions: position, size, anchor, centring, lookup by a path of tags, a move action.
//
// Every function that takes a node does nothing (or returns a zero point or size, or
// null) for a null node.
#pragma once

#include "engine/base/Geometry.h"

namespace TzEngine {

class TzNode;

void setPos(TzNode* node, int x, int y);
void setSize(TzNode* node, int width, int height);
void setAP(TzNode* node, float x, float y);
engine::Size getNSzie(TzNode* node);
engine::Point getPos(TzNode* node);
// Centres the child on the parent: anchor (0.5, 0.5), position half the parent's size,
// each coordinate truncated to a whole number.
void centerToNode(TzNode* parent, TzNode* child);
// The node at a path of tags joined by "_" below `start` ("3_12": the child tagged 12 of
// the child tagged 3). Null when a child is missing or a tag is -1; `start` for "".
TzNode* uiByStrAPare(const char* path, TzNode* start);
// Runs the engine's move-to action on the node.
void moveTo(TzNode* node, int x, int y, float duration);

}  // namespace TzEngine
