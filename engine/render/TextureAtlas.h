// Shared texture pages for small pictures and texts.
//
// A texture that is small and linearly filtered (the usual picture, label or glyph strip)
// is placed in a region of a shared page instead of a GL texture of its own, so that
// everything drawn from one page batches into one draw call whatever its source. Each
// region has a one-texel border repeating its edge texels, so linear sampling at its edges
// gives what a texture of its own with clamped edges gives. Every page also holds a white
// block, so solid colours batch with the pictures of the page.
//
// Regions are packed in shelves (rows of one height) and given back when their texture
// goes; a page whose regions are all gone starts empty again. When nothing fits (too
// large, or every page full), the caller makes a texture of its own.
//
// Main thread only; pages are made and filled through Renderer::current().
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Image.h"

namespace engine {

class TextureAtlas {
public:
    static constexpr int kPageSize = 1024;
    static constexpr int kMaxSide = 512;  // larger pictures get a texture of their own
    static constexpr int kMaxPages = 4;

    // Where a picture lies: the page's GL name and the picture's texels in it, and the
    // spot held for it (border included), which a later picture may take over.
    struct Region {
        uint32_t page = 0;  // 0: not placed
        int x = 0, y = 0, width = 0, height = 0;
        int spotWidth = 0, spotHeight = 0;
    };

    static TextureAtlas& shared();

    // Uploads the image into a page; a region with page 0 when it does not fit.
    Region place(const Image& image);
    // Uploads the image into the spot the region holds, when it fits there without leaving
    // more than half of the spot's width unused (a text that changes, a counter), and
    // updates the region; false, with nothing changed, otherwise.
    bool replace(Region& region, const Image& image);
    void release(const Region& region);
    // The texture coordinates of a white texel of `page`, or false when it is no page.
    bool whiteTexel(uint32_t page, Point& uv) const;
    // Forgets every page without deleting it: the GL context that held them is gone.
    void forgetPages();
    // Deletes every page through the current renderer; the regions in them are gone.
    void deletePages();
    size_t pageCount() const { return m_pages.size(); }

private:
    struct Span {
        int x, width;
    };
    struct Shelf {
        int y, height;
        std::vector<Span> free;  // by x, never touching
    };
    struct Page {
        uint32_t name = 0;
        int live = 0;  // placed regions, the white block not counted
        int nextShelfY = 0;
        std::vector<Shelf> shelves;
    };

    TextureAtlas() = default;
    // A `width` x `height` spot in the page (border included), or false; `spotHeight` is
    // the height of its shelf, which the spot may use.
    static bool allocate(Page& page, int width, int height, int& x, int& y, int& spotHeight);
    static void reset(Page& page);
    Page* newPage();

    std::vector<std::unique_ptr<Page>> m_pages;
};

}  // namespace engine
