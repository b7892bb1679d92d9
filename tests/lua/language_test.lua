-- The language table grammar, read from tests/lua/data/data/tip.txt.
test("quoted key = quoted value; a later key replaces an earlier one", function()
    check_eq(_LTParser("k1"), "Hello again")
    check_eq(_LTParser("k3"), "no spaces")
    check_eq(_LTParser("k8"), "中文")
end)

test("comments: line comments, block comments and their closing line", function()
    check_eq(_LTParser("k2"), "k2", "a key after // is a comment")
    check_eq(_LTParser("k4"), "k4", "inside the block comment")
    check_eq(_LTParser("k5"), "Read", "the closing line is read")
    check_eq(_LTParser("k6"), "Both", "a line holding both is read")
end)

test("lines without an entry are skipped; unknown keys come back unchanged", function()
    check_eq(_LTParser("k7"), "k7")
    check_eq(_LTParser("no such key"), "no such key")
    check_eq(_LTParser(nil), "")
end)
