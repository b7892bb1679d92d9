-- Run by tolua++ before it reads the package (tolua++5.1 -L hook.lua).
--
-- 1. A script function passed where the declaration says LUA_FUNCTION becomes a script
--    handler: the generated checks and conversions call tolua_isfunction and
--    tolua_tofunction, which script/ToluaFix.h defines.
-- 2. Type names that no declaration mentions but that scripts and other bindings use are
--    registered with the others, before any class.
_basic['LUA_FUNCTION'] = 'function'

local extraTypeNames = {
    "TzEngine::TzString", "xmlNodePtr", "LUA_FUNCTION", "SEL_CallFuncN",
    "engine::Point", "engine::Size", "engine::Rect", "engine::Color4B",
    "engine::Ref", "engine::Layer", "engine::Scene", "engine::Array",
    "TypedArray<TzNode>", "TypedArray<TzWindowController>",
    "GameScene", "TzRole", "TzAnimation", "TzDataTransStream", "TzZipDelegate",
    "TzHttpClientDelegate", "TzMessageCenterDelegate",
}

local writeTypes = classPackage.preamble
function classPackage:preamble()
    for _, name in ipairs(extraTypeNames) do
        _usertype[name] = name
    end
    writeTypes(self)
end
