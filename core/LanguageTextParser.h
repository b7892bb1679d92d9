// Tables of user-visible texts by key, read from "data/tip.txt" (game texts) and
// "common/srv.txt" (update texts).
//
// Line format: "key" = "value". Lines whose first quote follows a "//" are comments; a
// line holding "/*" starts a block comment that lasts until a line holding "*/" (which is
// itself read, as is a line holding both). Later keys replace earlier ones; bytes are kept
// as they are. The tables are read on the first lookup and dropped after every script
// list run, so files replaced by an update are read again.
//
// Languages: the game texts come from "data/tip.txt" until setGameTextFile names another
// table (another language); the choice lasts for the process, across those drops.
#pragma once

#include <map>
#include <string>

#include "engine/base/Ref.h"

namespace TzEngine {

class LanguageTextParser : public engine::Ref {
public:
    // Created on first use: reads both files when they resolve.
    static LanguageTextParser* getSingleton();
    static void purgeSingleton();

    // Empties the game texts and fills them from the file (a full path).
    void parse(const char* fullPath);
    // Empties the update texts and fills them from the file (a full path).
    void parseForUpdate(const char* fullPath);
    // Resolves "common/srv.txt" and reads it into the update texts when found.
    void LanguageTextParserForUpdate();

    // Makes the game texts come from `relativePath` (resolved as a resource: the update
    // folder, then the data folder) from now on; null goes back to "data/tip.txt". False,
    // with a log line and the current table kept, when the file is not found.
    static bool setGameTextFile(const char* relativePath);
    // The resource path the game texts come from.
    static const char* getGameTextFile();

    // The text of the key, or the key itself when there is none. Valid until the tables
    // are dropped.
    const char* valueOfKey(const char* key) const;
    const char* valueOfKeyForUpdate(const char* key) const;

private:
    using Table = std::map<std::string, std::string>;
    static void readTable(const char* fullPath, Table& table);
    static const char* lookup(const Table& table, const char* key);

    Table m_gameTexts;
    Table m_updateTexts;
};

// Empty text for a null key, else the game text of the key.
const char* _LTParser(const char* key);

// Script forms (engine.loadLanguage, engine.languageFile) of the two above.
bool loadLanguage(const char* relativePath);
const char* languageFile();

}  // namespace TzEngine
