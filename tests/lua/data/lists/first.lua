list_order = (list_order or "") .. "first;"
