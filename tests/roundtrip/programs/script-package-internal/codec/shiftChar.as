package codec {
    internal function shiftChar(c:String, by:int):String {
        var i:int = alphabet.indexOf(c.toLowerCase());
        if (i < 0) {
            uses++;
            return c;
        }
        return alphabet.charAt((i + by + alphabet.length * 4) % alphabet.length);
    }
}
