package codec {
    internal var uses:int = 0;
}
