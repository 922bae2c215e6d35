package codec {
    internal const alphabet:String = "abcdefghijklmnopqrstuvwxyz";
}
