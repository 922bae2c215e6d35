package codec {
    public function rot13(s:String):String {
        return new Caesar(13).encode(s);
    }
}
