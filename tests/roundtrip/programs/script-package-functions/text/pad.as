package text {
    import util.clamp;

    public function pad(s:String, width:int, fill:String = " "):String {
        var n:int = clamp(width - s.length, 0, 20);
        while (n-- > 0) {
            s = fill + s;
        }
        return s;
    }
}
