/*
 * Computes rectangle overlaps and the affine matrix operations that are more than one-liners.
 */
#include "engine/base/Geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

Rect Rect::intersection(const Rect& r) const {
    float x0 = std::max(getMinX(), r.getMinX());
    float y0 = std::max(getMinY(), r.getMinY());
    float x1 = std::min(getMaxX(), r.getMaxX());
    float y1 = std::min(getMaxY(), r.getMaxY());
    // The comparison is strict, so rectangles that only touch give an overlap of zero width or
    // height at the shared edge, in line with intersectsRect.
    if (x1 < x0 || y1 < y0) return Rect();
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

AffineTransform AffineTransform::rotationDegrees(float degrees) {
    // With y pointing up a positive angle turns counterclockwise, hence the minus: 90 degrees
    // takes (1, 0) to (0, -1).
    float radians = -degrees * static_cast<float>(M_PI) / 180.0f;
    float cs = std::cos(radians), sn = std::sin(radians);
    return make(cs, sn, -sn, cs, 0, 0);
}

AffineTransform AffineTransform::concat(const AffineTransform& o) const {
    // This translation passes through the other's linear part: translation(1, 0) then scale(2, 2)
    // gives tx 2, the reverse order tx 1.
    return make(a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d,
                tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty);
}

AffineTransform AffineTransform::inverse() const {
    float det = a * d - b * c;
    // A matrix that flattens the plane, such as scale(0, 1), has no inverse; identity avoids
    // dividing by zero.
    if (det == 0) return identity();
    float inv = 1.0f / det;
    return make(d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv,
                (b * tx - a * ty) * inv);
}

Rect AffineTransform::applyToRect(const Rect& r) const {
    // Rotation can make any corner the extreme one, so all four are transformed.
    Point p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                  apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Point& q : p) {
        minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace engine
