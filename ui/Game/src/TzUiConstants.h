// Constants of the toolkit's widgets that scripts pass and receive.
//
// The script bindings read the enums between the two tolua markers below straight
// from this file (script/pkg/scriptexport.pkg), so each value is written once. No other
// line of this file may name a tolua marker: tolua++ would take it for one.
#pragma once

namespace TzEngine {

// tolua_begin
// Return-key kinds of the soft keyboard (edit fields).
enum VNReturnKeyType {
    VNReturnKeyDefault = 0,
    VNReturnKeyGo = 1,
    VNReturnKeyGoogle = 2,
    VNReturnKeyJoin = 3,
    VNReturnKeyNext = 4,
    VNReturnKeyRoute = 5,
    VNReturnKeySearch = 6,
    VNReturnKeySend = 7,
    VNReturnKeyYahoo = 8,
    VNReturnKeyDone = 9,
    VNReturnKeyEmergencyCall = 10,
};

// Keyboard kinds of the soft keyboard (edit fields).
enum VNKeyboardType {
    VNKeyboardTypeDefault = 0,
    VNKeyboardTypeASCIICapable = 1,
    VNKeyboardTypeNumbersAndPunctuation = 2,
    VNKeyboardTypeURL = 3,
    VNKeyboardTypeNumberPad = 4,
    VNKeyboardTypePhonePad = 5,
    VNKeyboardTypeNamePhonePad = 6,
    VNKeyboardTypeEmailAddress = 7,
};

// Button skins.
enum EnumBtnType { EnumBtnTypeNormalImg = 0, EnumBtnType9Atlas = 1 };

// How the 800 x 480 design meets a screen of another shape (gSetDisplayPolicy): whole and
// centred between bars (the start-up default), or whole and centred with the world around
// it shown to the screen's edges.
enum EnumDisplayPolicy { EnumDisplayLetterbox = 0, EnumDisplayFill = 1 };

// Frame skins of drag nodes.
enum EnumFrameType {
    EnumFrameTypeRound = 0,
    EnumFrameTypeLine = 1,
    EnumFrameTypeListNormal = 2,
    EnumFrameTypeListSelect = 3,
    EnumFrameTypeNone = 4,
};

// Tab sizes of multi-page boxes.
enum EnumMultiPageType { EnumMultiPageTypeLarge = 0, EnumMultiPageTypeSmall = 1 };

// Slide directions of window transitions.
enum NavigateStyle {
    NavigateStyleRightToLeft = 0,
    NavigateStyleLeftToRight = 1,
    NavigateStyleBottomToTop = 2,
    NavigateStyleTopToBottom = 3,
};

// Page-dot layouts (the first name's spelling is the scripts').
enum EnumPageHintType { EnumPgaeHintTypeHorizontal = 0, EnumPageHintTypeVertical = 1 };

// Events a window controller reports to its script handler.
enum LuaControllerEvent {
    LuaControllerEventPushEnded = 0,
    LuaControllerEventPopBegan = 1,
    LuaControllerEventAddEnded = 2,
    LuaControllerEventRemoveBegan = 3,
    LuaControllerEventBackToSelf = 4,
};
// tolua_end

}  // namespace TzEngine
