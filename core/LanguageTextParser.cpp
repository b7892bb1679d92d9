/*
 * Reads text files of quoted key and value pairs into two maps and answers lookups from them. The
 * first lookup creates the parser and fills both maps; a purge drops it, and the next lookup reads
 * the files again. The path of the game texts is kept outside the parser, so it survives a purge
 * and can be set before a parser exists.
 */
#include "core/LanguageTextParser.h"

#include <cstring>

#include "core/TzInputStream.h"
#include "core/TzPath.h"
#include "engine/base/Log.h"

namespace TzEngine {

namespace {
// Null before the first lookup and after a purge; otherwise it owns the reference that
// purgeSingleton gives back.
LanguageTextParser* g_parser = nullptr;
const char* const kDefaultGameTexts = "data/tip.txt";
std::string g_gameTextFile = kDefaultGameTexts;

constexpr int kLineBytes = 1024;

// Reads `"key" ... = ... "value"` from one line; false when the line holds no entry.
bool parseEntry(const std::string& line, std::string& key, std::string& value) {
    // Each search starts after the previous match, so an = inside the key is not taken for the
    // separator. In "ok" = "Yes" the quotes are at 0 and 3, the = at 5 and the value's quotes at 7
    // and 11, which gives ok and Yes. There is no escape for a quote: the next one ends the text.
    size_t keyOpen = line.find('"');
    if (keyOpen == std::string::npos) return false;
    // Only a // ahead of the first quote makes the line a comment, so a value may contain one.
    size_t comment = line.find("//");
    if (comment != std::string::npos && comment < keyOpen) return false;
    size_t keyClose = line.find('"', keyOpen + 1);
    if (keyClose == std::string::npos) return false;
    size_t equals = line.find('=', keyClose + 1);
    if (equals == std::string::npos) return false;
    size_t valueOpen = line.find('"', equals);
    if (valueOpen == std::string::npos) return false;
    size_t valueClose = line.find('"', valueOpen + 1);
    if (valueClose == std::string::npos) return false;
    key = line.substr(keyOpen + 1, keyClose - keyOpen - 1);
    value = line.substr(valueOpen + 1, valueClose - valueOpen - 1);
    return true;
}
}  // namespace

LanguageTextParser* LanguageTextParser::getSingleton() {
    if (!g_parser) {
        g_parser = new LanguageTextParser();
        if (const char* tip =
                TzPath::getSingleton()->getResourceFile(nullptr, g_gameTextFile.c_str())) {
            g_parser->parse(tip);
        }
        g_parser->LanguageTextParserForUpdate();
    }
    return g_parser;
}

void LanguageTextParser::purgeSingleton() {
    if (g_parser) g_parser->release();
    g_parser = nullptr;
}

void LanguageTextParser::readTable(const char* fullPath, Table& table) {
    table.clear();
    if (!fullPath) return;
    TzInputStream in(fullPath);
    char buffer[kLineBytes];
    bool inBlockComment = false;
    while (in.readLine(buffer, kLineBytes) > 0) {
        std::string line(buffer);
        if (inBlockComment) {
            if (line.find("*/") == std::string::npos) continue;
            inBlockComment = false;
        } else if (line.find("/*") != std::string::npos && line.find("*/") == std::string::npos) {
            inBlockComment = true;
            continue;
        }
        std::string key, value;
        // An empty value is stored too, so its lookup gives empty text and not the key.
        if (parseEntry(line, key, value)) table[key] = value;
    }
}

void LanguageTextParser::parse(const char* fullPath) {
    readTable(fullPath, m_gameTexts);
}

void LanguageTextParser::parseForUpdate(const char* fullPath) {
    readTable(fullPath, m_updateTexts);
}

void LanguageTextParser::LanguageTextParserForUpdate() {
    if (const char* srv = TzPath::getSingleton()->getResourceFile(nullptr, "common/srv.txt")) {
        parseForUpdate(srv);
    }
}

// A hit points into the table's own string and dies when that table is read again; a miss returns
// the caller's pointer, which lives only as long as the caller's text.
const char* LanguageTextParser::lookup(const Table& table, const char* key) {
    if (!key) return key;
    auto it = table.find(key);
    return it == table.end() ? key : it->second.c_str();
}

const char* LanguageTextParser::valueOfKey(const char* key) const {
    return lookup(m_gameTexts, key);
}

const char* LanguageTextParser::valueOfKeyForUpdate(const char* key) const {
    return lookup(m_updateTexts, key);
}

bool LanguageTextParser::setGameTextFile(const char* relativePath) {
    const std::string wanted = relativePath ? relativePath : kDefaultGameTexts;
    const char* found = TzPath::getSingleton()->getResourceFile(nullptr, wanted.c_str());
    if (!found) {
        engine::logWarning("language: %s not found (%s); the texts stay those of %s",
                           wanted.c_str(), TzPath::describeRoots().c_str(), g_gameTextFile.c_str());
        return false;
    }
    // Without a parser, storing the path is enough, since getSingleton reads it on creation. An
    // existing parser is refilled at once, which ends the texts handed out before.
    g_gameTextFile = wanted;
    if (g_parser) g_parser->parse(found);
    engine::log("language: texts from %s", found);
    return true;
}

const char* LanguageTextParser::getGameTextFile() {
    return g_gameTextFile.c_str();
}

bool loadLanguage(const char* relativePath) {
    return LanguageTextParser::setGameTextFile(relativePath);
}

const char* languageFile() {
    return LanguageTextParser::getGameTextFile();
}

const char* _LTParser(const char* key) {
    if (!key) return "";
    return LanguageTextParser::getSingleton()->valueOfKey(key);
}

}  // namespace TzEngine
