/*
 * Packs small pictures into shared pages and takes their space back. place() tries the existing
 * pages in order, then a new one, and uploads the picture with its border; replace() overwrites a
 * spot in place, and release() returns it to its shelf. A Region's x and y point at the picture
 * inside the border, so its spot starts one texel earlier on both axes, and replace() and
 * release() subtract that texel again.
 */
#include "engine/render/TextureAtlas.h"

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

constexpr int kWhiteSide = 4;  // the white block, border included

// The image premultiplied, with a one-texel border repeating its edges.
Image withBorder(const Image& image) {
    // The image must not be empty, or the clamp below would get an inverted range; place() and
    // replace() check that first.
    const int w = image.width(), h = image.height();
    Image framed(w + 2, h + 2);
    // Row by row, premultiplied on the way (the upload then takes the texels as they are).
    for (int y = 0; y < h + 2; ++y) {
        // For a height of 3, the five framed rows read source rows 0, 0, 1, 2, 2.
        const uint8_t* from = image.pixelAt(0, std::clamp(y - 1, 0, h - 1));
        uint8_t* row = framed.pixelAt(0, y);
        if (image.isPremultiplied())
            std::memcpy(row + 4, from, size_t(w) * 4);
        else
            Image::premultiplyPixels(from, row + 4, size_t(w));
        // The side texels are copied from the finished row, so they are premultiplied as well, and
        // the top and bottom rows get their corners the same way.
        std::memcpy(row, row + 4, 4);
        std::memcpy(row + size_t(w + 1) * 4, row + size_t(w) * 4, 4);
    }
    framed.setPremultiplied(true);
    return framed;
}

}  // namespace

TextureAtlas& TextureAtlas::shared() {
    // Never destroyed: textures released during exit still give their regions back.
    static auto* atlas = new TextureAtlas();
    return *atlas;
}

void TextureAtlas::reset(Page& page) {
    page.shelves.clear();
    page.nextShelfY = 0;
    page.live = 0;
    int x = 0, y = 0, spotHeight = 0;
    // Opens a shelf of height 4 at y 0 and leaves the span from x 4, 1020 wide, free for very flat
    // pictures.
    allocate(page, kWhiteSide, kWhiteSide, x, y, spotHeight);  // always at (0, 0) of an empty page
}

bool TextureAtlas::allocate(Page& page, int width, int height, int& x, int& y, int& spotHeight) {
    // The lowest shelf that fits without wasting more than half its height.
    for (Shelf& shelf : page.shelves) {
        // A height of 20 accepts shelves from 20 to 32 (20 + 10 + 2); a shelf of 33 is passed
        // over.
        if (shelf.height < height || shelf.height > height + height / 2 + 2) continue;
        for (auto span = shelf.free.begin(); span != shelf.free.end(); ++span) {
            if (span->width < width) continue;
            x = span->x;
            y = shelf.y;
            spotHeight = shelf.height;
            // The spot is cut from the left end of the span, which keeps the list sorted by x. An
            // emptied span is erased, and the return follows at once because the iterator is then
            // invalid.
            span->x += width;
            span->width -= width;
            if (span->width == 0) shelf.free.erase(span);
            return true;
        }
    }
    if (page.nextShelfY + height > kPageSize || width > kPageSize) return false;
    // A new shelf is exactly as high as its first spot and keeps that height until the page is
    // reset.
    page.shelves.push_back({page.nextShelfY, height, {{width, kPageSize - width}}});
    x = 0;
    y = page.nextShelfY;
    spotHeight = height;
    page.nextShelfY += height;
    return true;
}

TextureAtlas::Page* TextureAtlas::newPage() {
    Renderer* renderer = Renderer::current();
    if (!renderer || int(m_pages.size()) >= kMaxPages) return nullptr;
    const uint32_t name = renderer->createBlankTexture(kPageSize, kPageSize);
    if (name == 0) return nullptr;
    auto page = std::make_unique<Page>();
    page->name = name;
    // Reserves the corner at (0, 0) that the white block is uploaded to just below.
    reset(*page);
    Image white(kWhiteSide, kWhiteSide);
    std::fill(white.pixels(), white.pixels() + kWhiteSide * kWhiteSide * 4, 255);
    renderer->uploadSubImage(name, 0, 0, white);
    m_pages.push_back(std::move(page));
    // The pages are held by pointer, so this address stays valid when m_pages grows.
    return m_pages.back().get();
}

