package net {
    public namespace internals = "http://example.org/net/internals";
}
