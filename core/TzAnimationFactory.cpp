#include "core/TzAnimationFactory.h"

#include <json/json.h>

#include <memory>
#include <vector>

#include "core/TzAnimation.h"
#include "core/TzAnimationFrame.h"
#include "core/TzPath.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace TzEngine {

namespace {

constexpr float kDefaultSpeed = 10;

std::unique_ptr<TzAnimationFactory> g_factory;

bool readJson(const std::string& relativePath, Json::Value& out) {
    const char* path = TzPath::getResourceFile(nullptr, relativePath.c_str());
    ENGINE_FAIL_COND_V(!path, false, "animation data %s not found", relativePath.c_str());
    std::string text;
    ENGINE_FAIL_COND_V(!engine::FileUtils::readTextFile(path, text), false, "cannot read %s", path);
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    ENGINE_FAIL_COND_V(!reader->parse(text.data(), text.data() + text.size(), &out, &errors), false,
                       "%s is not valid JSON: %s", path, errors.c_str());
    ENGINE_FAIL_COND_V(!out.isObject(), false, "%s: the top level must be an object", path);
    return true;
}

// [x, y] -> point; false when the value is absent or malformed.
bool readPair(const Json::Value& value, float& x, float& y) {
    if (!value.isArray() || value.size() != 2 || !value[0].isNumeric() || !value[1].isNumeric())
        return false;
    x = value[0].asFloat();
    y = value[1].asFloat();
    return true;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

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

TzAnimationFactory::~TzAnimationFactory() {
    for (auto& entry : m_frames) entry.second->release();
}

const TzAnimationFactory::GroupData* TzAnimationFactory::group(int groupId) {
    auto found = m_groups.find(groupId);
    if (found != m_groups.end()) return found->second.get();
    auto data = std::make_shared<GroupData>();
    if (!readJson("data/ani/" + std::to_string(groupId) + ".json", data->root)) return nullptr;
    m_groups[groupId] = data;
    return data.get();
}

const TzAnimationFactory::Sheet* TzAnimationFactory::sheet(const std::string& relativePath) {
    auto found = m_sheets.find(relativePath);
    if (found != m_sheets.end()) return &found->second;
    Json::Value root;
    if (!readJson(relativePath, root)) return nullptr;

    Sheet result;
    const std::string image = root["meta"]["image"].asString();
    ENGINE_FAIL_COND_V(image.empty(), nullptr, "sprite sheet %s has no meta.image",
                       relativePath.c_str());
    // Sheet tools write the image name relative to the sheet's own folder.
    const char* imagePath = TzPath::getResourceFile(folderOf(relativePath).c_str(), image.c_str());
    ENGINE_FAIL_COND_V(!imagePath, nullptr, "sprite sheet %s: image %s not found",
                       relativePath.c_str(), image.c_str());
    result.imagePath = imagePath;

    const Json::Value& frames = root["frames"];
    ENGINE_FAIL_COND_V(!frames.isObject() && !frames.isArray(), nullptr,
                       "sprite sheet %s has no frames", relativePath.c_str());
    const bool hash = frames.isObject();
    const std::vector<std::string> names =
        hash ? frames.getMemberNames() : std::vector<std::string>(frames.size());
    for (Json::ArrayIndex i = 0; i < (hash ? Json::ArrayIndex(names.size()) : frames.size()); ++i) {
        const Json::Value& entry = hash ? frames[names[i]] : frames[i];
        const std::string name = hash ? names[i] : entry["filename"].asString();
        const Json::Value& f = entry["frame"];
        ENGINE_FAIL_COND_V(name.empty() || !f.isObject(), nullptr,
                           "sprite sheet %s: frame %u has no name or rectangle",
                           relativePath.c_str(), unsigned(i));
        // Rotated regions would need their own texture coordinates; sheets are exported
        // without rotation (docs/formats.md).
        ENGINE_FAIL_COND_V(entry["rotated"].asBool(), nullptr,
                           "sprite sheet %s: frame %s is rotated; export without rotation",
                           relativePath.c_str(), name.c_str());
        SheetFrame sf;
        sf.region =
            engine::Rect(f["x"].asFloat(), f["y"].asFloat(), f["w"].asFloat(), f["h"].asFloat());
        const Json::Value& placed = entry["spriteSourceSize"];
        if (placed.isObject())
            sf.offset = engine::Point(placed["x"].asFloat(), placed["y"].asFloat());
        const Json::Value& source = entry["sourceSize"];
        sf.sourceSize = source.isObject()
                            ? engine::Size(source["w"].asFloat(), source["h"].asFloat())
                            : sf.region.size;
        result.frames[name] = sf;
    }
    return &(m_sheets[relativePath] = std::move(result));
}

TzAnimationFrame* TzAnimationFactory::frame(const std::string& sheetPath, const std::string& name) {
    const std::string key = sheetPath + '\n' + name;
    auto cached = m_frames.find(key);
    if (cached != m_frames.end()) return cached->second;

    const Sheet* s = sheet(sheetPath);
    if (!s) return nullptr;
    auto found = s->frames.find(name);
    ENGINE_FAIL_COND_V(found == s->frames.end(), nullptr, "sprite sheet %s has no frame %s",
                       sheetPath.c_str(), name.c_str());
    engine::Texture2D* texture = engine::TextureCache::shared().addImage(s->imagePath);
    ENGINE_FAIL_COND_V(!texture, nullptr, "cannot load sprite sheet image %s",
                       s->imagePath.c_str());
    const SheetFrame& sf = found->second;
    TzAnimationFrame* made = TzAnimationFrame::create(texture, sf.region, sf.offset, sf.sourceSize);
    ENGINE_FAIL_COND_V(!made, nullptr, "sprite sheet %s: frame %s is empty", sheetPath.c_str(),
                       name.c_str());
    made->retain();
    m_frames[key] = made;
    return made;
}

TzAnimation* TzAnimationFactory::generateAnimationFormPlist(int groupId, int index, int anchor) {
    const GroupData* data = group(groupId);
    if (!data) return nullptr;
    const Json::Value& root = data->root;
    const Json::Value& entry = root["animations"][std::to_string(index)];
    ENGINE_FAIL_COND_V(!entry.isObject(), nullptr, "animation group %d has no index %d", groupId,
                       index);
    // An entry's own keys win over the group's defaults.
    auto setting = [&](const char* key) -> const Json::Value& {
        return entry.isMember(key) ? entry[key] : root[key];
    };

    const std::string sheetPath = setting("sheet").asString();
    ENGINE_FAIL_COND_V(sheetPath.empty(), nullptr, "animation %d/%d names no sheet", groupId,
                       index);
    const Json::Value& names = entry["frames"];
    ENGINE_FAIL_COND_V(!names.isArray() || names.empty(), nullptr, "animation %d/%d has no frames",
                       groupId, index);
    std::vector<TzAnimationFrame*> frames;
    for (const Json::Value& name : names) {
        TzAnimationFrame* f = frame(sheetPath, name.asString());
        if (!f) return nullptr;
        frames.push_back(f);
    }

    const engine::Size& source = frames.front()->getSourceSize();
    engine::Point defaultAnchor(source.width / 2, source.height / 2);
    readPair(setting("anchor"), defaultAnchor.x, defaultAnchor.y);
    engine::Point alternativeAnchor = defaultAnchor;
    readPair(setting("altAnchor"), alternativeAnchor.x, alternativeAnchor.y);

    const Json::Value& speed = setting("speed");
    TzAnimation* animation =
        TzAnimation::create(frames, anchor == 1 ? alternativeAnchor : defaultAnchor,
                            speed.isNumeric() ? speed.asFloat() : kDefaultSpeed);
    if (animation && setting("repeat").isInt())
        animation->setRepeatCount(setting("repeat").asInt());
    return animation;
}

void TzAnimationFactory::forceRemoveUnusedAnimation() {
    if (g_factory) g_factory->removeUnused();
}

void TzAnimationFactory::removeUnused() {
    for (auto it = m_frames.begin(); it != m_frames.end();) {
        TzAnimationFrame* f = it->second;
        if (f->retainCount() > 1) {
            ++it;
            continue;
        }
        engine::Texture2D* texture = f->getTexture();
        texture->retain();
        f->release();
        it = m_frames.erase(it);
        // Only the texture cache and our guard hold it: no frame or widget draws it.
        if (texture->retainCount() == 2 &&
            engine::TextureCache::shared().textureForKey(texture->sourcePath()) == texture)
            engine::TextureCache::shared().removeTexture(texture);
        texture->release();
    }
    m_sheets.clear();
    m_groups.clear();
}

}  // namespace TzEngine
