// Events the download and unzip processors report to their script handlers.
//
// The script bindings read the enums between the two tolua markers below straight
// from this file (script/pkg/scriptexport.pkg), so each value is written once. No other
// line of this file may name a tolua marker: tolua++ would take it for one.
#pragma once

namespace TzEngine {

// tolua_begin
// Download events reported to scripts.
enum HttpGetEvent {
    httpGetError = 1,
    httpGetBegin = 2,
    httpGetIng = 3,
    httpGetCompleted = 4,
    httpGetSpeed = 5,
};

// Unzip events reported to scripts.
enum UnZipEvent { unZipError = 1, unZipBegin = 2, unZipIng = 3, unZipCompleted = 4 };
// tolua_end

}  // namespace TzEngine
