#pragma once
// Spreads route segments that share a channel. Segments of different routes on one line (or
// on lines closer than the spacing) whose extents overlap are one channel; they are ordered
// so that routes cross as little as they can (a segment that turns towards lower
// coordinates at an end of the shared stretch goes on the lower side), spaced apart, and
// kept within the free band between the obstacles on either side, with the margin where the
// band has room. First and last legs stay where they are: they hold the ends.

#include <vector>

#include "cad/routing/BoxIndex.h"

// Preferred and least distance between neighbours in a channel.
constexpr double kChannelSpacing = 6;
constexpr double kLeastSpacing = 4;

// Routes[i] belongs to connector Keys[i] (the tie-break that makes the order of the routes
// irrelevant). Obstacles are the boxes themselves, not grown.
std::vector<TArrRoutePoint> NudgeRoutes(const std::vector<TArrRoutePoint>& Routes, const std::vector<int>& Keys,
                                        const TBoxIndex& Obstacles, double Margin);
