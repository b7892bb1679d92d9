// TzPath: resource lookup over the game's two roots.
//
// A resource is named by a path relative to the roots, e.g. "kernal/close-normal.png".
// Lookups search, in order:
//   1. the update folder (getUncompressPath()): where unpacked updates land, so an updated
//      file wins over the shipped one;
//   2. the data folder (setDataPath(), the host's --data).
// A root that is unset or missing is skipped. Only existing regular files (symbolic links
// followed) resolve.
//
// The relative path is confined to the roots: it is cleaned lexically ("." and empty
// components dropped, "a/../b" becomes "b") and does not resolve when it is empty,
// absolute, contains a NUL byte, or has a ".." that climbs above the root ("../x",
// "a/../../x"). Nothing is resolved against the current directory.
//
// All state lives in the singleton; the static functions below work on getSingleton(), so
// both TzPath::getResourceFile(...) and TzPath::getSingleton()->getResourceFile(...) read
// the same. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <unordered_set>

#include "core/TzString.h"

namespace TzEngine {

class TzPath {
public:
    // Created on first use; purgeSingleton() destroys it (the next call makes a fresh one
    // with the default roots) and invalidates every path text returned by getResourceFile.
    static TzPath* getSingleton();
    static void purgeSingleton();

    // The data folder; a null or empty dir unsets it. Stored as given, without a trailing
    // '/'. Default: unset.
    static void setDataPath(const char* dir);
    // The data folder as set, "" when unset.
    static const char* getDataPath();

    // The writable folder for unpacked updates, searched before the data folder. A null or
    // empty dir unsets it (no update folder is searched). Default: $XDG_DATA_HOME/tzgame/update,
    // or $HOME/.local/share/tzgame/update without XDG_DATA_HOME, unset when neither variable
    // is set. The folder is not created here; whoever unpacks into it creates it.
    static void setUncompressPath(const char* dir);
    // The update folder with one trailing '/', so "folder + name" joins; "" when unset.
    static const char* getUncompressPath();

    // The per-user folder of saved game data (the scripts' engine.save). A null or empty
    // dir goes back to the default: "save" beside the update folder (the update folder's
    // parent, as "files/update" and "files/save" on a phone, ".../tzgame/<game>/update" and
    // ".../tzgame/<game>/save" on a desktop); unset when there is no update folder. Not
    // created here.
    static void setSavePath(const char* dir);
    // The save folder with one trailing '/'; "" when there is none.
    static std::string getSavePath();

    // What returned paths look like. false (the default): the root as it was set joined with
    // the cleaned relative path ("<root>/<dir>/<relativePath>"). true: the same path made
    // absolute against the current directory when the root is relative.
    static void setFullName(bool fullName);
    static bool getFullName();

    // Full path of an existing resource file, or null when none of the roots holds one. A
    // picture held only as its denser variants ("name@2x.png", engine/render/PictureVariants.h)
    // is found under its plain name. `dir`, when not null, is an extra relative folder put before
    // relativePath (same confinement rules apply to the joined path). The returned text is owned by
    // TzPath and stays valid until purgeSingleton(); copy it into a TzString to keep it longer.
    static const char* getResourceFile(const char* dir, const char* relativePath);
    // Same, for a relative path held in a TzString (an embedded NUL byte does not resolve).
    static const char* getResourceFile(const char* dir, const TzString& relativePath);

    // Same lookup; the result is a new TzString owned by the caller, or null.
    static std::unique_ptr<TzString> getResourceFileR(const char* dir, const char* relativePath);

    // The roots a lookup searches, in order, for messages about files that were not found:
    // "update folder <dir>, data folder <dir>", leaving out a root that is unset;
    // "no folder" when both are.
    static std::string describeRoots();

    // The lexically cleaned form of dir + relativePath as described above, or false when it
    // leaves the roots. Exposed for the unpacker, which must apply the same confinement to
    // the names inside an archive.
    static bool cleanRelativePath(const std::string& dir, const std::string& relativePath,
                                  std::string& out);

    TzPath(const TzPath&) = delete;
    TzPath& operator=(const TzPath&) = delete;

private:
    TzPath();
    ~TzPath() = default;
    friend struct std::default_delete<TzPath>;

    const char* lookUp(const char* dir, const std::string& relativePath);
    std::string joinRoot(const std::string& root, const std::string& cleaned) const;

    std::string m_dataPath;
    std::string m_uncompressPath;  // with its trailing '/', or empty
    std::string m_savePath;        // set explicitly, with its trailing '/'; empty: the default
    bool m_bFullName = false;
    // Every path returned so far, so the returned pointers stay put.
    std::unordered_set<std::string> m_returned;
};

}  // namespace TzEngine
