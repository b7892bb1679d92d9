/*
 * Builds animations from JSON group files, whose entries name a sprite sheet and list its frames.
 * A request goes from the group's entry to the sheet, then to the sheet's texture and the frame
 * objects cut from it. Parsed groups, parsed sheets and frames are cached separately, and a step
 * that fails returns null and adds nothing to its cache, so a later request tries it again. The
 * factory owns one reference to each cached frame, and removeUnused gives back those that nobody
 * else holds.
 */
#include "core/TzAnimationFactory.h"

#include <json/value.h>

#include <memory>
#include <vector>

#include "core/TzAnimation.h"
#include "core/TzAnimationFrame.h"
#include "core/TzDraw.h"
#include "core/TzJson.h"
#include "core/TzPath.h"
#include "engine/base/FileUtils.h"
#include "engine/base/LogOnce.h"
#include "engine/base/Numbers.h"
#include "engine/render/PictureVariants.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace TzEngine {

namespace {

// Frames per second when neither the entry nor its group sets a speed.
constexpr float kDefaultSpeed = 10;
// Bounds of what a file may ask for; beyond them a value is cut (and the file logged).
constexpr unsigned kMaxFrames = 4096;
constexpr int kMaxRepeat = 1000000;

std::unique_ptr<TzAnimationFactory> g_factory;

// Reads a data file that must hold a JSON object. A missing or malformed file is logged
// once per run, naming it, and gives false.
bool readJson(const std::string& relativePath, Json::Value& out) {
    const char* path = TzPath::getResourceFile(nullptr, relativePath.c_str());
    ENGINE_FAIL_COND_V_ONCE(!path, false, relativePath, "animation data %s not found",
                            relativePath.c_str());
    std::string text, errors;
    ENGINE_FAIL_COND_V_ONCE(!engine::FileUtils::readTextFile(path, text), false, relativePath,
                            "cannot read %s", path);
    ENGINE_FAIL_COND_V_ONCE(!TzJson::parse(text, out, errors), false, relativePath,
                            "%s is not valid JSON: %s", path, errors.c_str());
    ENGINE_FAIL_COND_V_ONCE(!out.isObject(), false, relativePath,
                            "%s: the top level must be an object", path);
    return true;
}

// [x, y] -> point; false when the value is absent or malformed.
bool readPair(TzJson value, float& x, float& y) {
    // On failure x and y keep their values, so callers put the fallback in them beforehand.
    if (value.size() != 2 || !value.isArray() || !value.at(0).isNumber() || !value.at(1).isNumber())
        return false;
    x = float(value.at(0).number());
    y = float(value.at(1).number());
    return true;
}

std::string groupFile(int group) {
    return "data/ani/" + std::to_string(group) + ".json";
}

// "data/fx/a.json" gives "data/fx"; a path without a slash gives an empty folder.
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

// Holds a group's whole parsed file; the entries are picked out of it again on each request.
struct TzAnimationFactory::GroupData {
    Json::Value root;
};

TzAnimationFactory* TzAnimationFactory::getSingleton() {
    if (!g_factory) g_factory.reset(new TzAnimationFactory());
    return g_factory.get();
}

void TzAnimationFactory::purgeSingleton() {
    g_factory.reset();
}

// Gives back the references taken in frame(). Animations retain their frames themselves, so those
// still in use outlive the factory.
TzAnimationFactory::~TzAnimationFactory() {
    for (auto& entry : m_frames) entry.second->release();
}

// The result belongs to m_groups and is valid only until removeUnused or a purge empties it.
const TzAnimationFactory::GroupData* TzAnimationFactory::group(int groupId) {
    auto found = m_groups.find(groupId);
    if (found != m_groups.end()) return found->second.get();
    const std::string file = groupFile(groupId);
    auto data = std::make_shared<GroupData>();
    if (!readJson(file, data->root)) return nullptr;
    ENGINE_FAIL_COND_V_ONCE(!TzJson(data->root)["animations"].isObject(), nullptr, file,
                            "%s: \"animations\" must be an object", file.c_str());
    m_groups[groupId] = data;
    return data.get();
}

// The sheet is cached under the path asked for, even when a denser variant was read in its place,
// so the next request with the plain path finds it.
const TzAnimationFactory::Sheet* TzAnimationFactory::sheet(const std::string& relativePath) {
    auto found = m_sheets.find(relativePath);
    if (found != m_sheets.end()) return &found->second;
    // A sheet exported for denser screens sits beside the plain one ("fx@2x.json", naming its
    // own image); its rectangles are in that image's pixels.
    engine::PictureFile chosen;
    const bool variant = engine::choosePictureFile(
        relativePath, TzDraw::contentScale(), chosen, [](const std::string& candidate) {
            return TzPath::getResourceFile(nullptr, candidate.c_str()) != nullptr;
        });
    const std::string& sheetFile = variant ? chosen.path : relativePath;
    Json::Value parsed;
    if (!readJson(sheetFile, parsed)) return nullptr;
    const TzJson root(parsed);
    const char* file = sheetFile.c_str();

    Sheet result;
    const std::string image = root["meta"]["image"].string();
    ENGINE_FAIL_COND_V_ONCE(image.empty(), nullptr, sheetFile, "sprite sheet %s has no meta.image",
                            file);
    // Sheet tools write the image name relative to the sheet's own folder.
    const char* imagePath = TzPath::getResourceFile(folderOf(sheetFile).c_str(), image.c_str());
    ENGINE_FAIL_COND_V_ONCE(!imagePath, nullptr, sheetFile, "sprite sheet %s: image %s not found",
                            file, image.c_str());
    result.imagePath = imagePath;

    const TzJson frames = root["frames"];
    ENGINE_FAIL_COND_V_ONCE(!frames.isObject() && !frames.isArray(), nullptr, sheetFile,
                            "sprite sheet %s has no frames", file);
    // Sheets come in two layouts: an object whose member names are the frame names, or an array
    // whose entries carry the name in "filename".
    const bool hash = frames.isObject();
    const std::vector<std::string> names = frames.memberNames();
    for (unsigned i = 0; i < frames.size(); ++i) {
        const TzJson entry = hash ? frames[names[i]] : frames.at(i);
        const std::string name = hash ? names[i] : entry["filename"].string();
        const TzJson f = entry["frame"];
        ENGINE_FAIL_COND_V_ONCE(name.empty() || !f.isObject(), nullptr, sheetFile,
                                "sprite sheet %s: frame %u has no name or rectangle", file, i);
        // Rotated regions would need their own texture coordinates; sheets are exported
        // without rotation (docs/formats.md).
        ENGINE_FAIL_COND_V_ONCE(entry["rotated"].boolean(), nullptr, sheetFile,
                                "sprite sheet %s: frame %s is rotated; export without rotation",
                                file, name.c_str());
        SheetFrame sf;
        sf.region =
            engine::Rect(f["x"].number(), f["y"].number(), f["w"].number(), f["h"].number());
        // These keys describe trimming. A 64x64 picture trimmed to 40x30 at (12, 20) has a region
        // of size 40x30, offset (12, 20) and source size 64x64. Without sourceSize the region
        // counts as the whole picture.
        const TzJson placed = entry["spriteSourceSize"];
        if (placed.isObject())
            sf.offset = engine::Point(placed["x"].number(), placed["y"].number());
        const TzJson source = entry["sourceSize"];
        sf.sourceSize = source.isObject() ? engine::Size(source["w"].number(), source["h"].number())
                                          : sf.region.size;
        // When an array repeats a name, the last entry wins.
        result.frames[name] = sf;
    }
    // Stored only once all frames have been read, so one bad frame rejects the sheet and no
    // partial sheet is ever cached.
    return &(m_sheets[relativePath] = std::move(result));
}

// Returns a frame the cache owns; a caller that keeps it has to retain it. The newline in the key
// separates path and name, so that "a" with "bc" and "ab" with "c" stay different.
TzAnimationFrame* TzAnimationFactory::frame(const std::string& sheetPath, const std::string& name) {
    const std::string key = sheetPath + '\n' + name;
    auto cached = m_frames.find(key);
    if (cached != m_frames.end()) return cached->second;

    const Sheet* s = sheet(sheetPath);
    if (!s) return nullptr;
    auto found = s->frames.find(name);
    ENGINE_FAIL_COND_V_ONCE(found == s->frames.end(), nullptr, key,
                            "sprite sheet %s has no frame %s", sheetPath.c_str(), name.c_str());
    // The very image the sheet names: its rectangles fit no other variant.
    engine::Texture2D* texture = engine::TextureCache::shared().addImageFile(s->imagePath);
    ENGINE_FAIL_COND_V_ONCE(!texture, nullptr, s->imagePath, "cannot load sprite sheet image %s",
                            s->imagePath.c_str());
    const SheetFrame& sf = found->second;
    TzAnimationFrame* made = TzAnimationFrame::create(texture, sf.region, sf.offset, sf.sourceSize);
    ENGINE_FAIL_COND_V_ONCE(!made, nullptr, key, "sprite sheet %s: frame %s is empty",
                            sheetPath.c_str(), name.c_str());
    // This is the cache's own reference, given back by removeUnused or the destructor. It is also
    // the one that removeUnused discounts when it looks for other holders.
    made->retain();
    m_frames[key] = made;
    return made;
}

TzAnimation* TzAnimationFactory::generateAnimationFormPlist(int groupId, int index, int anchor) {
    const GroupData* data = group(groupId);
    if (!data) return nullptr;
    const std::string file = groupFile(groupId);
    // Problems of one entry are logged once per entry.
    const std::string entryKey = file + ' ' + std::to_string(index);
    const TzJson root(data->root);
    // Animations are keyed by decimal text, so index 3 reads the member "3".
    const TzJson entry = root["animations"][std::to_string(index)];
    ENGINE_FAIL_COND_V_ONCE(!entry.isObject(), nullptr, entryKey, "%s has no animation %d",
                            file.c_str(), index);
    // An entry's own keys win over the group's defaults.
    auto setting = [&](const char* key) { return entry.has(key) ? entry[key] : root[key]; };

    const std::string sheetPath = setting("sheet").string();
    ENGINE_FAIL_COND_V_ONCE(sheetPath.empty(), nullptr, entryKey, "%s: animation %d names no sheet",
                            file.c_str(), index);
    // The frame list is read from the entry alone; unlike the other settings it has no group
    // default.
    const TzJson names = entry["frames"];
    ENGINE_FAIL_COND_V_ONCE(!names.isArray() || names.size() == 0, nullptr, entryKey,
                            "%s: animation %d has no frames", file.c_str(), index);
    std::vector<TzAnimationFrame*> frames;
    const unsigned frameCount =
        engine::clampFromFile(names.size(), 1u, kMaxFrames, file, "frame count");
    for (unsigned i = 0; i < frameCount; ++i) {
        TzAnimationFrame* f = frame(sheetPath, names.at(i).string());
        // One missing frame fails the whole animation, so the list passed to create holds no null.
        if (!f) return nullptr;
        frames.push_back(f);
    }

    const engine::Size& source = frames.front()->getSourceSize();
    // The fallback is the centre of the first frame's untrimmed picture. It is already in sheet
    // pixels and must not be multiplied by t.
    engine::Point defaultAnchor(source.width / 2, source.height / 2);
    // The group's anchors are points (pixels of a 1x sheet); the sheet's pixels may be denser.
    const float t = frames.front()->getTexture()->scale();
    // readPair writes points straight into defaultAnchor, and the next line turns them into
    // pixels. On a 2x sheet, [30, 20] becomes (60, 40).
    if (readPair(setting("anchor"), defaultAnchor.x, defaultAnchor.y))
        defaultAnchor = engine::Point(defaultAnchor.x * t, defaultAnchor.y * t);
    // Starts from the default anchor already in pixels, so without a valid "altAnchor" both
    // anchors are the same.
    engine::Point alternativeAnchor = defaultAnchor;
    if (readPair(setting("altAnchor"), alternativeAnchor.x, alternativeAnchor.y))
        alternativeAnchor = engine::Point(alternativeAnchor.x * t, alternativeAnchor.y * t);

    // A negative speed is cut to 0, which holds the first frame.
    const float speed = engine::clampFromFile(setting("speed").number(kDefaultSpeed), 0.0f,
                                              TzAnimation::kMaxSpeed, file, "speed");
    // Only anchor 1 selects the alternative; any other value takes the default.
    TzAnimation* animation =
        TzAnimation::create(frames, anchor == 1 ? alternativeAnchor : defaultAnchor, speed);
    if (animation)
        animation->setRepeatCount(engine::clampFromFile(setting("repeat").integer(0), 0, kMaxRepeat,
                                                        file, "repeat count"));
    return animation;
}

void TzAnimationFactory::forceRemoveUnusedAnimation() {
    // Does not create a factory just to clean it.
    if (g_factory) g_factory->removeUnused();
}

void TzAnimationFactory::removeUnused() {
    for (auto it = m_frames.begin(); it != m_frames.end();) {
        TzAnimationFrame* f = it->second;
        // A count above 1 means that something besides this cache, such as an animation, holds the
        // frame.
        if (f->retainCount() > 1) {
            ++it;
            continue;
        }
        engine::Texture2D* texture = f->getTexture();
        // The guard keeps the texture alive past the frame's release, so its count can still be
        // read. With two unused frames on one sheet, the count is 3 after the first is released
        // and 2 after the second, and only then is the texture removed.
        texture->retain();
        f->release();
        it = m_frames.erase(it);
        // Only the texture cache and our guard hold it: no frame or widget draws it.
        if (texture->retainCount() == 2) engine::TextureCache::shared().removeTexture(texture);
        texture->release();
    }
    // Parsed files are dropped even when some of their frames stay. Those frames are still found
    // by key without the sheet, while the next animation request reads its group file again.
    m_sheets.clear();
    m_groups.clear();
}

}  // namespace TzEngine
