// Constants of the game's windows, timers and scroll bars that scripts pass.
//
// The script bindings read the enums between the two tolua markers below straight
// from this file (script/pkg/scriptexport.pkg), so each value is written once. No other
// line of this file may name a tolua marker: tolua++ would take it for one.
#pragma once

namespace TzEngine {

// tolua_begin
// Confirmation window styles.
enum ConfirmWindowStyle { cfwndWithTwoBtn = 0, cfwndAutoClose = 1 };

// Timer display formats (the last name's spelling is the scripts').
enum TimeFormatType { timeTypeSecOnly = 0, timeTypeSecAMin = 1, typeSecMinAHour = 2 };

// Scroll bar directions.
enum TzScrollBarDirection { TzSBHorizontal = 0, TzSBVertical = 1 };
// tolua_end

}  // namespace TzEngine
