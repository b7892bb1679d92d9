-- Run by tolua++ before it reads the package (tolua++5.1 -L hook.lua).
--
-- 1. A script function passed where the declaration says LUA_FUNCTION becomes a script
--    handler: the generated checks and conversions call tolua_isfunction and
--    tolua_tofunction, which script/BindingRuntime.h defines.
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

-- Types that are pushed but declared by no class of the package; the C++ headers the
-- bindings include define them.
local pushedUndeclared = { TzAnimation = true, TzDataTransStream = true }

local writeTypes = classPackage.preamble
function classPackage:preamble()
    for _, name in ipairs(extraTypeNames) do
        _usertype[name] = name
    end
    writeTypes(self)
end

-- 3. A byte count a script passes with a text cannot reach past that text: an integer
--    argument named `length` right after a char* argument is cut to the text's real length
--    (the smaller one wins), so native code never reads beyond the script's string.
local function cutLengthsToTheirTexts(f)
    local first = f:inclass() and 2 or 1  -- stack index of the first argument
    for i, arg in ipairs(f.args) do
        local nextArg = f.args[i + 1]
        if arg.type:match("^const char%*$") and nextArg and nextArg.name == "length" then
            local text = first + i - 1
            local ctype = (nextArg.mod ~= "" and nextArg.mod .. " " or "") .. nextArg.type
            output(string.format(
                "  if (length > 0 && (size_t)length > lua_objlen(tolua_S,%d))" ..
                " length = (%s)lua_objlen(tolua_S,%d);", text, ctype, text))
        end
    end
end

-- 4. Every object goes to the script through tzbind::pushObject<Type> (script/BindingRuntime.h),
--    which remembers the handles of engine objects so that they can be invalidated when
--    the object goes.
--    A field of a value type (any class declared by value, not through a pointer) is read
--    as a copy that the script owns and its collector deletes (tzbind::pushCopy): a handle
--    into the owner's memory would outlive an owner collected or deleted first. Assigning
--    the field as a whole still writes the owner's field.
local function isValueField(variable)
    return not isbasic(variable.type) and (variable.ptr == '' or variable.ptr == '&')
        and not string.find(variable.mod, 'tolua_inherits')
end

local readingValueField = false
local writeVariable = classVariable.supcode
function classVariable:supcode()
    readingValueField = isValueField(self)
    writeVariable(self)
    readingValueField = false
end

-- The copies need their class's collector, which tolua++ otherwise writes only for classes
-- with constructors or results returned by value.
local arrayCollection = classVariable.requirecollection
function classVariable:requirecollection(t)
    if not isValueField(self) then return arrayCollection(self, t) end
    local type = string.gsub(self.type, "%s*const%s+", "")
    t[type] = "tolua_collect_" .. clean_template(type)
    return true
end

local plainPushFunction = get_push_function
function get_push_function(t)
    local name = plainPushFunction(t)
    local bare = string.gsub(t, "const%s+", "")
    if name == "tolua_pushusertype" and readingValueField then
        return "tzbind::pushCopy<" .. bare .. ">"
    end
    if name == "tolua_pushusertype" and (_global_classes[bare] or pushedUndeclared[bare]) then
        return "tzbind::pushObject<" .. bare .. ">"
    end
    return name
end

-- 5. Script numbers reach native code through tzbind::toNumber, which converts to the type
--    the generated code casts to, saturating: 2^63, inf or NaN from a script never make
--    an out-of-range conversion or overflow the native arithmetic it feeds. tolua++ writes
--    the name tolua_tonumber itself, so it is replaced on the way out; so is
--    tolua_isusertype, by tzbind::isUserType, which remembers the base classes objects
--    were accepted as.
local plainOutput = output
function output(...)
    local parts = {...}
    local count = select('#', ...)
    for i = 1, count do
        if type(parts[i]) == 'string' then
            parts[i] = (string.gsub(parts[i], "tolua_tonumber%f[^%w_]", "tzbind::toNumber"))
            parts[i] = (string.gsub(parts[i], "tolua_isusertype%f[^%w_]", "tzbind::isUserType"))
        end
    end
    plainOutput(unpack(parts, 1, count))
end

-- 6. The generated delete binding says Mtolua_delete(self): inside it, that means the
--    script's delete (tzbind::scriptDelete) rather than the collector's.
function pre_call_hook(f)
    cutLengthsToTheirTexts(f)
    if f.name == 'delete' then
        output('\n#undef Mtolua_delete\n#define Mtolua_delete(EXP) tzbind::scriptDelete(tolua_S, EXP)\n')
    end
end

function post_call_hook(f)
    if f.name == 'delete' then
        output('\n#undef Mtolua_delete\n#define Mtolua_delete(EXP) tzbind::scriptCollect(EXP)\n')
    end
end
