package config {
    public var defaults:Object = {theme: "dark", size: MAX_ITEMS * 2, tags: ["x", "y"]};
}
