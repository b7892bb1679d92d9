list_order = (list_order or "") .. "second;"
