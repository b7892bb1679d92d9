// Every numeric constant the scripts see, grouped as the classes that take them use them.
#pragma once

namespace TzEngine {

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

// Kinds of data streams handed to scripts; any integer is accepted as a kind.
enum EnumLuaData { LuaData_NULL = 0 };

// Confirmation window styles.
enum ConfirmWindowStyle { cfwndWithTwoBtn = 0, cfwndAutoClose = 1 };

// Timer display formats (the last name's spelling is the scripts').
enum TimeFormatType { timeTypeSecOnly = 0, timeTypeSecAMin = 1, typeSecMinAHour = 2 };

// Scroll bar directions.
enum TzScrollBarDirection { TzSBHorizontal = 0, TzSBVertical = 1 };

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

}  // namespace TzEngine