TextureAtlas::Region TextureAtlas::place(const Image& image) {
    Region region;
    if (image.empty() || image.width() > kMaxSide || image.height() > kMaxSide) return region;
    // The border counts towards the spot: a 512 wide picture takes 514 texels, leaving 510 on its
    // shelf, too few for a second one.
    const int w = image.width() + 2, h = image.height() + 2;
    int x = 0, y = 0, spotHeight = 0;
    Page* found = nullptr;
    for (auto& page : m_pages) {
        if (allocate(*page, w, h, x, y, spotHeight)) {
            found = page.get();
            break;
        }
    }
    if (!found) {
        found = newPage();
        if (!found || !allocate(*found, w, h, x, y, spotHeight)) return region;
    }
    const Region placed{found->name, x + 1, y + 1, image.width(), image.height(), w, spotHeight};
    // Counted before the upload, so that release() on the failure path takes back exactly this
    // one.
    ++found->live;
    Renderer* renderer = Renderer::current();
    if (!renderer || !renderer->uploadSubImage(found->name, x, y, withBorder(image))) {
        release(placed);  // the spot goes back to its shelf
        return region;
    }
    return placed;
}

bool TextureAtlas::replace(Region& region, const Image& image) {
    const int w = image.width() + 2, h = image.height() + 2;
    // A spot 100 wide takes widths from 50 to 100, border included, so pictures 48 to 98 wide. The
    // height may use the whole shelf.
    if (region.page == 0 || image.empty() || w > region.spotWidth || w * 2 < region.spotWidth ||
        h > region.spotHeight)
        return false;
    Renderer* renderer = Renderer::current();
    if (!renderer ||
        !renderer->uploadSubImage(region.page, region.x - 1, region.y - 1, withBorder(image)))
        return false;
    // Only the picture's size changes. The spot's size stays, so release() returns all of it and a
    // wider picture may still come later.
    region.width = image.width();
    region.height = image.height();
    return true;
}

void TextureAtlas::release(const Region& region) {
    if (region.page == 0) return;
    auto page = std::find_if(m_pages.begin(), m_pages.end(),
                             [&](const auto& p) { return p->name == region.page; });
    if (page == m_pages.end()) return;  // a page of a lost context
    Page& p = **page;
    // With the last region gone the whole page is repacked from nothing, which also drops shelf
    // heights that no longer suit.
    if (--p.live == 0) return reset(p);
    const int x = region.x - 1, y = region.y - 1, width = region.spotWidth;
    auto shelf =
        std::find_if(p.shelves.begin(), p.shelves.end(), [&](const Shelf& s) { return s.y == y; });
    if (shelf == p.shelves.end()) return;
    // Back into the free spans, merged with its neighbours.
    auto next = std::find_if(shelf->free.begin(), shelf->free.end(),
                             [&](const Span& s) { return s.x > x; });
    // Inserted before the first span to its right, then joined right and left. With {4, 10} and
    // {34, 990} free, returning x 14, width 20 gives {14, 1010} and then {4, 1020}.
    next = shelf->free.insert(next, {x, width});
    if (next + 1 != shelf->free.end() && next->x + next->width == (next + 1)->x) {
        next->width += (next + 1)->width;
        shelf->free.erase(next + 1);
    }
    if (next != shelf->free.begin() && (next - 1)->x + (next - 1)->width == next->x) {
        (next - 1)->width += next->width;
        shelf->free.erase(next);
    }
}

bool TextureAtlas::whiteTexel(uint32_t page, Point& uv) const {
    if (page == 0) return false;
    for (const auto& p : m_pages) {
        if (p->name != page) continue;
        // The middle of the 4 x 4 block, 2/1024: linear sampling there blends only white texels,
        // never a neighbouring picture.
        const float centre = (kWhiteSide / 2.0f) / kPageSize;
        uv = Point(centre, centre);
        return true;
    }
    return false;
}

void TextureAtlas::forgetPages() {
    m_pages.clear();
}

void TextureAtlas::deletePages() {
    if (Renderer* renderer = Renderer::current())
        for (const auto& page : m_pages) renderer->deleteTexture(page->name);
    m_pages.clear();
}

}  // namespace engine
