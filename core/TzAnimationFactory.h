// TzAnimationFactory: makes frame animations from the game's data files, sharing frames.
//
// Data (format in docs/formats.md, "Frame-animation lists"): the animations of group G are
// listed in "data/ani/G.json", found through TzPath::getResourceFile (so an update can
// replace one group). Each entry names, for index I, a sprite sheet (a JSON-hash or
// JSON-array atlas as TexturePacker exports it, beside its image), the ordered frame
// names, the default and alternative anchors and the default speed.
//
// Caching: frames are made once per (sheet, frame name) and shared by every animation
// that plays them; parsed group lists and sheets are cached too. forceRemoveUnusedAnimation
// drops the frames no animation holds (and their textures when nothing else holds them)
// and forgets the parsed files, so updated files are read again.
//
// Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/base/Geometry.h"

namespace TzEngine {

class TzAnimation;
class TzAnimationFrame;

class TzAnimationFactory {
public:
    // Created on first use; purgeSingleton() destroys it and every cache (animations keep
    // the frames they hold).
    static TzAnimationFactory* getSingleton();
    static void purgeSingleton();

    // A new animation (auto-released: retain it to keep it) of group `group`, index `index`,
    // placed by the default anchor (anchor 0) or the alternative anchor (1, the one inline
    // text animations use; another value is taken as 0). Null (logged) when the group file
    // or the index is missing, a file does not parse, or a frame or sheet image is missing.
    TzAnimation* generateAnimationFormPlist(int group, int index, int anchor);

    // Drops the cached frames that no animation uses (see above). Does nothing when the
    // factory has not been created.
    static void forceRemoveUnusedAnimation();

    // Frames in the cache (used or not).
    size_t getCachedFrameCount() const { return m_frames.size(); }

    ~TzAnimationFactory();
    TzAnimationFactory(const TzAnimationFactory&) = delete;
    TzAnimationFactory& operator=(const TzAnimationFactory&) = delete;

private:
    TzAnimationFactory() = default;
    struct SheetFrame {
        engine::Rect region;
        engine::Point offset;
        engine::Size sourceSize;
    };
    struct Sheet {
        std::string imagePath;  // resolved full path
        std::map<std::string, SheetFrame> frames;
    };
    struct GroupData;

    const GroupData* group(int group);
    const Sheet* sheet(const std::string& relativePath);
    TzAnimationFrame* frame(const std::string& sheetPath, const std::string& name);
    void removeUnused();

    std::map<int, std::shared_ptr<GroupData>> m_groups;
    std::map<std::string, Sheet> m_sheets;
    std::map<std::string, TzAnimationFrame*> m_frames;  // retained; key: sheet '\n' name
};

}  // namespace TzEngine
